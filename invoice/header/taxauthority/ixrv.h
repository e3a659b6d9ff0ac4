#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace net {
class HttpClient;
}

namespace header {

/// A destined document as the XML document service reports it, fields in the service's order.
struct NFeStruct
{
    QString chave;
    QString situacao;
    QString serie;
    QString dtautorizacao;
    QString dtemissao;
    QString dtcancelamento;
    QString docdestinatario;
    QString nomedestinatario;
    QString cnpj;
    qint64 nnf = 0;
    qint64 codnf = 0;
    QString xmldestinatario;
    qint64 eventos = 0;
    QString email;
};

using NFeStructArray = QList<NFeStruct>;

/// The XML document service (SOAP 1.1, RPC/encoded, UTF-8). Only the destined-documents query is
/// offered: the module calls nothing else of the service.
class IXRV
{
public:
    static constexpr const char *namespaceUri = "urn:U_XRV-IXRV";
    static constexpr const char *soapPath = "/Vondrix.dll/soap/IXRV";
    static constexpr const char *wsdlPath = "/Vondrix.dll/wsdl/IXRV";
    static constexpr const char *consultaNotasDestinadasAction =
        "urn:U_XRV-IXRV#ConsultaNotasDestinadas";

    /// The service at `url` (the SOAP address), over `http` when given (it must outlive this
    /// object), else over a client of its own with the deployment's HTTP settings.
    explicit IXRV(QString url, const net::HttpClient *http = nullptr);
    ~IXRV();
    IXRV(const IXRV &) = delete;
    IXRV &operator=(const IXRV &) = delete;

    /// The company's destined documents of the period (dates as the caller writes them) that
    /// match `customwhere`, a condition the caller builds and the service appends to its own.
    /// @throw net::TransportError when no HTTP answer came.
    /// @throw net::soap::Fault when the service answers with a Fault.
    /// @throw net::soap::ReplyError when the answer is not a destined-documents reply.
    NFeStructArray ConsultaNotasDestinadas(const QString &grupo, const QString &cnpj,
                                           const QString &datainicial, const QString &datafinal,
                                           int limit, const QString &customwhere) const;

    const QString &url() const { return m_url; }

private:
    QString m_url;
    std::unique_ptr<net::HttpClient> m_ownHttp;
    const net::HttpClient *m_http;
};

/// Deployment setting (`shell::DeploymentSettings`) naming the service's host: "host[:port]" or
/// a base address "http(s)://host[:port]"; the SOAP path is appended to it.
inline constexpr const char *ixrvHostSetting = "sefaz/ixrv_host";

/// The SOAP address of the configured service host.
/// @throw shell::Error when the setting is missing or empty.
QString defaultIXRVAddress();

/// The service client: at `address`, or at the configured default when it is empty; over `http`
/// when given. The WSDL variant is not supported.
/// @throw shell::Error "WSDL não suportado" when `useWSDL` (nothing is fetched).
/// @throw shell::Error when `address` is empty and the host setting is missing.
std::unique_ptr<IXRV> GetIXRV(bool useWSDL, const QString &address = {},
                              const net::HttpClient *http = nullptr);

} // namespace header
