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
