// The webhook connection against a fake receiver: what it sends, returns, raises and logs for
// each outcome of a call.
#include <integrations/webhooks/Webhooks.API.Conn.h>

#include <shell/deploymentsettings.h>
#include <shell/error.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/net/httpclient.h>
#include <platform/net/json.h>

#include <tests/integrations/modulehost.h>
#include <tests/support/db_environment.h>
#include <tests/support/fakepeer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include <QHash>

namespace {

// The service path that the connection appends to the API's address; it equals the
// stored_procedure of resource 1, and the receiver sees it as /webhooks/reclassificacao.
const QString kServico = QStringLiteral("webhooks/reclassificacao");
// Raised when the reply offers neither of the expected names, and also when there is no reply at
// all because the operation sent nothing.
const QString kForaDoPadrao =
    QStringLiteral("Atenção Json fora do padrão esperado pelo Quintara ERP! Campos esperados: "
                   "status e message, por favor verifique!");
// The credentials without surrounding blanks. SetUp stores them with blanks, so the Authorization
// check below also proves that they are trimmed.
const QByteArray kUsuario = "integrador";
const QByteArray kSenha = "segredo-do-webhook";

// Builds the expected error document by plain insertion. The message is not escaped, so it suits
// only texts without quotes or backslashes; escaping is checked in DocumentTexts.
QString erro(const QString &mensagem)
{
    return QStringLiteral("{\"errorCode\":\"404\",\"status\":\"Erro\",\"message\":\"%1\"}")
        .arg(mensagem);
}

// Calls TConexao directly, without the reclassification on top. The log is read through another
// session, and the API's address is set by each test that needs one.
class WebhookConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // API 1 starts without an address. API 2 contains the whole name of API 1 in its own and
        // has other credentials, so a lookup by part of the name could pick the wrong row and be
        // noticed. Resource 2 has no path, for the fallback to its name.
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.integracao_log; DELETE FROM norva_mat.integracao_recurso;
DELETE FROM norva_mat.integracao_api;
INSERT INTO norva_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (1, 'QuintaraWebhooks', NULL, ' integrador ', 'segredo-do-webhook '),
       (2, 'QuintaraWebhooks Homologacao', 'http://homologacao.example', 'outro', 'outra');
INSERT INTO norva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (1, 1, 'Reclassificacao', 'webhooks/reclassificacao'), (2, 1, 'SemCaminho', NULL);
)SQL"));
    }
    // The overrides are process-wide. Clearing them also drops the role password set by m_host,
    // which does no harm because a new fixture object, with a new host, is built for every test.
    void TearDown() override { shell::DeploymentSettings::clearOverrides(); }

    // Changes API 1 only; API 2 keeps its address, so the tests can tell which of the two was
    // read.
    static void setUrl(const QString &url)
    {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.integracao_api SET url = %1 WHERE "
                                        "id_integracao_api = 1")
                             .arg(tests::sqlLiteralOrNull(url)));
    }
    /// situation|reply|message, a line per row in id order.
    static QString logRows()
    {
        // Another session sees only committed rows, so a log still waiting in an open transaction
        // would not pass. concat writes NULL as empty, and an empty log gives a NULL aggregate,
        // which reads as an empty text.
        return tests::valueInOtherSession(QStringLiteral(R"SQL(
SELECT string_agg(concat(situacao, '|', json_retorno, '|', mensagem_retorno), E'\n'
                  ORDER BY id_integracao_log)
  FROM norva_mat.integracao_log)SQL"))
            .toString();
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the shared module
    // and the role password are there for every TConexao a test creates.
    tests::ModuleHost m_host;
};

// Each case scripts the receiver, makes one call and then checks in turn what came back, what was
// logged and what went over the wire. An outcome ends either in a returned text or in a
// shell::Error, and the log may hold one row or two: a reply that arrived but was refused or
// unreadable leaves a concluded row followed by a pending one.
TEST_F(WebhookConnection, EachOutcomeOfACall)
{
    // The falha placeholder stands for the parser's own text; peer for the receiver's address
    // (scheme, host and port) and detalhe for the transport's own text, which only the log keeps.
    const QString falha = QStringLiteral("{falha}");
    const QString peerMark = QStringLiteral("{peer}");
    const QString detalhe = QStringLiteral("{detalhe}");
    // The 500 page is logged exactly as received, with its final line break, while the caller gets
    // a readable sentence instead.
    const QString html =
        QStringLiteral("<html><head><title>500 Internal Server Error</title>"
                       "</head><body><h1>Internal Server Error</h1></body></html>\n");
    // These start an expected log line: the situation, then the reply and the message separated by
    // bars, in the form logRows returns.
    const QString concluida = QStringLiteral("Integração Concluida|");
    const QString cliente = QStringLiteral("Integração Pendente (Cliente)|");
    enum Peer { Plain, Tls, TrustedTls, Refused };
    const struct
    {
        const char *name;
        // The name of the scripted reply; null when no receiver is to answer.
        const char *outcome;
        QString result; // when nothing is raised
        // An empty text means that the call must return normally; otherwise this is the message of
        // the shell::Error.
        QString raised;
        // The HTTP status the call hands back. It is -1 where no HTTP reply was obtained and 0 for
        // the operation that sends nothing.
        int statusCode;
        // All the rows the call leaves, joined by line breaks, with the placeholders still in
        // them.
        QString log;
        Peer peer = Plain;
        // Chooses the HTTP method, separately from the operation that names the log row.
        const char *operacao = "I";
        // With "N" an accepted reply is reduced to "OK"; the case with "S" gets the reply text
        // itself.
        const char *modo = "N";
        // Appended to the address, to show that a final slash does not double the one before the
        // path.
        const char *urlEnd = "";
    } cases[] = {
        {"OK",
         "ok",
         QStringLiteral("OK"),
         {},
         200,
         concluida +
             QStringLiteral(R"({"status":"OK","message":""}|{"status":"OK","message":""})")},
        {"an address ending in a slash",
         "ok",
         QStringLiteral("OK"),
         {},
         200,
         concluida + QStringLiteral(R"({"status":"OK","message":""}|{"status":"OK","message":""})"),
         Plain,
         "I",
         "N",
         "/"},
        {"the raw reply in another mode",
         "ok",
         QStringLiteral(R"({"status":"OK","message":""})"),
         {},
         200,
         concluida + QStringLiteral(R"({"status":"OK","message":""}|{"status":"OK","message":""})"),
         Plain,
         "I",
         "S"},
        {"another status with a message",
         "outro_status",
         {},
         QStringLiteral("Produto sem saldo"),
         200,
         concluida +
             QStringLiteral(R"({"status":"ERRO","message":"Produto sem saldo"}|)"
                            R"({"status":"ERRO","message":"Produto sem saldo"})") +
             QStringLiteral("\n") + cliente + erro(QStringLiteral("Produto sem saldo")) +
             QLatin1Char('|') + erro(QStringLiteral("Produto sem saldo"))},
        {"the message named mensagem, only the first renamed",
         "mensagem",
         {},
         QStringLiteral("Documento já recebido"),
         200,
         concluida +
             QStringLiteral(
                 R"({"status":"ERRO","message":"Documento já recebido","origem":{"mensagem":"fila"}}|)"
                 R"({"status":"ERRO","message":"Documento já recebido","origem":{"mensagem":"fila"}})") +
             QStringLiteral("\n") + cliente + erro(QStringLiteral("Documento já recebido")) +
             QLatin1Char('|') + erro(QStringLiteral("Documento já recebido"))},
        {"the pair names only inside texts",
         "sem_par_status",
         QStringLiteral(R"({"situacao":"status gravado","message":"ok"})"),
         {},
         200,
         concluida + QStringLiteral(R"({"situacao":"status gravado","message":"ok"}|)"
                                    R"({"situacao":"status gravado","message":"ok"})")},
        {"a reply outside the contract",
         "fora_do_padrao",
         {},
         kForaDoPadrao,
         200,
         cliente + QStringLiteral(R"({"resultado":"gravado"}|)") + kForaDoPadrao},
        {"an unreadable reply",
         "ilegivel",
         {},
         falha,
         200,
         concluida +
             QStringLiteral(
                 R"({"status":"OK","message":"gravado"|{"status":"OK","message":"gravado")") +
             QStringLiteral("\n") + cliente + erro(falha) + QLatin1Char('|') + erro(falha)},
        {"403 with a body",
         "proibido",
         QStringLiteral(R"({"status":"ERRO","message":"token vencido"})"),
         {},
         403,
         cliente + QLatin1Char('|')},
        {"403 with a blank body",
         "proibido_sem_corpo",
         erro(QStringLiteral("403 : Permissão negada")),
         {},
         403,
         cliente + QLatin1Char('|')},
        {"a server error",
         "erro_servidor",
         QStringLiteral("O servidor {peer} respondeu com o erro HTTP 500."),
         {},
         500,
         QStringLiteral("Integração Pendente (Servidor)|") + html +
             QStringLiteral("|O servidor {peer} respondeu com o erro HTTP 500.")},
        {"a time-out",
         "lento",
         {},
         QStringLiteral("O servidor {peer} não respondeu dentro do tempo limite."),
         -1,
         cliente + erro(QStringLiteral("O servidor {peer} não respondeu dentro do tempo limite.")) +
             QLatin1Char('|') + detalhe},
        {"an untrusted certificate",
         "ok",
         {},
         QStringLiteral("Não foi possível estabelecer uma conexão segura com o servidor {peer}: "
                        "o certificado dele não foi aceito."),
         -1,
         cliente +
             erro(QStringLiteral("Não foi possível estabelecer uma conexão segura com o servidor "
                                 "{peer}: o certificado dele não foi aceito.")) +
             QLatin1Char('|') + detalhe,
         Tls},
        {"a refused connection",
         nullptr,
         {},
         QStringLiteral("O servidor {peer} recusou a conexão: o serviço não está no ar ou não "
                        "atende neste endereço."),
         -1,
         QStringLiteral("Conexão Recusada (Servidor não está online)|") +
             erro(QStringLiteral("O servidor {peer} recusou a conexão: o serviço não está no ar "
                                 "ou não atende neste endereço.")) +
             QLatin1Char('|') + detalhe,
         Refused},
        {"an operation that sends nothing",
         "ok",
         {},
         kForaDoPadrao,
         0,
         cliente + QLatin1Char('|') + kForaDoPadrao,
         Plain,
         "G"},
    };

    tests::FakePeer peer(QStringLiteral("webhook"));
    const tests::TestCertificate certificate;
    // Uses a certificate made for the test, which the client does not accept unless it is given as
    // its CA file.
    tests::FakePeer tlsPeer(QStringLiteral("webhook"), &certificate);
    tests::RefusedAddress refused;
    net::JsonObject dados;
    dados.add(QStringLiteral("texto"), QStringLiteral("Ação \"composta\""))
        .add(QStringLiteral("peso"), 12.5);
    // NumberText keeps 77 as an unquoted number although it is given as text. dados is moved in
    // and must not be used afterwards.
    net::JsonObject json;
    json.add(QStringLiteral("documento"), QStringLiteral("Reclassificacao"))
        .add(QStringLiteral("operacao"), QStringLiteral("delete"))
        .add(QStringLiteral("id_integracao"), net::JsonValue::NumberText{"77"})
        .add(QStringLiteral("dados"), std::move(dados));
    const QByteArray body =
        R"({"documento":"Reclassificacao","operacao":"delete","id_integracao":77,)"
        R"("dados":{"texto":"Ação \"composta\"","peso":12.5}})";
    // Checks the document before any call, so that a different body later on points to the sending
    // and not to the JSON building.
    ASSERT_EQ(json.toJson(), body);
    // Only U and D have a method of their own here; other letters fall back to POST.
    const QHash<char, QByteArray> methods = {{'U', "PUT"}, {'D', "DELETE"}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One case's rows must not be counted in the next, because logRows reads the whole table.
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.integracao_log"));
        tests::FakePeer &receiver = c.peer == Tls || c.peer == TrustedTls ? tlsPeer : peer;
        const QByteArray method = methods.value(c.operacao[0], "POST");
        if (c.outcome)
            receiver.script(method, "/webhooks/reclassificacao", QString::fromLatin1(c.outcome));
        // Only the slow receiver's case waits less than the peer's delay.
        const bool slow = c.outcome && !strcmp(c.outcome, "lento");
        // Both settings are written on every pass, so the short limit of the slow case and a CA
        // file do not carry over to the following case.
        shell::DeploymentSettings::setOverride(QLatin1String(net::ClientSettings::totalTimeoutKey),
                                               slow ? QStringLiteral("500") : QString());
        shell::DeploymentSettings::setOverride(QLatin1String(net::ClientSettings::caFileKey),
                                               c.peer == TrustedTls ? certificate.certificatePath()
                                                                    : QString());
        const QString address = c.peer == Refused ? refused.baseUrl() : receiver.baseUrl();
        setUrl(address + QString::fromLatin1(c.urlEnd));
        // Takes the text by value because replace changes it; the expected texts in the table stay
        // untouched.
        auto named = [&](QString text) { return text.replace(peerMark, address); };
        // The receiver keeps its requests across the cases, so the check below is on the increase
        // and not on the total.
        const qsizetype before = receiver.requests().size();

        TConexao conexao;
        // Starts at -1, so a case that expects another status proves that the call wrote it.
        int statusCode = -1;
        QString result;
        std::optional<QString> raised;
        try {
            // Two letters travel in one call: the second argument picks the method, while the
            // sixth, always "D" here, names the log row. A case with "I" therefore sends a POST
            // but is logged as EXCLUSÃO.
            result = conexao.RequestJson(QStringLiteral("QuintaraWebhooks"),
                                         QString::fromLatin1(c.operacao), kServico,
                                         QStringLiteral("77"), json, statusCode,
                                         QStringLiteral("D"), QString::fromLatin1(c.modo));
        } catch (const shell::Error &e) {
            raised = e.message();
        }

        // The returned text is printed on a mismatch, since it usually tells which branch the call
        // took.
        EXPECT_EQ(raised.has_value(), !c.raised.isEmpty()) << result.toStdString();
        const QString message = raised.value_or(QString());
        // The parser's wording is not fixed by the test; it only has to be there. The same text is
        // then required in the log.
        if (c.raised == falha)
            EXPECT_FALSE(message.isEmpty());
        else
            EXPECT_EQ(message, named(c.raised));
        // When the call raises, the assignment never happens and result stays empty, which matches
        // the empty expectation of those cases.
        EXPECT_EQ(result, named(c.result));
        EXPECT_EQ(statusCode, c.statusCode);
        // The placeholder of the parser's text is filled with the message really raised, so the
        // log must repeat it word for word.
        QString log = named(c.log).replace(falha, message);
        const QString rows = logRows();
        // The end of the log cannot be predicted for transport failures. The known part is
        // compared as a prefix, and what remains must be non-empty and absent from the message the
        // user sees.
        if (log.endsWith(detalhe)) {
            // the transport's own text, in English, is the log's message and nowhere else
            log.chop(detalhe.size());
            ASSERT_TRUE(rows.startsWith(log)) << rows.toStdString();
            const QString raw = rows.mid(log.size());
            EXPECT_FALSE(raw.isEmpty());
            EXPECT_FALSE(message.contains(raw)) << raw.toStdString();
        } else {
            EXPECT_EQ(rows, log) << rows.toStdString() << "\n" << log.toStdString();
        }
        // Counts the rows that deviate, so one query covers both one-row and two-row logs. IS
        // DISTINCT FROM also counts a NULL json_envio, where a plain <> would give NULL and skip
        // it.
        EXPECT_EQ(tests::valueInOtherSession(
                      QStringLiteral("SELECT count(*) FROM norva_mat.integracao_log WHERE "
                                     "identificador <> 'EXCLUSÃO' OR chave <> '77' OR json_envio "
                                     "IS DISTINCT FROM ") +
                      db::Database::quoteLiteral(QString::fromUtf8(body)))
                      .toInt(),
                  0);
        EXPECT_FALSE(message.contains(QString::fromLatin1(kSenha)));

        // For the refused address receiver is the plain peer, which the call never addressed; for
        // "G" no request is made. Neither count may have moved.
        if (c.peer == Refused || !strcmp(c.operacao, "G")) {
            EXPECT_EQ(receiver.requests().size(), before);
            continue;
        }
        // The connection is given up over the certificate, so there is no request to compare
        // below.
        if (c.peer == Tls)
            continue;
        // An assertion and not an expectation, because last() needs at least one request in the
        // list.
        ASSERT_EQ(receiver.requests().size(), before + 1);
        const tests::ReceivedRequest received = receiver.requests().last();
        EXPECT_EQ(received.method, method);
        EXPECT_EQ(received.path, "/webhooks/reclassificacao");
        EXPECT_EQ(received.version, "HTTP/1.1");
        EXPECT_EQ(received.header("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(received.header("Accept"),
                  "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        // The agent and Accept texts are compared in full, so a change in the HTTP client's
        // defaults shows up here as a change towards the receivers.
        EXPECT_EQ(received.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(received.header("Authorization"),
                  "Basic " + QByteArray(kUsuario + ':' + kSenha).toBase64());
        EXPECT_EQ(received.body, body);
    }

    // The credentials went on the wire only.
    const QString credentials = QString::fromLatin1(QByteArray(kUsuario + ':' + kSenha).toBase64());
    // Casting the whole row to text searches every column at once, including any that are added to
    // the table later.
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT count(*) FROM norva_mat.integracao_log l WHERE "
                                 "strpos(CAST(l AS text), 'segredo') > 0 OR "
                                 "strpos(CAST(l AS text), 'integrador') > 0 OR "
                                 "strpos(CAST(l AS text), 'Basic') > 0 OR "
                                 "strpos(CAST(l AS text), %1) > 0")
                      .arg(db::Database::quoteLiteral(credentials)))
                  .toInt(),
              0);
}

// A missing address is reported through the returned error document and not by an exception, and
// it leaves no log row.
TEST_F(WebhookConnection, AnApiWithoutAnAddressGetsNothing)
{
    // No stored address leads to this receiver; it is there to show that nothing arrives.
    tests::FakePeer peer(QStringLiteral("webhook"));
    peer.script("POST", "/webhooks/reclassificacao", QStringLiteral("ok"));
    const struct
    {
        const char *name;
        const char *api;
    } cases[] = {
        {"no address", "QuintaraWebhooks"},
        // The address is read by the exact name: another API holding the name is not it.
        {"a name inside another API's", "Webhooks"},
        {"no such API", "Outra"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TConexao conexao;
        int statusCode = -1;
        EXPECT_EQ(conexao.RequestJson(QString::fromLatin1(c.api), QStringLiteral("I"), kServico,
                                      QStringLiteral("77"), net::JsonObject(), statusCode,
                                      QStringLiteral("I"), QStringLiteral("N")),
                  erro(QStringLiteral("URL API não informado.")));
        // The status keeps the caller's starting value, because the call ends before any request.
        EXPECT_EQ(statusCode, -1);
    }
    EXPECT_EQ(logRows(), QString());
    EXPECT_TRUE(peer.requests().isEmpty());
}

// These lookups are looser than RequestJson: part of the API's name is enough and letter case does
// not matter, so "webhooks" finds here what the exact-name test above does not.
TEST_F(WebhookConnection, ConsoleLookupsOnTheHostsSession)
{
    // A resource counts as enabled only when its API has an address, and SetUp leaves API 1
    // without one.
    setUrl(QStringLiteral("http://receptor.example"));
    TConexao conexao;
    const struct
    {
        const char *api;
        const char *recurso;
        bool enabled;
        const char *servico;
    } cases[] = {
        {"QuintaraWebhooks", "Reclassificacao", true, "webhooks/reclassificacao"},
        {"webhooks", "RECLASSIFICACAO", true, "webhooks/reclassificacao"},
        {"QuintaraWebhooks", "SemCaminho", true, "SemCaminho"},
        {"QuintaraWebhooks", "Outro", false, "Outro"},
        {"Outra", "Reclassificacao", false, "Reclassificacao"},
    };
    // RetornaNomeServico returns the resource's own name when there is no path, be it a resource
    // with a NULL path (SemCaminho) or one that does not exist (Outro). The answer alone does not
    // tell the two apart; RecursoHabilitado does.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.api) + "/" + c.recurso);
        const QString api = QString::fromLatin1(c.api), recurso = QString::fromLatin1(c.recurso);
        EXPECT_EQ(conexao.RecursoHabilitado(api, recurso), c.enabled);
        EXPECT_EQ(conexao.RetornaNomeServico(api, recurso), QString::fromLatin1(c.servico));
    }
    // The way back, from the service path to the resource's name, ignores letter case too, and an
    // unknown path comes back unchanged.
    EXPECT_EQ(conexao.RetornaNomeRecurso(QStringLiteral("Quintara"),
                                         QStringLiteral("WEBHOOKS/Reclassificacao")),
              QStringLiteral("Reclassificacao"));
    EXPECT_EQ(conexao.RetornaNomeRecurso(QStringLiteral("Quintara"), QStringLiteral("outro")),
              QStringLiteral("outro"));
}

// These functions build texts without a TConexao object, so no webhook session is opened.
TEST_F(WebhookConnection, DocumentTexts)
{
    // Quotes inside the message have to be escaped, or the error document would not be readable
    // JSON.
    EXPECT_EQ(TConexao::JsonErro(QStringLiteral("Falhou \"aqui\"")),
              QStringLiteral(R"({"errorCode":"404","status":"Erro","message":"Falhou \"aqui\""})"));
    // The id is passed as text but written as a bare number, 123 and not "123".
    EXPECT_EQ(TConexao::RetornaHeadJson(QStringLiteral("Reclassificacao"), QStringLiteral("insert"),
                                        QStringLiteral("123"))
                  ->toJson(),
              R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":123})");
    // Letter case matters: "D" and "Delete" mean delete, but "d" matches nothing and falls to
    // update, as does an empty text.
    const struct
    {
        const char *operacao;
        const char *texto;
    } cases[] = {{"D", "delete"}, {"Delete", "delete"}, {"I", "insert"},
                 {"U", "update"}, {"d", "update"},      {"", "update"}};
    for (const auto &c : cases)
        EXPECT_EQ(TConexao::RetornaOperacao(QString::fromLatin1(c.operacao)),
                  QString::fromLatin1(c.texto))
            << c.operacao;
}

// The constructor opens the connection's own session, so a failure surfaces there as db::Error and
// no half-built object reaches the caller.
TEST_F(WebhookConnection, CreationFailsWhenItsSessionCannotBeOpened)
{
    // Set after m_host has already opened the host's session with the right password, so only the
    // new session is refused. TearDown removes the override.
    shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                           QStringLiteral("errada"));
    EXPECT_THROW(TConexao(), db::Error);
}

} // namespace
