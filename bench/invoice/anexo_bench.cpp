// A 10 MB attachment stored and opened as both headers do it: the chosen file read under the
// deployment's limit and written into its row by the one UPDATE of the editor's save, then the
// stored bytes read back as the "Arquivo" link reads them before handing them over; against the
// bare libpq statements with the same bytes, in the same run: the UPDATE with a binary
// parameter, the SELECT of the blob as text (unescaped) and in binary. The file's bytes are
// random, as a PDF or an image barely compresses. Run with the libpq environment of a private
// server (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <invoice/header/attachments/anexossql.h>
#include <invoice/header/attachments/arquivoanexo.h>

#include <platform/db/database.h>

#include <tests/support/db_environment.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
QString g_caminho;
constexpr qint64 kTamanho = 10 * 1024 * 1024;
constexpr int kChave = 6850;

const char *const kFill = R"SQL(
INSERT INTO norva_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada,
       descricao, nome_arquivo)
VALUES (6850, 6850, 'Laudo', 'laudo.pdf');
)SQL";

/// The bytes as the bare side gets them from the disk.
QByteArray leBare()
{
    QFile f(g_caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench: cannot read %s\n", qPrintable(g_caminho));
        std::exit(2);
    }
    return f.readAll();
}

// The editor's save adds to the row's apply: the limit, the file read under it, the UPDATE.
void BM_GravaAnexo(benchmark::State &state)
{
    for (auto _ : state) {
        const QByteArray conteudo =
            header::anexos::leArquivo(g_caminho, header::anexos::tamanhoMaximo(*g_db));
        g_db->exec(QString::fromUtf8(header::anexossql::GravaArquivo),
                   {{QStringLiteral("ARQUIVO"), conteudo},
                    {QStringLiteral("ID_NOTA_ENTRADA_ANEXOS"), kChave}});
    }
    state.SetBytesProcessed(state.iterations() * kTamanho);
}
BENCHMARK(BM_GravaAnexo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file read and the bare UPDATE, its bytes a binary parameter.
void BM_BareGravaAnexo(benchmark::State &state)
{
    const char *sql = "UPDATE norva_mat.nota_entrada_anexos SET arquivo = $1 "
                      "WHERE id_nota_entrada_anexos = $2";
    const Oid types[2] = {17, 0}; // bytea, the key as the server decides
    const QByteArray chave = QByteArray::number(kChave);
    for (auto _ : state) {
        const QByteArray conteudo = leBare();
        const char *values[2] = {conteudo.constData(), chave.constData()};
        const int lengths[2] = {int(conteudo.size()), int(chave.size())};
        const int formats[2] = {1, 0};
        bench::check(PQexecParams(g_bare, sql, 2, types, values, lengths, formats, 0));
    }
    state.SetBytesProcessed(state.iterations() * kTamanho);
}
BENCHMARK(BM_BareGravaAnexo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The link's read of the stored name and bytes, the bytes as the opener takes them.
void BM_AbreAnexo(benchmark::State &state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<QVariantMap> arquivo =
            g_db->optionalRow(QString::fromUtf8(header::anexossql::ArquivoNota),
                              {{QStringLiteral("ID_ANEXO"), kChave}});
        const QByteArray conteudo = arquivo->value(QStringLiteral("arquivo")).toByteArray();
        bytes = conteudo.size();
        benchmark::DoNotOptimize(conteudo.constData());
    }
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * kTamanho);
}
BENCHMARK(BM_AbreAnexo)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The bare SELECT of the name and the blob in format (0 text, 1 binary); the bytes in a
/// QByteArray as the layer gives them.
void abreBare(benchmark::State &state, int format)
{
    const char *sql = "SELECT nome_arquivo, arquivo FROM norva_mat.nota_entrada_anexos "
                      "WHERE id_nota_entrada_anexos = $1";
    const QByteArray chave = QByteArray::number(kChave);
    const char *values[1] = {chave.constData()};
    qint64 bytes = 0;
    for (auto _ : state) {
        PGresult *r = PQexecParams(g_bare, sql, 1, nullptr, values, nullptr, nullptr, format);
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
            std::fprintf(stderr, "bench: %s\n", PQresultErrorMessage(r));
            std::exit(2);
        }
        QByteArray conteudo;
        if (format == 1) {
            conteudo = QByteArray(PQgetvalue(r, 0, 1), PQgetlength(r, 0, 1));
        } else {
            size_t n = 0;
            unsigned char *raw =
                PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(r, 0, 1)), &n);
            conteudo = QByteArray(reinterpret_cast<const char *>(raw), qsizetype(n));
            PQfreemem(raw);
        }
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 0));
        bytes = conteudo.size();
        PQclear(r);
    }
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * kTamanho);
}

void BM_BareAbreAnexoTexto(benchmark::State &state)
{
    abreBare(state, 0);
}
BENCHMARK(BM_BareAbreAnexoTexto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareAbreAnexoBinario(benchmark::State &state)
{
    abreBare(state, 1);
}
BENCHMARK(BM_BareAbreAnexoBinario)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir pasta;
    g_caminho = pasta.filePath(QStringLiteral("laudo.pdf"));
    {
        QByteArray conteudo(kTamanho, Qt::Uninitialized);
        QRandomGenerator gerador(6850);
        gerador.fillRange(reinterpret_cast<quint32 *>(conteudo.data()),
                          conteudo.size() / qsizetype(sizeof(quint32)));
        QFile f(g_caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size()) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(g_caminho));
            return 2;
        }
    }
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    // the row holds the file from the start, so every open reads the same 10 MB
    g_db->exec(QString::fromUtf8(header::anexossql::GravaArquivo),
               {{QStringLiteral("ARQUIVO"), leBare()},
                {QStringLiteral("ID_NOTA_ENTRADA_ANEXOS"), kChave}});
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
