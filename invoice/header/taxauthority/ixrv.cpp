/*
 * Asks a SOAP service which fiscal documents were issued to a company and turns the reply into
 * plain structs. GetIXRV settles the address, taking the configured host when the caller gives
 * none, and makes the client. Each query then packs its arguments into one envelope, sends it
 * through the HTTP client chosen at construction and reads the returned array item by item. The
 * object keeps nothing between queries except its address and that client.
 */
#include "invoice/header/taxauthority/ixrv.h"

#include "platform/net/httpclient.h"
#include "platform/net/soap.h"
#include "shell/deploymentsettings.h"
#include "shell/error.h"

namespace header {

namespace {

// Members are looked up by name, so their order inside the item does not matter. The two lambdas
// share the lookup and differ only in the conversion; dates stay as the service's text.
NFeStruct readNFe(const net::soap::Reply &reply, pugi::xml_node item)
{
    using net::soap::text;
    using net::soap::toInteger;
    auto string = [&](const char *name) { return text(reply.member(item, name)); };
    auto integer = [&](const char *name) { return toInteger(reply.member(item, name)); };
    NFeStruct nfe;
    nfe.chave = string("chave");
    nfe.situacao = string("situacao");
    nfe.serie = string("serie");
    nfe.dtautorizacao = string("dtautorizacao");
    nfe.dtemissao = string("dtemissao");
    nfe.dtcancelamento = string("dtcancelamento");
    nfe.docdestinatario = string("docdestinatario");
    nfe.nomedestinatario = string("nomedestinatario");
    nfe.cnpj = string("cnpj");
    nfe.nnf = integer("nnf");
    nfe.codnf = integer("codnf");
    nfe.xmldestinatario = string("xmldestinatario");
    nfe.eventos = integer("eventos");
    nfe.email = string("email");
    return nfe;
}

} // namespace

IXRV::IXRV(QString url, const net::HttpClient *http) : m_url(std::move(url)), m_http(http)
{
    // After this block m_http points to a client in both cases. m_ownHttp stays empty when the
    // caller passed one, so a borrowed client is not deleted here.
    if (!m_http) {
        m_ownHttp = std::make_unique<net::HttpClient>(
            net::ClientSettings::read(shell::DeploymentSettings::file()));
        m_http = m_ownHttp.get();
    }
}

// Defined here because the header only forward-declares HttpClient, and unique_ptr needs the
// complete type to delete it.
IXRV::~IXRV() = default;

NFeStructArray IXRV::ConsultaNotasDestinadas(const QString &grupo, const QString &cnpj,
                                             const QString &datainicial, const QString &datafinal,
                                             int limit, const QString &customwhere) const
{
    using net::soap::Parameter;
    net::soap::Envelope envelope;
    envelope.addRpcCall(QString::fromLatin1(namespaceUri),
                        QStringLiteral("ConsultaNotasDestinadas"),
                        {Parameter::string(QStringLiteral("grupo"), grupo),
                         Parameter::string(QStringLiteral("cnpj"), cnpj),
                         Parameter::string(QStringLiteral("datainicial"), datainicial),
                         Parameter::string(QStringLiteral("datafinal"), datafinal),
                         Parameter::integer(QStringLiteral("limit"), limit),
                         Parameter::string(QStringLiteral("customwhere"), customwhere)});
    const net::soap::Client client(*m_http, m_url, net::soap::Charset::Utf8);
    const net::soap::Reply reply = client.call(consultaNotasDestinadasAction, envelope);

    // The operation's response element holds the array as its one part, whatever its name.
    const pugi::xml_node response = reply.find("ConsultaNotasDestinadasResponse");
    // A missing response element is an error, so it cannot be mistaken for a period without
    // documents.
    if (!response)
        throw net::soap::ReplyError(QStringLiteral(
            "A resposta do serviço de documentos XML não traz o resultado da consulta."));
    NFeStructArray found;
    const QList<pugi::xml_node> parts = reply.items(response);
    // No part at all means an empty result; the check also keeps first() off an empty list.
    if (parts.isEmpty())
        return found;
    // Two levels are unpacked: the first items call gave the parts of the response, this one gives
    // the elements of the array.
    for (const pugi::xml_node item : reply.items(parts.first()))
        found.append(readNFe(reply, item));
    return found;
}

QString defaultIXRVAddress()
{
    QString base =
        shell::DeploymentSettings::required(QString::fromLatin1(ixrvHostSetting)).trimmed();
    // A bare host gets http, while a base that already names a scheme, such as https, keeps it.
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(IXRV::soapPath);
}

std::unique_ptr<IXRV> GetIXRV(bool useWSDL, const QString &address, const net::HttpClient *http)
{
    // The interface is known here; its description is never fetched.
    if (useWSDL)
        throw shell::Error(QStringLiteral("WSDL não suportado"));
    // A given address is used exactly as written; only the default gets a scheme and the SOAP path
    // added.
    return std::make_unique<IXRV>(address.isEmpty() ? defaultIXRVAddress() : address, http);
}

} // namespace header
