// A continuous print of a document of 300 items (thirteen pages of Istrovi's continuous form) to a
// text file, from the company lookup to the close that writes the file, against its three
// statements (the company, the header, the items) read by a bare libpq loop, prepared once, in the
// same run. The statements are taken from libpq's trace of one print. The bare side writes the
// print's bytes to a file as the print does (a work file moved over the last one), so that both
// sides pay the file system alike; the print without output is matched by the selects alone. Run
// with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the
// template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/printing/U_ImpressaoNotaEntrada.h>

#include <platform/db/database.h>
#include <platform/dotmatrix/printer.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 of company 7 for a customer, with a carrier and 300 items of 300 materials.
const char *kFill = R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'ISTROVI');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) VALUES (1, 'DEVOLUÇÃO');
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, cpf_cnpj, rg_inscricao, endereco, numero, bairro, cep, cidade, uf, fone)
VALUES (20, 1020, 'MERCADO CENTRAL LTDA', '45.678.901/0001-75', '283111222', 'RUA DO MERCADO', '1', 'CENTRO', '79800-001',
        'DOURADOS', 'MS', '(67) 3411-2020');
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, id_entidade) VALUES (20, 'MERCADO CENTRAL LTDA', 1020);
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero, cidade, uf,
        placa_veiculo)
VALUES (1, 'TRANSPORTES PANTANAL LTDA', '23456789000195', '283777666', 'RUA DO PORTO', '15', 'CORUMBÁ', 'MS', 'HRT4B21');
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome) VALUES (1202, 'DEVOLUÇÃO', 'DEVOLUÇÃO DE VENDA');
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'CORTE BOVINO ' || lpad(CAST(m AS varchar), 3, '0')
  FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada, nota_entrada,
        codigo_cliente, data_emissao, data_entrada, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido,
        frete, observacoes)
VALUES (1, 7, 1, 8300, 20, current_date - 1, current_date, 1, 'CAIXAS', 5400, 5200, 350,
        'DEVOLUÇÃO DE CORTES FORA DA TEMPERATURA NA ENTREGA; CONFERIDA PELA EXPEDIÇÃO.');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao, base_calculo_icms, valor_ipi)
SELECT 100 + i, 1, 1000 + i, 'KG', 10 + i, 18.5, round((10 + i) * 18.5, 2), 12, 1202, round((10 + i) * 18.5, 2), 0
  FROM generate_series(1, 300) i;
UPDATE norva_mat.nota_entrada
   SET total_produtos = (SELECT sum(valor_total) FROM norva_mat.item_entrada), valor_total = 350 + (SELECT sum(valor_total) FROM norva_mat.item_entrada);
ANALYZE norva_mat.item_entrada, norva_mat.nota_entrada, norva_mat.material;
)SQL";

struct Print
{
    QTemporaryDir dir;
    QObject owner;
    dotmatrix::Printer printer;

    Print()
    {
        printer.setOutputFile(dir.filePath(QStringLiteral("job.txt")));
        printer.setTag(1); // the set-up was shown
    }
    void run() { ImprimeNotaEntradaIstroviContinuo(&owner, &printer, 1); }
};

void BM_ContinuousPrint(benchmark::State &state)
{
    Print print;
    for (auto _ : state)
        print.run();
    state.counters["pages"] = double(print.printer.pages().size());
}
BENCHMARK(BM_ContinuousPrint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ContinuousPrintNoOutput(benchmark::State &state)
{
    Print print;
    print.printer.setNoOutput();
    for (auto _ : state)
        print.run();
}
BENCHMARK(BM_ContinuousPrintNoOutput)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The print's selects as the trace shows them, each with the key as its one value.
std::vector<bench::Statement> printSelects()
{
    Print print;
    tests::StatementTrace trace(*g_db);
    print.run();
    std::vector<bench::Statement> selects;
    for (const QByteArray &text : trace.statements())
        if (text.trimmed().startsWith("SELECT") && text.contains("/*PRG #7955*/"))
            selects.push_back({text, {QByteArrayLiteral("1")}, {0}});
    return selects;
}

// The bytes one print writes to its file.
QByteArray printedBytes()
{
    Print print;
    print.run();
    QFile file(print.printer.outputFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// bytes written to a work file beside target, moved over target.
bool writeReplacing(const QByteArray &target, const QByteArray &bytes)
{
    const QByteArray work = target + ".work";
    const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written && std::rename(work.constData(), target.constData()) == 0;
}

// The print's selects, prepared once; with a file, the print's bytes written as the print writes
// them.
void barePrint(benchmark::State &state, bool toFile)
{
    const std::vector<bench::Statement> statements = printSelects();
    const QByteArray bytes = toFile ? printedBytes() : QByteArray();
    const char *names[] = {"empresa", "cabecalho", "itens"};
    bench::exec(g_bare, "DEALLOCATE ALL"); // the library runs this function more than once
    if (statements.size() != std::size(names)) {
        state.SkipWithError("the print does not run three selects");
        return;
    }
    if (toFile && bytes.isEmpty()) {
        state.SkipWithError("the print wrote no file");
        return;
    }
    for (size_t i = 0; i < statements.size(); ++i)
        bench::prepare(g_bare, names[i], statements[i]);
    QTemporaryDir dir;
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("job.txt")));
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (size_t i = 0; i < statements.size(); ++i)
            rows += bench::readEveryCellPrepared(g_bare, names[i], statements[i]);
        if (toFile && !writeReplacing(target, bytes)) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    state.counters["statements"] = double(statements.size());
    state.counters["rows"] = double(rows);
    state.counters["bytes"] = double(bytes.size());
}

void BM_BarePrintStatements(benchmark::State &state)
{
    barePrint(state, false);
}
BENCHMARK(BM_BarePrintStatements)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BarePrintStatementsToFile(benchmark::State &state)
{
    barePrint(state, true);
}
BENCHMARK(BM_BarePrintStatementsToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}

// The first print of a Bravonel document of 300 items (the numbering unit included) and a
// Mestrune print of 150 products and 150 services (the mark included), each to a text file, against
// what the print sent (libpq's trace of one print, bench::Replay) sent again by the bare session,
// followed by writing the print's bytes as the print writes them. Between runs the Bravonel
// document is made unprinted again, outside the timing.
#include <bench/support/replay.h>

#include <utility>

namespace {

// Document 2 of the customer with the carrier and 300 items for Bravonel, their stock-ledger rows
// and company 7's number table; document 3 of a supplier with 150 products and 150 services.
const char *kLayoutsFill = R"SQL(
INSERT INTO norva_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES (7, 5000);
INSERT INTO norva_mat.estado (uf, nome) VALUES ('MS', 'MATO GROSSO DO SUL');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada, codigo_cliente,
        data_emissao, data_entrada, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido, frete, observacoes)
VALUES (2, 7, 1, 20, current_date - 1, current_date, 1, 'CAIXAS', 5400, 5200, 350,
        E'DEVOLUÇÃO DE CORTES FORA DA TEMPERATURA NA ENTREGA\nCONFERIDA PELA EXPEDIÇÃO.');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao, base_calculo_icms, valor_ipi,
        sequencial_material)
SELECT 1000 + i, 2, 1000 + i, 'KG', 10 + i, 18.5, round((10 + i) * 18.5, 2), 12, 1202, round((10 + i) * 18.5, 2), 0, 1000 + i
  FROM generate_series(1, 300) i;
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material)
SELECT 1000 + i, 1000 + i FROM generate_series(1, 300) i;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade) VALUES (30, 'MERCADO CENTRAL LTDA', 1020);
INSERT INTO norva_mat.material (codigo_material, nome, tipo_material)
SELECT 2000 + m, 'EMBALAGEM ' || lpad(CAST(m AS varchar), 3, '0'), 'P' FROM generate_series(1, 150) m
UNION ALL
SELECT 3000 + m, 'SERVIÇO DE FRIO ' || lpad(CAST(m AS varchar), 3, '0'), 'S' FROM generate_series(1, 150) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada, nota_entrada,
        codigo_fornecedor, data_emissao, data_entrada, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido,
        frete, observacoes)
VALUES (3, 7, 1, 8302, 30, current_date - 1, current_date, 1, 'CAIXAS', 900, 850, 120,
        E'EMBALAGENS E SERVIÇOS DE FRIO DO MÊS\nCONFERIDOS PELO ALMOXARIFADO');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao, base_calculo_icms, valor_ipi)
SELECT 2000 + i, 3, 2000 + i, 'UN', i, 3.25, round(i * 3.25, 2), 12, 1202, round(i * 3.25, 2), 0
  FROM generate_series(1, 150) i
UNION ALL
SELECT 3000 + i, 3, 3000 + i, 'SV', 1, 40 + i, 40 + i, 0, 1202, 0, 0 FROM generate_series(1, 150) i;
UPDATE norva_mat.nota_entrada N
   SET total_produtos = (SELECT sum(valor_total) FROM norva_mat.item_entrada I WHERE I.sequencial_nota_entrada = N.sequencial_nota_entrada),
       valor_total = frete + (SELECT sum(valor_total) FROM norva_mat.item_entrada I WHERE I.sequencial_nota_entrada = N.sequencial_nota_entrada)
 WHERE sequencial_nota_entrada IN (2, 3);
ANALYZE norva_mat.item_entrada, norva_mat.nota_entrada, norva_mat.material, norva_mat.conta_corrente_estoque;
)SQL";

const char *kBravonelUnprinted =
    "UPDATE norva_mat.nota_entrada SET uso_interno = NULL, nota_entrada = NULL "
    "WHERE sequencial_nota_entrada = 2; "
    "UPDATE norva_mat.nota_saida_sequencia SET sequencia_nota = 5000 WHERE codigo_empresa = 7";

void fillLayouts()
{
    static bool filled = false;
    if (!std::exchange(filled, true))
        tests::adminExec(QString::fromUtf8(kLayoutsFill));
}

// A layout's print of one document to a text file, the host's owner; what comes before each run
// (outside the timing), on the bare session.
struct LayoutPrint
{
    void (*routine)(QObject *, dotmatrix::Printer *, double);
    double key;
    const char *before = nullptr;

    QTemporaryDir dir;
    QObject owner;
    dotmatrix::Printer printer;

    LayoutPrint(void (*r)(QObject *, dotmatrix::Printer *, double), double k, const char *b)
        : routine(r), key(k), before(b)
    {
        fillLayouts();
        printer.setOutputFile(dir.filePath(QStringLiteral("job.txt")));
    }
    void prepare() const
    {
        if (before)
            bench::exec(g_bare, before);
    }
    void run() { routine(&owner, &printer, key); }
    QByteArray bytes() const
    {
        QFile file(printer.outputFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void timeLayoutPrint(benchmark::State &state, LayoutPrint &print)
{
    for (auto _ : state) {
        state.PauseTiming();
        print.prepare();
        state.ResumeTiming();
        print.run();
    }
    state.counters["pages"] = double(print.printer.pages().size());
}

// What one print sent, sent again bare in its order, and the print's bytes written as it writes
// them.
void timeBareLayoutPrint(benchmark::State &state, LayoutPrint &print)
{
    print.prepare();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { print.run(); });
    const QByteArray bytes = print.bytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("the print wrote no file");
        return;
    }
    QTemporaryDir dir;
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("job.txt")));
    for (auto _ : state) {
        state.PauseTiming();
        print.prepare();
        state.ResumeTiming();
        replay.run();
        if (!writeReplacing(target, bytes)) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    state.counters["statements"] = double(replay.statements());
    state.counters["bytes"] = double(bytes.size());
}

// One layout's print through the layer, or what it sent replayed bare.
void BM_LayoutPrint(benchmark::State &state,
                    void (*routine)(QObject *, dotmatrix::Printer *, double), double key,
                    const char *before, bool bare)
{
    LayoutPrint print(routine, key, before);
    if (bare)
        timeBareLayoutPrint(state, print);
    else
        timeLayoutPrint(state, print);
}
BENCHMARK_CAPTURE(BM_LayoutPrint, FirstBravonel, ImprimeNotaEntradaBravonel, 2, kBravonelUnprinted,
                  false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LayoutPrint, FirstBravonelBare, ImprimeNotaEntradaBravonel, 2,
                  kBravonelUnprinted, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LayoutPrint, Mestrune, ImprimeNotaEntradaMestrune, 3, nullptr, false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LayoutPrint, MestruneBare, ImprimeNotaEntradaMestrune, 3, nullptr, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace
