#include "Webhooks.API.Reclassificacao.h"

#include "Webhooks.API.Conn.h"
#include "datasetjson.h"
#include "reclassificacaosql.h"

#include <platform/db/error.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/net/json.h>
#include <platform/ui/guard.h>
#include <shell/error.h>

#include <cmath>
#include <memory>

namespace {

const QString kApi = QStringLiteral("QuintaraWebhooks");
const QString kRecurso = QStringLiteral("Reclassificacao");

db::Query *novaQuery(QObject *owner, const QString &nome, const char *sql)
{
    auto *q = new db::Query(owner);
    q->setObjectName(nome);
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(QString::fromUtf8(sql));
    return q;
}

// The document key as the queries take it: 0 when the text is not a number.
double idDocumento(const QString &texto)
{
    bool ok = false;
    const double id = texto.toDouble(&ok);
    return ok && std::isfinite(id) ? id : 0;
}

void abre(db::Query &q, double id, const QString &tipo)
{
    q.close();
    q.paramByName(QStringLiteral("id_reclassificacao")).setValue(id);
    q.paramByName(QStringLiteral("tipo")).setValue(tipo);
    q.open();
}

// The connection of one post, released and `Conexao` cleared whatever happens.
struct ConexaoDoEnvio
{
    std::unique_ptr<TConexao> conexao;
    ~ConexaoDoEnvio() { Conexao = nullptr; }
};

} // namespace

TReclassificacao::TReclassificacao(QObject *owner)
    : QObject(owner),
      TCabecalhoReclassificacao(novaQuery(this, QStringLiteral("TReclassificacao"),
                                          webhooks::reclassificacaosql::TReclassificacao)),
      TItemReclassificacao(novaQuery(this, QStringLiteral("TItemReclassificacao"),
                                     webhooks::reclassificacaosql::TItemReclassificacao))
{}

TReclassificacao::~TReclassificacao() = default;

QString TReclassificacao::Post_Reclassificacao(const QString &AId_Reclassificacao,
                                               const QString &AOperacao,
                                               const QString &ATipoReclassificacao,
                                               QString AJsonRetorno)
{
    // A failure to open the connection or to read the enablement reaches the caller.
    ConexaoDoEnvio envio;
    envio.conexao = std::make_unique<TConexao>();
    Conexao = envio.conexao.get();
    // A disabled resource is no error: nothing is sent.
    if (!Conexao->RecursoHabilitado(kApi, kRecurso))
        return QStringLiteral("OK");
    try {
        // The header of the reclassification; none is nothing to send.
        const double id = idDocumento(AId_Reclassificacao);
        abre(*TCabecalhoReclassificacao, id, ATipoReclassificacao);
        if (TCabecalhoReclassificacao->isEmpty())
            return QStringLiteral("OK");
        // Its items: a header without items is an error.
        abre(*TItemReclassificacao, id, ATipoReclassificacao);
        if (TItemReclassificacao->isEmpty())
            throw shell::Error(
                QStringLiteral("Não foi encontrado o item para a Reclassificacao informada: ") +
                AId_Reclassificacao);
        // The document as JSON, the items nested.
        TCabecalhoReclassificacao->first();
        net::JsonObject dados = webhooks::rowToJson(*TCabecalhoReclassificacao);
        dados.add(QStringLiteral("itens"), webhooks::rowsToJson(*TItemReclassificacao));
        net::JsonObject json;
        json.add(QStringLiteral("documento"), QStringLiteral("Reclassificacao"))
            .add(QStringLiteral("operacao"), TConexao::RetornaOperacao(AOperacao))
            // The number the queries read, so a key text such as " 30" still travels as a number.
            .add(QStringLiteral("id_integracao"), id)
            .add(QStringLiteral("dados"), std::move(dados));
        const QString servico = Conexao->RetornaNomeServico(kApi, kRecurso);
        int status = 0;
        return Conexao->RequestJson(kApi, QStringLiteral("I"), servico, AId_Reclassificacao, json,
                                    status, AOperacao, AJsonRetorno);
    } catch (const db::Abort &) {
        throw;
    } catch (const std::exception &e) {
        // The failure's text is the answer; an abort travels on.
        return ui::exceptionMessage(e);
    }
}

namespace webhooks {

header::ReclassificacaoFactory registerReclassificacao()
{
    return header::registerReclassificacaoFactory(
        [] { return std::make_unique<TReclassificacao>(); });
}

} // namespace webhooks
