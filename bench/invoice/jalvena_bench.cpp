// The first print of a Jalvena note of 300 items (seventeen pages) to a text file: the numbering
// unit (lock, next number, update block, commit) and every page, against the same statements sent
// by a bare libpq session, in the same run. Between runs the note is made unprinted again, outside
// the timing. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a
// clone of the template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/printing/U_ImpressaoNotaEntrada.h>
#include <invoice/printing/jalvenasql.h>
#include <invoice/printing/numbering.h>
#include <invoice/printing/numberingsql.h>

#include <platform/db/database.h>
#include <platform/db/sqlparser.h>
#include <platform/dotmatrix/printer.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QVariantMap>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

// Both sessions stay null until main opens them. They are globals because the benchmark functions
// take only the benchmark state as argument.
std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 of company 7 for a customer with an address, a carrier and 300 items.
const char *kFill = R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'JALVENA');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) VALUES (1, 'DEVOLUÇÃO');
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, endereco, numero, bairro, cidade, cep, fone, inscricao_estadual)
VALUES (20, 'MERCADO CENTRAL LTDA', '45678901000175', 'MS', 'RUA DO MERCADO', '1', 'CENTRO', 'DOURADOS', '79800001',
        '(67) 3411-2020', '283111222');
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero, cidade, uf)
VALUES (1, 'TRANSPORTES PANTANAL LTDA', '23456789000195', '283777666', 'RUA DO PORTO', '15', 'CORUMBÁ', 'MS');
INSERT INTO norva_mat.estado (uf, nome) VALUES ('MS', 'MATO GROSSO DO SUL');
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome) VALUES (1202, 'DEVOLUÇÃO', 'DEVOLUÇÃO DE VENDA');
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'CORTE BOVINO ' || lpad(CAST(m AS varchar), 3, '0')
  FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES (7, 5000);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada, codigo_cliente,
        data_emissao, data_entrada, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido, frete, observacoes)
VALUES (1, 7, 1, 20, current_date - 1, current_date, 1, 'CAIXAS', 5400, 5200, 350,
        'DEVOLUÇÃO DE CORTES FORA DA TEMPERATURA NA ENTREGA; CONFERIDA PELA EXPEDIÇÃO.');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao, base_calculo_icms, valor_ipi,
        sequencial_material)
SELECT 100 + i, 1, 1000 + i, 'KG', 10 + i, 18.5, round((10 + i) * 18.5, 2), 12, 1202, round((10 + i) * 18.5, 2), 0, 100 + i
  FROM generate_series(1, 300) i;
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material)
SELECT 100 + i, 1000 + i FROM generate_series(1, 300) i;
UPDATE norva_mat.nota_entrada
   SET total_produtos = (SELECT sum(valor_total) FROM norva_mat.item_entrada), valor_total = 350 + (SELECT sum(valor_total) FROM norva_mat.item_entrada);
ANALYZE norva_mat.item_entrada, norva_mat.nota_entrada, norva_mat.material, norva_mat.conta_corrente_estoque;
)SQL";

// Puts back the starting point of the fill: the note has no number and the counter stands at 5000,
// so the next number is 5001, the value firstPrintStatements binds. The second update has no WHERE
// and resets the counter of every company in the table. The text holds two commands, so it can't
// go through PQexecParams, which accepts one command per string.
const char *kUnprinted =
    "UPDATE norva_mat.nota_entrada SET uso_interno = NULL, nota_entrada = NULL "
    "WHERE sequencial_nota_entrada = 1; "
    "UPDATE norva_mat.nota_saida_sequencia SET sequencia_nota = 5000";

// Times the whole print through the layer. The directory is declared before the printer and so
// destroyed after it, which keeps the output file's place in existence for as long as the printer
// lives.
void BM_FirstJalvenaPrint(benchmark::State &state)
{
    QTemporaryDir dir;
    QObject owner;
    dotmatrix::Printer printer;
    printer.setOutputFile(dir.filePath(QStringLiteral("job.txt")));
    for (auto _ : state) {
        state.PauseTiming();
        // The reset goes over the bare session outside any transaction, so it is committed at once
        // and the print's own session sees it.
        bench::exec(g_bare, kUnprinted);
        state.ResumeTiming();
        ImprimeNotaEntradaJalvena(&owner, &printer, 1);
    }
    state.counters["pages"] = double(printer.pages().size());
}
BENCHMARK(BM_FirstJalvenaPrint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A statement of the layer's text with its named values, as $n parameters.
bench::Statement bare(const QString &sql, const QVariantMap &values)
{
    // The parser turns each named parameter into $n and lists the names in that order, so values
    // pushed in the order of names line up with the placeholders.
    const db::ParsedSql parsed = db::parseSql(sql);
    bench::Statement s{parsed.sql.toUtf8(), {}, {}};
    for (const QString &name : parsed.names) {
        // The lookup is case-sensitive, and a name absent from the map gives an empty text rather
        // than an error, so every name the statements use must be in the map.
        const QVariant v = values.value(name);
        s.values.push_back(v.toString().toUtf8());
        // Type 0 leaves the server to infer the parameter's type from its place in the statement,
        // so a number can travel as text, 5001 as "5001".
        s.types.push_back(0);
    }
    return s;
}

// What one first print sends, in its order: the owner's fallback, the property, the header, the
// numbering unit and the items.
std::vector<bench::Statement> firstPrintStatements()
{
    namespace jsql = printing::jalvenasql;
    namespace nsql = printing::sql;
    const printing::NumberingPolicy policy{jsql::kTag, jsql::kTag};
    // Nothing read by one statement is fed to the next, so these values must agree with the fill:
    // note 1, company 7, customer 20 in MS, and 5001 as the counter's 5000 plus one. The note's
    // key appears in two spellings because the map tells upper from lower case.
    const QVariantMap values{{QStringLiteral("sequencial_nota_entrada"), 1},
                             {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1},
                             {QStringLiteral("propriedade"), 0},
                             {QStringLiteral("CODIGO_CLIENTE"), 20},
                             {QStringLiteral("empresa"), 7},
                             {QStringLiteral("nota"), 5001},
                             {QStringLiteral("documento"), 5001},
                             {QStringLiteral("UF"), QStringLiteral("MS")}};
    std::vector<bench::Statement> s;
    s.push_back(bare(nsql::documentParty(QLatin1String(jsql::kTag)), values));
    s.push_back(bare(jsql::property(), values));
    s.push_back(bare(jsql::header(false), values));
    // BEGIN and COMMIT go as ordinary statements with no parameters, and what stands between them
    // forms one transaction, so the list must be sent in order on a single connection.
    s.push_back(bare(QStringLiteral("BEGIN"), values));
    s.push_back(bare(nsql::lockNumbers(), values));
    s.push_back(bare(nsql::nextNumber(policy), values));
    // Each command of the block is sent by itself, as PQexecParams requires. A closing semicolon
    // leaves a blank last piece, which is skipped: "a; b; " gives two statements. The split knows
    // nothing of quotes, so a semicolon inside a literal would cut a command in two.
    for (const QString &update : nsql::numberingBlock(policy, false).split(u';'))
        if (!update.trimmed().isEmpty())
            s.push_back(bare(update, values));
    s.push_back(bare(QStringLiteral("COMMIT"), values));
    s.push_back(bare(jsql::items(false), values));
    return s;
}

// A select has its every cell read; a command is sent with its values.
size_t send(PGconn *c, const bench::Statement &s)
{
    // Only the leading word decides, in either case: a query beginning with WITH would take the
    // command path, its rows neither read nor counted.
    if (s.sql.trimmed().toUpper().startsWith("SELECT"))
        return bench::readEveryCell(c, s);
    std::vector<const char *> values;
    // The pointers borrow from the statement's byte arrays, which must outlive the call. An empty
    // value goes as an empty string, not as NULL.
    for (const QByteArray &v : s.values)
        values.push_back(v.constData());
    bench::check(PQexecParams(c, s.sql.constData(), int(values.size()), s.types.data(),
                              values.data(), nullptr, nullptr, 0));
    return 0;
}

void BM_BareFirstPrintStatements(benchmark::State &state)
{
    // Built once before the loop, so that composing and parsing the SQL stays out of the measured
    // time.
    const std::vector<bench::Statement> statements = firstPrintStatements();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::exec(g_bare, kUnprinted);
        state.ResumeTiming();
        // Cleared in each iteration, so the counter reports the rows of one print and not the sum
        // over all iterations.
        rows = 0;
        for (const bench::Statement &s : statements)
            rows += send(g_bare, s);
    }
    state.counters["statements"] = double(statements.size());
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareFirstPrintStatements)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Must come before the two sessions are opened, since it prepares the database they connect
    // to. It is destroyed when main returns, while the global sessions would live on, so they have
    // to be closed before that: PostgreSQL refuses an ordinary drop of a database still in use.
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
