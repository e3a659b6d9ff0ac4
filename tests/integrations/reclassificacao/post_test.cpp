// Post_Reclassificacao against the fake webhook receiver: the rows each kind of document gives,
// what is posted (compared with the expected documents), the log rows each outcome leaves and
// what is neither sent nor logged.
#include "fixture.h"

#include <integrations/webhooks/Webhooks.API.Conn.h>
#include <integrations/webhooks/Webhooks.API.Reclassificacao.h>
#include <integrations/webhooks/datasetjson.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <shell/deploymentsettings.h>

#include <tests/integrations/modulehost.h>
#include <tests/support/db_environment.h>
#include <tests/support/fakepeer.h>
#include <tests/support/golden.h>

#include <gtest/gtest.h>

namespace reclassificacaotest {
namespace {

class PostReclassificacao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadDocuments();
        configureWebhook(peer.baseUrl() + QStringLiteral("/"));
    }

    static QString post(const QString &id, const QString &operacao, const QString &tipo)
    {
        TReclassificacao reclassificacao;
        return reclassificacao.Post_Reclassificacao(id, operacao, tipo, QStringLiteral("N"));
    }

    /// "identificador|chave|situacao|resolve_integracao" per log row, oldest first.
    QString logRows()
    {
        return host.session()
            .value(QStringLiteral(
                "SELECT coalesce(string_agg(concat_ws('|', identificador, chave, situacao, "
                "resolve_integracao), E'\\n' ORDER BY id_integracao_log), '') "
                "FROM norva_mat.integracao_log"))
            .toString();
    }

    /// Log rows holding the API's user or password anywhere.
    int rowsWithCredentials()
    {
        return host.session()
            .value(QStringLiteral(
                       "SELECT count(*) FROM norva_mat.integracao_log WHERE "
                       "strpos(concat(identificador, "
                       "chave, situacao, json_envio, json_retorno, mensagem_retorno), '%1') > 0 "
                       "OR strpos(concat(identificador, chave, situacao, json_envio, json_retorno, "
                       "mensagem_retorno), '%2') > 0")
                       .arg(QLatin1String(kUsuario), QLatin1String(kSenha)))
            .toInt();
    }

    tests::ModuleHost host;
    tests::FakePeer peer{QStringLiteral("reclassificacao")};
};

// An item row as it is posted: origin and destination in one warehouse, blank addresses.
QString item(const char *origem, int almoxarifado, const char *destino, double quantidade,
             double peso)
{
    return QStringLiteral(R"({"codigo_produto_origem":"%1","codigo_almoxarifado_origem":%2,)"
                          R"("id_endereco_origem":" ","codigo_produto_destino":"%3",)"
                          R"("codigo_almoxarifado_destino":%2,"id_endereco_destino":" ",)"
                          R"("quantidade":%4,"peso":%5})")
        .arg(QLatin1String(origem))
        .arg(almoxarifado)
        .arg(QLatin1String(destino))
        .arg(quantidade)
        .arg(peso);
}

QString header(const char *data, const char *documento)
{
    return QStringLiteral(R"({"codigo_empresa":1,"data":"%1","documento":"%2"})")
        .arg(QLatin1String(data), QLatin1String(documento));
}

QString array(const QStringList &rows)
{
    return QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The header and item rows of each kind, as they are posted: the kind's own tables only, the
// products that stay the same left out, the quantities by the kind's rule.
TEST_F(PostReclassificacao, RowsOfEachKind)
{
    const struct
    {
        const char *tipo;
        double id;
        QStringList header;
        QStringList items;
    } cases[] = {
        {"OP",
         10,
         {header("2026-01-05 06:30:00", "OP10")},
         {item("501", 31, "502", 2, 40), item("501", 32, "503", 1, 30)}},
        {"OP", 20, {}, {}},
        {"NF",
         30,
         {header("2026-01-06 00:00:00", "NE30")},
         {item("501", 31, "502", 1, 100.25), item("501", 31, "503", 3, 50),
          item("501", 31, "505", 10, 0)}},
        {"NF", 40, {}, {}},
        {"NF", 50, {header("2026-01-06 00:00:00", "NE50")}, {}},
        {"FAT",
         70,
         {header("2026-01-07 10:00:00", "ROM70"), header("2026-01-08 10:00:00", "ROM70")},
         {item("502", 31, "501", 2, 39), item("503", 32, "501", 1, 30)}},
        {"EP",
         80,
         {header("2026-01-09 05:00:00", "EP80")},
         {item("502", 31, "504", 2, 500), item("503", 32, "504", 1, 250.5)}},
        {"EP", 10, {}, {}},
        {"FAT", 30, {}, {}},
    };
    TReclassificacao reclassificacao;
    const auto rows = [](db::Query &q, const char *tipo, double id) {
        q.close();
        q.paramByName(QStringLiteral("id_reclassificacao")).setValue(id);
        q.paramByName(QStringLiteral("tipo")).setValue(QString::fromUtf8(tipo));
        q.open();
        return QString::fromUtf8(webhooks::rowsToJson(q).toJson());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(int(c.id)));
        EXPECT_EQ(rows(*reclassificacao.TCabecalhoReclassificacao, c.tipo, c.id), array(c.header));
        EXPECT_EQ(rows(*reclassificacao.TItemReclassificacao, c.tipo, c.id), array(c.items));
    }
}

// What has nothing to post answers "OK" (or, for a header without items, its message) without a
// request and without a log row.
TEST_F(PostReclassificacao, NothingPostedNorLogged)
{
    const struct
    {
        const char *name;
        const char *url;
        const char *id;
        const char *tipo;
        const char *result;
    } cases[] = {
        {"resource not enabled: the API has no address", "", "30", "NF", "OK"},
        {"not a reclassification", nullptr, "20", "OP", "OK"},
        {"invoice without reception", nullptr, "40", "NF", "OK"},
        {"id not a number: id 0", nullptr, "trinta", "NF", "OK"},
        {"header without items", nullptr, "50", "NF",
         "Não foi encontrado o item para a Reclassificacao informada: 50"},
    };
    peer.script("POST", "/reclassificacao", QStringLiteral("ok"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        configureWebhook(c.url ? QString::fromUtf8(c.url) : peer.baseUrl());
        EXPECT_EQ(post(QString::fromUtf8(c.id), QStringLiteral("I"), QString::fromUtf8(c.tipo)),
                  QString::fromUtf8(c.result));
        EXPECT_EQ(logRows(), QString());
        EXPECT_EQ(Conexao, nullptr);
    }
    EXPECT_TRUE(peer.requests().isEmpty());
}

// The webhook connection that cannot open (here: the installation's role password refused) is an
// error of the caller's, not a result; nothing is sent.
TEST_F(PostReclassificacao, ConnectionFailureReachesTheCaller)
{
    peer.script("POST", "/reclassificacao", QStringLiteral("ok"));
    shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                           QStringLiteral("outra-senha"));
    EXPECT_THROW(post(QStringLiteral("30"), QStringLiteral("I"), QStringLiteral("NF")), db::Error);
    shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                           QLatin1String(tests::ModuleHost::rolePassword));
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_EQ(logRows(), QString());
}

// A close posts "insert", a reopen "delete": one POST to the resource's path with the Basic
// credentials, the document as expected, one concluded log row named by the operation.
TEST_F(PostReclassificacao, DocumentPostedAndLogged)
{
    const struct
    {
        const char *operacao;
        const char *golden;
        const char *log;
    } cases[] = {
        {"I", "documento_insert", "INCLUSÃO|30|Integração Concluida|0"},
        {"D", "documento_delete", "EXCLUSÃO|30|Integração Concluida|0"},
    };
    peer.script("POST", "/reclassificacao", QStringLiteral("ok"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operacao);
        configureWebhook(peer.baseUrl() + QStringLiteral("/"));
        const int before = int(peer.requests().size());
        EXPECT_EQ(post(QStringLiteral("30"), QString::fromUtf8(c.operacao), QStringLiteral("NF")),
                  QStringLiteral("OK"));
        const QList<tests::ReceivedRequest> requests = peer.requests();
        ASSERT_EQ(requests.size(), before + 1);
        const tests::ReceivedRequest &r = requests.back();
        EXPECT_EQ(r.method, QByteArray("POST"));
        EXPECT_EQ(r.path, QByteArray("/reclassificacao"));
        EXPECT_TRUE(r.header("Content-Type").startsWith("application/json"));
        EXPECT_EQ(r.header("Authorization"),
                  "Basic " + QByteArray(kUsuario).append(':').append(kSenha).toBase64());
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("integrations/reclassificacao"),
                                         QString::fromUtf8(c.golden),
                                         QString::fromUtf8(r.body) + QLatin1Char('\n')));
        EXPECT_EQ(logRows(), QString::fromUtf8(c.log));
        EXPECT_EQ(rowsWithCredentials(), 0);
    }
}

// A receiver's refusal, named "message" or "mensagem", is the result; the call leaves its two log
// rows, pending, and no credential in them.
TEST_F(PostReclassificacao, RefusalIsTheResultAndLeavesTwoRows)
{
    for (const char *outcome : {"recusado", "recusado_mensagem"}) {
        SCOPED_TRACE(outcome);
        configureWebhook(peer.baseUrl());
        peer.script("POST", "/reclassificacao", QString::fromUtf8(outcome));
        const QString result =
            post(QStringLiteral("30"), QStringLiteral("I"), QStringLiteral("NF"));
        EXPECT_EQ(result, QStringLiteral("Estoque bloqueado"));
        EXPECT_EQ(logRows(), QStringLiteral("INCLUSÃO|30|Integração Concluida|0\n"
                                            "INCLUSÃO|30|Integração Pendente (Cliente)|1"));
        EXPECT_EQ(rowsWithCredentials(), 0);
        EXPECT_FALSE(result.contains(QLatin1String(kSenha)));
        EXPECT_EQ(Conexao, nullptr);
    }
}

} // namespace
} // namespace reclassificacaotest
