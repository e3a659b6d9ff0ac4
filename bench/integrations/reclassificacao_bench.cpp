// One Post_Reclassificacao of an incoming invoice with three items to the fake webhook receiver:
// the webhook connection opened with its role step, the enablement, the document's two queries,
// the service path, the POST with Basic credentials and the log row with its resource pointer;
// against the same statements sent by libpq (a session connected and its role checked for each
// post, the document written as JSON from the two results) and one libcurl POST, in the same run.
// Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the
// template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <integrations/webhooks/Webhooks.API.Reclassificacao.h>
#include <integrations/webhooks/reclassificacaosql.h>

#include <platform/db/param.h>
#include <platform/db/query.h>

#include <tests/integrations/modulehost.h>
#include <tests/integrations/reclassificacao/fixture.h>
#include <tests/support/db_environment.h>
#include <tests/support/fakepeer.h>

#include <QApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Borrowed from main, where the peer lives on the stack. It is set before the benchmarks run and
// outlives them.
tests::FakePeer *g_peer = nullptr;
// One session kept for the whole run. It holds the prepared statements, while each bare post opens
// its own connection for the rest.
PGconn *g_host = nullptr;

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Sends values as text and leaves the parameter types to the server. An error status ends the
// program, so callers get a usable result, which they must clear.
PGresult *query(PGconn *c, const char *sql, std::initializer_list<const char *> values)
{
    // libpq wants a plain array of pointers. An empty list gives a count of 0, as for SET ROLE.
    std::vector<const char *> v(values);
    PGresult *r = PQexecParams(c, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const auto s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        die(PQresultErrorMessage(r));
    return r;
}

void run(PGconn *c, const char *sql, std::initializer_list<const char *> values)
{
    PQclear(query(c, sql, values));
}

// The host session keeps its statements prepared, as the layer does for a text it runs again.
void prepare(PGconn *c, const char *name, const char *sql, std::vector<Oid> types = {})
{
    // With no types given the count is 0 and the server infers them, here from the CASTs in the
    // SQL.
    PGresult *r = PQprepare(c, name, sql, int(types.size()), types.data());
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        die(PQresultErrorMessage(r));
    PQclear(r);
}

// Accepts only a result that returns rows, so it suits SELECTs and would die on a plain UPDATE.
// The caller clears the result.
PGresult *prepared(PGconn *c, const char *name, const std::vector<const char *> &values)
{
    PGresult *r = PQexecPrepared(c, name, int(values.size()), values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        die(PQresultErrorMessage(r));
    return r;
}

// The statement of one of the client's queries with the post's parameters.
bench::Statement documentStatement(const char *sql)
{
    db::Query q;
    q.setSql(QString::fromUtf8(sql));
    // Same document as the other benchmark posts, number 30 of type NF, so both sides read the
    // same rows.
    q.paramByName(QStringLiteral("id_reclassificacao")).setValue(30.0);
    q.paramByName(QStringLiteral("tipo")).setValue(QStringLiteral("NF"));
    return bench::statementOf(q);
}

// Row `row` of r as a JSON object: numbers as the server wrote them, other columns as strings.
void writeRow(QByteArray &out, PGresult *r, int row)
{
    // The closing brace is left to the caller, so that the header object can still take its
    // "itens" array after the columns.
    out += '{';
    for (int c = 0; c < PQnfields(r); ++c) {
        if (c)
            out += ',';
        out += '"';
        out += PQfname(r, c);
        out += "\":";
        const Oid type = PQftype(r, c);
        // Columns of these four type OIDs go out without quotes; a column of any other type is
        // quoted.
        const bool number = type == 1700 || type == 20 || type == 23 || type == 701;
        // Tested before the value is read, because PQgetvalue gives an empty string for NULL,
        // which would leave a numeric key with no value. A NULL becomes 0 or "", not JSON null.
        if (PQgetisnull(r, row, c))
            out += number ? "0" : "\"\"";
        else if (number)
            out += PQgetvalue(r, row, c);
        else
            out += '"' + QByteArray(PQgetvalue(r, row, c)).replace('"', "\\\"") + '"';
    }
}

// libcurl may deliver one reply in several pieces, so each is appended. Returning a count other
// than the one received would make libcurl abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *buffer)
{
    static_cast<QByteArray *>(buffer)->append(data, qsizetype(size * count));
    return size * count;
}

// The object is built and destroyed inside the loop, so both are part of the measured time.
void BM_PostReclassificacao(benchmark::State &state)
{
    for (auto _ : state) {
        TReclassificacao reclassificacao;
        const QString resultado = reclassificacao.Post_Reclassificacao(
            QStringLiteral("30"), QStringLiteral("I"), QStringLiteral("NF"), QStringLiteral("N"));
        if (resultado != QLatin1String("OK"))
            die(resultado.toUtf8().constData());
    }
}
BENCHMARK(BM_PostReclassificacao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Replays the post by hand. Document and resource lookups go prepared through g_host; the role
// check, credentials and log writes go through a connection opened in each pass. All of it is
// timed, while the setup above the loop is not.
void BM_BarePostReclassificacao(benchmark::State &state)
{
    const bench::Statement header =
        documentStatement(webhooks::reclassificacaosql::TReclassificacao);
    const bench::Statement items =
        documentStatement(webhooks::reclassificacaosql::TItemReclassificacao);
    // The library may call this function several times while it settles the iteration count. The
    // static runs the block only once, since preparing an existing name again on the same session
    // is an error.
    static const bool preparados = [&] {
        prepare(g_host, "cabecalho", header.sql.constData(), header.types);
        prepare(g_host, "itens", items.sql.constData(), items.types);
        // Shared middle of three statements. It ends in AND, so one of the two conditions below
        // must follow. The API name matches when it contains $1 anywhere, ignoring case.
        const char *recursos =
            " FROM NORVA_MAT.INTEGRACAO_RECURSO ir JOIN NORVA_MAT.INTEGRACAO_API ia "
            "ON ia.id_integracao_api = ir.id_integracao_api WHERE ia.url IS NOT "
            "NULL AND strpos(UPPER(ia.nome), UPPER(CAST($1 AS varchar))) > 0 AND ";
        const char *porNome = "UPPER(ir.nome_recurso) = UPPER(CAST($2 AS varchar)) ORDER BY "
                              "ir.id_integracao_recurso LIMIT 1";
        const char *porCaminho = "UPPER(ir.stored_procedure) = UPPER(CAST($2 AS varchar)) ORDER BY "
                                 "ir.id_integracao_recurso LIMIT 1";
        prepare(g_host, "habilitado", (QByteArray("SELECT 1") + recursos + porNome).constData());
        prepare(g_host, "servico",
                (QByteArray("SELECT ir.stored_procedure") + recursos + porNome).constData());
        prepare(g_host, "recurso",
                (QByteArray("SELECT ir.nome_recurso") + recursos + porCaminho).constData());
        prepare(g_host, "sequencia", "SELECT nextval(CAST($1 AS regclass)) SEQUENCIAL FROM DUAL");
        return true;
    }();
    (void)preparados;
    // The pointers refer to the bytes held by the statement, so header and items must outlive the
    // loop that uses them.
    const auto valuesOf = [](const bench::Statement &st) {
        std::vector<const char *> v;
        for (const QByteArray &value : st.values)
            v.push_back(value.constData());
        return v;
    };
    const std::vector<const char *> valoresCabecalho = valuesOf(header);
    const std::vector<const char *> valoresItens = valuesOf(items);
    const QByteArray url = g_peer->baseUrl().toUtf8() + "/reclassificacao";
    const QByteArray database = tests::DbEnvironment::databaseName().toUtf8();
    const QByteArray user = qgetenv("PGUSER");
    for (auto _ : state) {
        // The connection of the post, its role checked with the installation's password.
        const char *keys[] = {"dbname", "user", nullptr};
        // Only the database and user are named here; libpq takes the remaining settings from its
        // environment variables or defaults. The null entries end both arrays.
        const char *values[] = {database.constData(), user.constData(), nullptr};
        PGconn *own = PQconnectdbParams(keys, values, 0);
        if (PQstatus(own) != CONNECTION_OK)
            die(PQerrorMessage(own));
        run(own, "SELECT norva.habilita_papel('NORVA_USER', $1)",
            {tests::ModuleHost::rolePassword});
        run(own, "SET ROLE NORVA_USER", {});

        // The answer is not looked at; the statement runs for its round trip. The same holds for
        // "servico" and "recurso" below.
        PQclear(prepared(g_host, "habilitado", {"QuintaraWebhooks", "Reclassificacao"}));
        PGresult *h = prepared(g_host, "cabecalho", valoresCabecalho);
        PGresult *i = prepared(g_host, "itens", valoresItens);
        // Stops right after "dados": so that writeRow can open that object.
        QByteArray body =
            R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":30,"dados":)";
        writeRow(body, h, 0);
        body += R"(,"itens":[)";
        for (int row = 0; row < PQntuples(i); ++row) {
            if (row)
                body += ',';
            writeRow(body, i, row);
            body += '}';
        }
        // Closes, in order, the items array, the "dados" object and the whole document. Three
        // items give {..},{..},{..} between the brackets.
        body += "]}}";
        PQclear(h);
        PQclear(i);
        PGresult *servico = prepared(g_host, "servico", {"QuintaraWebhooks", "Reclassificacao"});
        PQclear(servico);
        // One trailing slash is cut from the url, so "a/b/" becomes "a/b". Columns 3 and 4,
        // counted from 0, are the user and password read below.
        PGresult *api = query(own,
                              "SELECT ia.id_integracao_api, ia.nome, CASE WHEN right(ia.url, 1) = "
                              "'/' THEN left(ia.url, -1) ELSE ia.url END url, TRIM(ia.usuario) "
                              "usuario, TRIM(ia.senha) senha FROM NORVA_MAT.INTEGRACAO_API ia "
                              "WHERE UPPER(ia.nome) = UPPER(CAST($1 AS varchar)) ORDER BY "
                              "ia.id_integracao_api",
                              {"QUINTARAWEBHOOKS"});
        // Copied into its own buffer, since the result's memory goes with PQclear. libcurl expects
        // the form user:password.
        const QByteArray credentials =
            QByteArray(PQgetvalue(api, 0, 3)) + ':' + QByteArray(PQgetvalue(api, 0, 4));
        PQclear(api);

        // A new handle in each pass means no kept-alive connection is reused, so the TCP connect
        // is timed too.
        CURL *curl = curl_easy_init();
        curl_slist *headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
        headers = curl_slist_append(
            headers, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        headers = curl_slist_append(headers, "User-Agent: Mozilla/3.0 (compatible; Indy Library)");
        // No 100-continue round trip before the body, as the client sends it.
        headers = curl_slist_append(headers, "Expect:");
        QByteArray reply;
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps only the pointer, so body must stay unchanged until the transfer ends.
        // Setting this also makes the request a POST.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
        // With Basic as the sole method, the credentials go with the first request, without
        // waiting for a 401.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.constData());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        // CURLE_OK only says that the transfer completed, whatever the HTTP status, so the reply
        // text is checked as well.
        if (curl_easy_perform(curl) != CURLE_OK || !reply.contains("\"OK\""))
            die("bare POST failed");
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // The list is not copied by libcurl, so it is freed only after the transfer.
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);

        // The log row: the resource (by name and path), its id, earlier pending rows, the row and
        // the resource's pointer.
        PQclear(prepared(g_host, "recurso", {"QuintaraWebhooks", "reclassificacao"}));
        PGresult *recurso = query(own,
                                  "SELECT id_integracao_recurso FROM NORVA_MAT.INTEGRACAO_RECURSO "
                                  "WHERE UPPER(nome_recurso) = UPPER(CAST($1 AS varchar)) AND "
                                  "strpos(UPPER(stored_procedure), UPPER(CAST($2 AS varchar))) > 0 "
                                  "ORDER BY id_integracao_recurso LIMIT 1",
                                  {"Reclassificacao", "reclassificacao"});
        const QByteArray idRecurso = PQgetvalue(recurso, 0, 0);
        PQclear(recurso);
        // The id is drawn before the writes because the UPDATE needs it too.
        PGresult *sequencia = prepared(g_host, "sequencia", {"norva_mat.sq_integracao_log"});
        const QByteArray id = PQgetvalue(sequencia, 0, 0);
        PQclear(sequencia);
        // Earlier pending rows of the same resource, operation and key are marked as resolved by
        // the new id. With new id 8, a pending row 5 gets id_resolve_integracao 8 and
        // resolve_integracao 0.
        run(own,
            "UPDATE NORVA_MAT.INTEGRACAO_LOG SET id_resolve_integracao = $1, resolve_integracao = "
            "0 WHERE id_integracao_recurso = $2 AND id_integracao_log < $1 AND identificador = $3 "
            "AND chave = $4 AND resolve_integracao = 1",
            {id.constData(), idRecurso.constData(), "INCLUSÃO", "30"});
        // One text serves both the log row and the resource's pointer, so the two agree.
        const QByteArray agora =
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toUtf8();
        const QByteArray situacao = status == 200 ? "Integração Concluida" : "ERRO DESCONHECIDO";
        run(own,
            "INSERT INTO NORVA_MAT.INTEGRACAO_LOG (id_integracao_log, id_integracao_recurso, "
            "timestamp_log, identificador, chave, situacao, json_envio, json_retorno, "
            "mensagem_retorno, resolve_integracao) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, 0)",
            {id.constData(), idRecurso.constData(), agora.constData(), "INCLUSÃO", "30",
             situacao.constData(), body.constData(), reply.constData(), reply.constData()});
        run(own,
            "UPDATE NORVA_MAT.INTEGRACAO_RECURSO SET ponteiro_integracao = $1, ultima_mensagem = "
            "$2 WHERE id_integracao_recurso = $3",
            {agora.constData(), "Integração OK", idRecurso.constData()});
        // Closed in each pass; otherwise sessions would pile up until the server's connection
        // limit.
        PQfinish(own);
    }
}
BENCHMARK(BM_BarePostReclassificacao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform plugin then. No
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Environment environment;
    reclassificacaotest::loadDocuments();
    tests::FakePeer peer(QStringLiteral("reclassificacao"));
    peer.script("POST", "/reclassificacao", QStringLiteral("ok"));
    g_peer = &peer;
    // Needs the peer's address, so the peer has to exist first.
    reclassificacaotest::configureWebhook(peer.baseUrl());
    auto host = std::make_unique<tests::ModuleHost>();
    g_host = bench::bareSession();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Takes the library's own flags out of argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before environment is destroyed at the end of main, since PostgreSQL refuses to drop
    // a database that still has sessions.
    PQfinish(g_host);
    // Released explicitly, while the peer, the environment and the application still exist.
    host.reset();
    return 0;
}
