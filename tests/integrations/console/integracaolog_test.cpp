// The integration console's call log: outcomes by status for each client, identifiers, and the
// rows, resolutions and pointers the writer leaves in a real database.
#include <integrations/console/integracaolog.h>

#include <shell/error.h>
#include <shell/ownconnection.h>

#include <platform/db/database.h>

#include <tests/integrations/modulehost.h>
#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

#include <optional>

#include <QDateTime>

namespace {

using console::Member;
using console::Policy;

// Checks how a call's status becomes an outcome and how GravaLogIntegracao turns a call into a log
// row. The first two tests cover the mappings without a database; the others share a fixture that
// reseeds the log tables and opens a connection beside the host's session. Webhook and checkout
// calls are written through the connection passed in, trip monitoring calls through the host's
// session, and that decides what a host rollback removes. Results are mostly read back through
// another session, so a row has to be committed to show up there.
TEST(IntegrationLog, OutcomeOfEachStatusForEachClient)
{
    const QString concluida = QStringLiteral("Integração Concluida");
    const QString cliente = QStringLiteral("Integração Pendente (Cliente)");
    const QString servidor = QStringLiteral("Integração Pendente (Servidor)");
    const QString desconhecido = QStringLiteral("ERRO DESCONHECIDO");
    const QString recusada = QStringLiteral("Conexão Recusada (Servidor não está online)");
    const QString falha = QStringLiteral("Integração Pendente (Falha)");
    const QString ok = QStringLiteral("Integração OK");
    const QString pendencias = QStringLiteral("Integração com pendências");
    const QString semIntegracao = QStringLiteral("Não Houve Integração");
    // The statuses sit at the edges of the ranges: 299 is still concluded and 300 pending on the
    // client, 414 is the client's and 415 unknown, 511 is the server's and 512 unknown. The
    // clients part at two values: 999 is a failure for trip monitoring alone, and 10061 is a
    // refused connection for the other two.
    const struct
    {
        int status;
        QString webhook, trip, checkout;
        // webhook and checkout
        QString mensagem;
        bool pending;
    } cases[] = {
        {200, concluida, concluida, concluida, ok, false},
        {299, concluida, concluida, concluida, ok, false},
        {300, cliente, cliente, cliente, pendencias, true},
        {414, cliente, cliente, cliente, pendencias, true},
        {415, desconhecido, desconhecido, desconhecido, pendencias, true},
        {500, servidor, servidor, servidor, pendencias, true},
        {511, servidor, servidor, servidor, pendencias, true},
        {512, desconhecido, desconhecido, desconhecido, pendencias, true},
        {199, desconhecido, desconhecido, desconhecido, pendencias, true},
        {0, desconhecido, desconhecido, desconhecido, pendencias, true},
        {999, desconhecido, falha, desconhecido, pendencias, true},
        {10061, recusada, desconhecido, recusada, semIntegracao, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const console::Outcome webhook = outcomeOf(c.status, Policy::of(Member::Webhook));
        const console::Outcome trip = outcomeOf(c.status, Policy::of(Member::TripMonitoring));
        const console::Outcome checkout = outcomeOf(c.status, Policy::of(Member::Checkout));
        EXPECT_EQ(webhook.situacao, c.webhook);
        EXPECT_EQ(trip.situacao, c.trip);
        EXPECT_EQ(checkout.situacao, c.checkout);
        EXPECT_EQ(webhook.mensagem, c.mensagem);
        // Webhook and checkout share one mapping, so comparing the outcomes as a whole carries the
        // message check over to the checkout.
        EXPECT_EQ(checkout, webhook);
        EXPECT_EQ(webhook.pending, c.pending);
        EXPECT_EQ(trip.pending, c.pending);
    }
}

// An empty identifier leaves the operation word alone, with no leading space; otherwise one space
// joins the two. A code that is not recognised, the empty one included, falls to PATCH. Letter
// case counts: "D" gives EXCLUSÃO but "d" gives PATCH.
TEST(IntegrationLog, IdentifierOfTheCallersTextAndTheOperation)
{
    const struct
    {
        const char *identificador;
        const char *operacao;
        const char *logged;
    } cases[] = {
        {"", "D", "EXCLUSÃO"},       {"Localiza Entrega", "I", "Localiza Entrega INCLUSÃO"},
        {"", "Update", "ALTERAÇÃO"}, {"", "G", "CONSULTA"},
        {"", "P", "PATCH"},          {"", "d", "PATCH"},
        {"", "", "PATCH"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operacao);
        // The index is the number a Call carries as its operation. The row tests below pass it
        // directly: 0 is logged as INCLUSÃO and 3 as EXCLUSÃO.
        EXPECT_EQ(console::logIdentifier(QString::fromUtf8(c.identificador),
                                         console::operationIndex(QString::fromUtf8(c.operacao))),
                  QString::fromUtf8(c.logged));
    }
}

// Gives each test a running host, a known set of APIs and resources, an empty log and a separate
// connection for the clients that write on their own.
class IntegrationLogRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows go from the log up to the API and come back in the other order, because resources
        // carry the id of their API. The fixed ids let the tests name a resource or an API
        // directly: resource 10 is the webhook's, API 2 the trip monitoring's and API 3 the
        // checkout's.
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.integracao_log; DELETE FROM norva_mat.integracao_recurso;
DELETE FROM norva_mat.integracao_api;
INSERT INTO norva_mat.integracao_api (id_integracao_api, nome, url)
VALUES (1, 'QuintaraWebhooks', 'http://receptor.example'), (2, 'Pathfind', 'http://rotas.example'),
       (3, 'Sem Endereco', NULL);
INSERT INTO norva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (10, 1, 'Reclassificacao', 'webhooks/reclassificacao'), (20, 2, 'LocalizaEntrega', '/entregas'),
       (30, 3, 'Outro', 'outro');
)SQL"));
        // Needs the host to be up already, as the parameters come from it; m_host is built with
        // the fixture, before SetUp runs.
        m_own = shell::openOwnConnection(shell::SessionStep::Role);
    }

    // Logs one webhook call on the fixture's connection; after m_own is reset it passes a null
    // pointer, which one test relies on. The Call is filled by position, with the returned JSON
    // ahead of the sent one. The empty identifier makes the logged one just the operation word.
    void webhook(int status, const QString &chave, int operacao = 0)
    {
        console::GravaLogIntegracao(Policy::of(Member::Webhook), m_own.get(),
                                    {QStringLiteral("webhooks/reclassificacao"),
                                     operacao,
                                     {},
                                     QStringLiteral("{\"status\":\"x\"}"),
                                     QStringLiteral("{\"id\":1}"),
                                     chave,
                                     status,
                                     QStringLiteral("QuintaraWebhooks"),
                                     {}});
    }

    /// The log, a line per row in id order: key|identifier|situation|pending|resolved by (the
    /// position of the resolving row, 1-based).
    static QString logRows()
    {
        // concat_ws skips nulls, so a row that nothing resolved ends after the pending flag, with
        // four fields instead of five. The resolving row is given by counting the ids up to its
        // own, which keeps the expected text free of the actual sequence values. With no rows
        // string_agg yields null, which reads as an empty string.
        return tests::valueInOtherSession(QStringLiteral(R"SQL(
SELECT string_agg(concat_ws('|', l.chave, l.identificador, l.situacao, l.resolve_integracao,
                            CASE WHEN l.id_resolve_integracao IS NOT NULL THEN
                            (SELECT count(*) FROM norva_mat.integracao_log p
                              WHERE p.id_integracao_log <= l.id_resolve_integracao) END),
                  E'\n' ORDER BY l.id_integracao_log)
  FROM norva_mat.integracao_log l)SQL"))
            .toString();
    }
    // Returns the resource's pointer and last message as "pointer|message", which the tests split
    // at the bar. A null part is dropped along with its bar.
    static QString resource(int id)
    {
        return tests::valueInOtherSession(
                   QStringLiteral(
                       "SELECT concat_ws('|', ponteiro_integracao, ultima_mensagem) "
                       "FROM norva_mat.integracao_recurso WHERE id_integracao_recurso = ") +
                   QString::number(id))
            .toString();
    }

    tests::ModuleHost m_host;
    // Declared after the host so that it is destroyed first, while the host is still there.
    std::unique_ptr<db::Database> m_own;
};

TEST_F(IntegrationLogRows, ALaterCallOfTheSameIdentifierAndKeyClosesThePendingOnes)
{
    const QString marca = QStringLiteral("01/01/2000 00:00:00|Integração com pendências");
    webhook(500, QStringLiteral("77"));
    webhook(500, QStringLiteral("78"));
    // Same key but operation 3, so the identifier is EXCLUSÃO and the later INCLUSÃO calls must
    // leave this row pending.
    webhook(500, QStringLiteral("77"), 3);
    // The earlier calls closed nothing and so wrote to the resource. An old date is planted over
    // the pointer to make any later write visible, while the message stays as those calls left it.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.integracao_recurso SET ponteiro_integracao "
                                    "= '01/01/2000 00:00:00' WHERE id_integracao_recurso = 10"));
    ASSERT_EQ(resource(10), marca);
    // A refused call also closes what came before it: row 4 resolves row 1 and is itself pending
    // until the 200 makes row 5. Row 1 keeps 4 as its resolver, since by then it is no longer
    // pending.
    webhook(10061, QStringLiteral("77"));
    webhook(200, QStringLiteral("77"));

    EXPECT_EQ(logRows(),
              QStringLiteral("77|INCLUSÃO|Integração Pendente (Servidor)|0|4\n"
                             "78|INCLUSÃO|Integração Pendente (Servidor)|1\n"
                             "77|EXCLUSÃO|Integração Pendente (Servidor)|1\n"
                             "77|INCLUSÃO|Conexão Recusada (Servidor não está online)|0|5\n"
                             "77|INCLUSÃO|Integração Concluida|0"));
    // The calls that closed pending rows left the pointer and the last message alone.
    EXPECT_EQ(resource(10), marca);
    // Key 79 has nothing pending, so this call closes no row and the pointer and message move
    // again.
    webhook(200, QStringLiteral("79"));
    EXPECT_TRUE(resource(10).endsWith(QStringLiteral("|Integração OK")));
    EXPECT_FALSE(resource(10).startsWith(QStringLiteral("01/01/2000")));
}

TEST_F(IntegrationLogRows, TheRowTimeAndPointerAreTheLocalTimeAsText)
{
    webhook(200, QStringLiteral("1"));
    const QString ponteiro = resource(10);
    // The pointer is stored as text, so parsing it with the exact day-first pattern is what pins
    // the format; another layout would give an invalid date.
    EXPECT_TRUE(QDateTime::fromString(ponteiro.section(QLatin1Char('|'), 0, 0),
                                      QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                    .isValid())
        << ponteiro.toStdString();
    EXPECT_EQ(ponteiro.section(QLatin1Char('|'), 1), QStringLiteral("Integração OK"));
    // The count is 1 only if the log row and its resource hold the very same text, so both must
    // come from one reading of the clock.
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT count(*) FROM norva_mat.integracao_log l JOIN "
                                 "norva_mat.integracao_recurso r USING (id_integracao_recurso) "
                                 "WHERE l.timestamp_log = r.ponteiro_integracao"))
                  .toInt(),
              1);
}

// A call is logged when its service matches a resource by path or name, whatever the letter case,
// and its API name fits that resource's API, where a part such as "Webhooks" is enough. "Pathfind"
// exists but does not own the webhook's path, so that pair finds nothing. A call without a match
// is dropped without raising.
TEST_F(IntegrationLogRows, ACallTheConsoleDoesNotHoldLeavesNoRow)
{
    const struct
    {
        const char *name;
        const char *servico;
        const char *api;
        bool logged;
    } cases[] = {
        {"the path in another letter case", "WEBHOOKS/Reclassificacao", "QuintaraWebhooks", true},
        {"an API name inside the console's", "webhooks/reclassificacao", "Webhooks", true},
        {"an unknown path", "webhooks/outro", "QuintaraWebhooks", false},
        {"a part of the path that is the resource's name", "reclassificacao", "QuintaraWebhooks",
         true},
        {"another API", "webhooks/reclassificacao", "Pathfind", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's row, which would otherwise make an unlogged case look logged.
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.integracao_log"));
        console::GravaLogIntegracao(Policy::of(Member::Webhook), m_own.get(),
                                    {QString::fromUtf8(c.servico),
                                     0,
                                     {},
                                     {},
                                     {},
                                     QStringLiteral("1"),
                                     200,
                                     QString::fromUtf8(c.api),
                                     {}});
        EXPECT_EQ(!logRows().isEmpty(), c.logged);
    }
}

TEST_F(IntegrationLogRows, TheWebhooksRowsSurviveARollbackOfTheHostsSession)
{
    m_host.session().startTransaction();
    // Runs while the host's transaction is open but writes on m_own, so the rollback that follows
    // has no hold on the row.
    webhook(500, QStringLiteral("77"));
    m_host.session().rollback();
    EXPECT_EQ(logRows(), QStringLiteral("77|INCLUSÃO|Integração Pendente (Servidor)|1"));
}

TEST_F(IntegrationLogRows, EachClientsSessionLookupAndErrors)
{
    // The trip monitoring writes on the host's session, its API by id: the host's rollback
    // takes its row along, and it moves the pointer only.
    const console::Call trip{QStringLiteral("localizaentrega"),
                             0,
                             QStringLiteral("Localiza Entrega"),
                             QStringLiteral("{}"),
                             QStringLiteral("{}"),
                             QStringLiteral("5"),
                             999,
                             2,
                             {}};
    m_host.session().startTransaction();
    console::GravaLogIntegracao(Policy::of(Member::TripMonitoring), nullptr, trip);
    // Read in the host's own session because the row is not committed yet. The missing third field
    // shows that the last message is still null.
    EXPECT_EQ(m_host.session()
                  .value(QStringLiteral("SELECT concat_ws('|', l.identificador, l.situacao, "
                                        "r.ultima_mensagem) FROM norva_mat.integracao_log l "
                                        "JOIN norva_mat.integracao_recurso r "
                                        "USING (id_integracao_recurso)"))
                  .toString(),
              QStringLiteral("Localiza Entrega INCLUSÃO|Integração Pendente (Falha)"));
    m_host.session().rollback();
    EXPECT_EQ(logRows(), QString());

    // Without the connection it writes on, the webhook raises and the checkout swallows.
    const console::Call checkout{QStringLiteral("Outro"),
                                 0,
                                 {},
                                 QStringLiteral("{\"status\":\"OK\"}"),
                                 QStringLiteral("{\"pedido\":5}"),
                                 QStringLiteral("5"),
                                 200,
                                 3,
                                 {}};
    // From here webhook() passes a null connection, the same as the checkout call below.
    m_own.reset();
    EXPECT_THROW(webhook(200, QStringLiteral("1")), shell::Error);
    EXPECT_NO_THROW(console::GravaLogIntegracao(Policy::of(Member::Checkout), nullptr, checkout));
    m_own = shell::openOwnConnection(shell::SessionStep::Role);
    console::GravaLogIntegracao(Policy::of(Member::Checkout), m_own.get(), checkout);
    // A single row shows that the two calls made without a connection logged nothing. API 3 has no
    // URL, and that does not keep the call from being logged.
    EXPECT_EQ(logRows(), QStringLiteral("5|INCLUSÃO|Integração Concluida|0"));
    // Guards the positional order of the Call: the fourth value lands in json_retorno and the
    // fifth in json_envio. The returned text also fills mensagem_retorno.
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT concat_ws('|', json_envio, json_retorno, "
                                 "mensagem_retorno) FROM norva_mat.integracao_log"))
                  .toString(),
              QStringLiteral("{\"pedido\":5}|{\"status\":\"OK\"}|{\"status\":\"OK\"}"));
}

TEST_F(IntegrationLogRows, AMissingSequenceIsRaisedByTheWebhookOnly)
{
    // The schema change is seen by every session, so the name has to be put back before the test
    // ends or later tests could not log.
    tests::adminExec(
        QStringLiteral("ALTER SEQUENCE norva_mat.sq_integracao_log RENAME TO sq_integracao_log_x"));
    // Stays empty if nothing is raised, which the comparison below tells apart from an error with
    // an empty message. Holding the message lets the checks wait until the sequence has its name
    // back.
    std::optional<QString> raised;
    try {
        webhook(200, QStringLiteral("1"));
    } catch (const shell::Error &e) {
        raised = e.message();
    }
    const console::Call checkout{QStringLiteral("Outro"), 0,   {}, {}, {},
                                 QStringLiteral("5"),     200, 3,  {}};
    // EXPECT rather than ASSERT, so that a failure here still lets the rename below run.
    EXPECT_NO_THROW(
        console::GravaLogIntegracao(Policy::of(Member::Checkout), m_own.get(), checkout));
    tests::adminExec(
        QStringLiteral("ALTER SEQUENCE norva_mat.sq_integracao_log_x RENAME TO sq_integracao_log"));
    EXPECT_EQ(raised, QStringLiteral("Sequence norva_mat.sq_integracao_log não existe!"));
    EXPECT_EQ(logRows(), QString());
}

} // namespace
