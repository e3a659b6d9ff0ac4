// The Multi CTe batch's import of one row: a CT-e 4.00 of the carrier 931 with two components
// (freight by weight and toll, both learned under category 31, automatic rules on) that refers to
// 300 NF-e of company 73, "Importar" clicked on its row of the tab, up to the commit of the save;
// side by side with it, in pairs, the statements that stretch sends, traced once from a row of the
// layer and replayed bare by libpq in the same order and round trips (BM_MultiCteRow). Then 100
// rows one after the other in the same process, each click whole (the header's close, the header
// opened on the invoice and left, the tab searched again): rows per second and the growth of
// resident memory from the 10th row to the 100th (BM_MultiCteHundredRows). Run with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its
// own, dropped at the end.

#include <bench/support/benchsupport.h>
#include <bench/support/replay.h>
#include <bench/xmlimport/savefixture.h>

#include <tests/invoice/multicte/multictefixture.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/ui_driver.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

constexpr int kChaves = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
TF_Nota_Entrada_Novo *g_browse = nullptr;
/// The protocol of the next row not imported yet (each row is imported once).
int g_proxima = 1;
/// The rows made for the run.
constexpr int kLinhas = 200;

/// 44 digits: the 43 given and their check digit (modulo 11).
QString comDigito(const QString &base)
{
    int soma = 0;
    for (int i = 0; i < base.size(); ++i)
        soma += base.at(base.size() - 1 - i).digitValue() * (2 + i % 8);
    const int resto = soma % 11;
    return base + QString::number(resto <= 1 ? 0 : 11 - resto);
}

/// The key of the carrier's CT-e number n.
QString chaveCte(int n)
{
    const QString numero = QString::number(n).rightJustified(9, u'0');
    return comDigito(QStringLiteral("352403998887770001665700") + u'1' + numero + u'1' +
                     numero.right(8));
}

/// The key of the company's NF-e number n.
QString chaveNfe(int n)
{
    const QString numero = QString::number(n).rightJustified(9, u'0');
    return comDigito(QStringLiteral("352403112223330001815500") + u'1' + numero + u'1' +
                     numero.right(8));
}

/// The carrier's CT-e number n of 1500.00, freight by weight 1200.00 and toll 300.00, carrying
/// the company's 300 NF-e.
QString cte(int n)
{
    QString docs;
    for (int i = 1; i <= kChaves; ++i)
        docs += QStringLiteral("<infNFe><chave>%1</chave></infNFe>").arg(chaveNfe(i));
    const QString chave = chaveCte(n);
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00"><CTe xmlns="http://www.portalfiscal.inf.br/cte">
<infCte Id="CTe%1" versao="4.00"><ide><cUF>35</cUF><cCT>%2</cCT><CFOP>6353</CFOP>
<natOp>Prestação de serviço de transporte</natOp><mod>57</mod><serie>1</serie><nCT>%3</nCT>
<dhEmi>%4T08:00:00-03:00</dhEmi><tpCTe>0</tpCTe><UFIni>MT</UFIni><UFFim>SP</UFFim><toma3><toma>3</toma></toma3></ide>
<emit><CNPJ>99888777000166</CNPJ><xNome>Transportes Rápidos Ltda</xNome><enderEmit><UF>MT</UF></enderEmit></emit>
<rem><CNPJ>12345678000195</CNPJ><xNome>Frigorífico São João Ltda</xNome></rem>
<dest><CNPJ>11222333000181</CNPJ><xNome>Agropecuária Norva S/A</xNome></dest>
<vPrest><vTPrest>1500.00</vTPrest><vRec>1500.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>1200.00</vComp></Comp>
<Comp><xNome>PEDAGIO</xNome><vComp>300.00</vComp></Comp></vPrest>
<infCTeNorm><infCarga><vCarga>90000.00</vCarga></infCarga><infDoc>
%5</infDoc></infCTeNorm></infCte></CTe>
<protCTe versao="4.00"><infProt><chCTe>%1</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>
)")
        .arg(chave, QString::number(n).rightJustified(8, u'0'), QString::number(n),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), docs);
}

/// The batch's rows, protocols 1 to kLinhas, issued today; the company's 300 NF-e they carry.
void fazLinhas()
{
    tests::adminExec(
        QStringLiteral(
            "INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, chave_acesso, codigo_empresa, "
            "tipo_documento, especie, serie, numero_documento, data_emissao) VALUES %1")
            .arg([] {
                QStringList v;
                for (int i = 1; i <= kChaves; ++i)
                    v << QStringLiteral("(%1, '%2', 73, 'S', 'NFe', '1', %3, "
                                        "current_date - 3)")
                             .arg(79300 + i)
                             .arg(chaveNfe(i))
                             .arg(i);
                return v.join(u',');
            }()));
    for (int n = 1; n <= kLinhas; ++n)
        g_db->exec(QStringLiteral("INSERT INTO norva_ven.item_multicte (id_item_multicte, "
                                  "protocolo_integracao, cte_numero, cte_serie, cte_chave_acesso, "
                                  "cte_data_emissao, cte_situacao, cte_xml, cte_finalizado) "
                                  "VALUES (:n, :p, :n, '1', :chave, current_date, 'A', :xml, 0)"),
                   {{QStringLiteral("n"), n},
                    {QStringLiteral("p"), QString::number(n)},
                    {QStringLiteral("chave"), chaveCte(n)},
                    {QStringLiteral("xml"), cte(n)}});
    if (g_db->inTransaction())
        g_db->commit();
    tests::adminExec(QStringLiteral("ANALYZE"));
}

/// The tab's list as the user leaves it between rows: imported rows are finalised by the
/// integration, outside the module.
void atualizaLista()
{
    bench::exec(g_bare, "UPDATE norva_ven.item_multicte SET cte_finalizado = 1 WHERE "
                        "cte_finalizado = 0 AND EXISTS (SELECT 1 FROM norva_mat.nota_entrada n "
                        "WHERE n.chave_acesso_nfe = cte_chave_acesso)");
    ui::test::click(g_browse->btnLocaliza);
}

/// The clock of the run, and when the save's commit was seen on it: the browse's list closed for
/// the hand-over, right after the commit (-1: not yet).
QElapsedTimer g_relogio;
qint64 g_commit = -1;
/// When the header the hand-over opens was on screen, and when the click returned.
qint64 g_cabecalho = -1, g_fim = -1;

/// "Importar" clicked on the row of the next protocol; the header the hand-over opens left at
/// once. The clock's nanoseconds at the click.
qint64 importaProxima()
{
    using namespace ui::test;
    db::Query *lista = g_browse->Q_MultiCTE;
    const int protocolo = g_proxima++;
    if (!lista->locate(QStringLiteral("PROTOCOLO_INTEGRACAO"), QString::number(protocolo)))
        return -1;
    g_commit = -1;
    qint64 inicio = 0;
    duringModal(
        [&] {
            inicio = g_relogio.nsecsElapsed();
            click(g_browse->btnImportarMultiCTE);
            g_fim = g_relogio.nsecsElapsed();
        },
        {[] {
            g_cabecalho = g_relogio.nsecsElapsed();
            if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo)
                h->setModalResult(ui::ModalResult::Cancel);
        }});
    return inicio;
}

/// True when the row of protocol became an invoice and left no error.
bool importada(int protocolo)
{
    return g_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada n JOIN "
                                      "norva_ven.item_multicte m ON m.cte_chave_acesso = "
                                      "n.chave_acesso_nfe WHERE m.protocolo_integracao = :p AND "
                                      "coalesce(m.cte_log_erros, '') = '' AND n.situacao = 'F'"),
                       {{QStringLiteral("p"), QString::number(protocolo)}})
               .toInt() == 1;
}

/// What one row sent from the click to the save's commit, traced once from the layer.
std::optional<bench::Replay> g_replay;
/// The rows a replay writes again under the traced keys, deleted before it (as the schema owner:
/// the invoice's sequence goes back to the traced key); after it the sequence moves on again.
QString g_limpa;
const char *const kSequenciaAdiante =
    "SELECT setval('norva_mat.sq_nota_entrada', CAST((SELECT max(sequencial_nota_entrada) FROM "
    "norva_mat.nota_entrada) AS bigint))";

/// The replay of the next row, traced from the layer; false when the row was not imported.
bool tracaReplay()
{
    if (g_replay)
        return true;
    {
        atualizaLista();
        tests::StatementTrace trace(*g_db);
        const int protocolo = g_proxima;
        importaProxima();
        QList<tests::TracedStatement> ate = trace.run();
        if (!importada(protocolo)) {
            return false;
        }
        // the save's unit ends at the first commit after the invoice's insert
        qsizetype fim = -1;
        bool nota = false;
        for (qsizetype i = 0; i < ate.size() && fim < 0; ++i) {
            const QByteArray texto = ate.at(i).text.trimmed().toUpper();
            static const QByteArray insere = "INSERT INTO NORVA_MAT.NOTA_ENTRADA";
            nota = nota || (texto.startsWith(insere) && texto.size() > insere.size() &&
                            !std::isalnum(uchar(texto.at(insere.size()))) &&
                            texto.at(insere.size()) != '_');
            if (nota && texto == "COMMIT")
                fim = i;
        }
        if (fim < 0) {
            return false;
        }
        ate.resize(fim + 1);
        // What the replay writes again under the same keys goes first: the rows of the tables
        // the save inserted into, by the invoice's key, children before the invoice.
        QStringList tabelas;
        for (const tests::TracedStatement &t : ate) {
            const QByteArray texto = t.text.trimmed().toLower();
            if (!texto.startsWith("insert into "))
                continue;
            const QString tabela =
                QString::fromLatin1(texto.mid(12).split(' ').value(0).split('(').value(0))
                    .split(u'\n')
                    .value(0);
            if (!tabelas.contains(tabela))
                tabelas.prepend(tabela);
        }
        // the invoice's key comes from its sequence inside the insert, the later rows bind it
        const QString chaveNota = g_db->value(QStringLiteral("SELECT sequencial_nota_entrada FROM "
                                                             "norva_mat.nota_entrada WHERE "
                                                             "chave_acesso_nfe = :k"),
                                              {{QStringLiteral("k"), chaveCte(protocolo)}})
                                      .toString();
        QString apaga;
        for (const QString &tabela : tabelas)
            if (g_db->value(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE "
                                           "table_schema || '.' || table_name = :t AND "
                                           "column_name = 'sequencial_nota_entrada'"),
                            {{QStringLiteral("t"), tabela}})
                    .toInt() > 0)
                apaga += QStringLiteral("DELETE FROM %1 WHERE sequencial_nota_entrada = %2;")
                             .arg(tabela, chaveNota);
        apaga +=
            QStringLiteral("SELECT setval('norva_mat.sq_nota_entrada', %1, false);").arg(chaveNota);
        g_limpa = apaga;
        if (qEnvironmentVariableIsSet("NORVA_MULTICTE_LIST"))
            for (const tests::TracedStatement &t : ate)
                std::fprintf(stderr, "%d %s\n", t.roundTrip,
                             t.text.left(90).simplified().constData());
        g_replay.emplace(g_bare, ate);
    }
    return true;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Side by side: each pair one row of the layer, "Importar" to the save's commit, then the replay
// of what a row sends over that stretch, bare. Each repetition 20 pairs; their medians.
void BM_MultiCteRow(benchmark::State &state)
{
    if (!tracaReplay()) {
        state.SkipWithError("the traced row was not imported");
        return;
    }
    double camadaMs = 0, bareMs = 0;
    for (auto _ : state) {
        std::vector<double> camada, bare;
        for (int i = 0; i < 20; ++i) {
            atualizaLista();
            const int protocolo = g_proxima;
            const qint64 inicio = importaProxima();
            if (inicio < 0 || g_commit < 0 || !importada(protocolo)) {
                state.SkipWithError("the row was not imported");
                return;
            }
            camada.push_back(double(g_commit - inicio) / 1e6);
            tests::adminExec(g_limpa);
            const qint64 antes = g_relogio.nsecsElapsed();
            g_replay->run();
            bare.push_back(double(g_relogio.nsecsElapsed() - antes) / 1e6);
            tests::adminExec(QString::fromLatin1(kSequenciaAdiante));
        }
        camadaMs = mediana(camada);
        bareMs = mediana(bare);
        state.SetIterationTime(camadaMs / 1000);
    }
    state.counters["layer_ms"] = camadaMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = bareMs > 0 ? camadaMs / bareMs : 0;
    state.counters["statements"] = g_replay->statements();
    state.counters["keys"] = kChaves;
}
BENCHMARK(BM_MultiCteRow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

/// The CPU the layer's server process has used, in ms (its /proc stat; -1 when unread).
double cpuDoServidor()
{
    const int pid = PQbackendPID(g_db->handle());
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // after the command's closing parenthesis: state is field 3, utime 14 and stime 15
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    return double(campos.at(11).toLongLong() + campos.at(12).toLongLong()) * 1000.0 /
           double(sysconf(_SC_CLK_TCK));
}

void BM_MultiCteHundredRows(benchmark::State &state)
{
    constexpr int kCem = 100;
    double segundos = 0;
    qint64 aos10 = 0, aos100 = 0;
    // over the rows: click to commit, commit to the header on screen, header left to the end
    double ateCommit = 0, ateCabecalho = 0, depois = 0;
    double servidor = 0;
    for (auto _ : state) {
        atualizaLista();
        const double servidorAntes = cpuDoServidor();
        const qint64 inicio = g_relogio.nsecsElapsed();
        for (int i = 1; i <= kCem; ++i) {
            const int protocolo = g_proxima;
            const qint64 clique = importaProxima();
            if (clique < 0 || !importada(protocolo)) {
                state.SkipWithError("a row was not imported");
                return;
            }
            ateCommit += double(g_commit - clique) / 1e6 / kCem;
            ateCabecalho += double(g_cabecalho - g_commit) / 1e6 / kCem;
            depois += double(g_fim - g_cabecalho) / 1e6 / kCem;
            if (i == 10)
                aos10 = bench::residentBytes();
            else if (i == kCem)
                aos100 = bench::residentBytes();
        }
        segundos = double(g_relogio.nsecsElapsed() - inicio) / 1e9;
        servidor = (cpuDoServidor() - servidorAntes) / kCem;
        state.SetIterationTime(segundos);
    }
    state.counters["rows_per_s"] = kCem / segundos;
    state.counters["server_cpu_ms_per_row"] = servidor;
    state.counters["to_commit_ms"] = ateCommit;
    state.counters["commit_to_header_ms"] = ateCabecalho;
    state.counters["header_to_end_ms"] = depois;
    state.counters["rss_growth_10_to_100_mb"] = double(aos100 - aos10) / (1 << 20);
    state.counters["rss_at_10_mb"] = double(aos10) / (1 << 20);
    state.counters["rss_at_100_mb"] = double(aos100) / (1 << 20);
}
BENCHMARK(BM_MultiCteHundredRows)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment;
    TF_PesquisaGlobal5 *pesquisa = bench::openOnTheSaveFixture(g_db);
    tests::adminExec(multicte::lote());
    tests::adminExec(multicte::regrasDoFrete());
    g_bare = bench::bareSession();
    fazLinhas();

    g_browse = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    ui::test::showAndActivate(g_browse);
    g_browse->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 73);
    F_Nota_Entrada_Novo = g_browse;
    g_browse->pgPrincipal->setActivePage(g_browse->tsMultiCte);
    // the commit is seen where the hand-over first closes the browse's list
    db::Query *notas = g_browse->Q_Nota_Entrada;
    const auto marca = [] {
        if (g_commit < 0 && g_db->saveScopeDepth() == 0 && !g_db->inTransaction())
            g_commit = g_relogio.nsecsElapsed();
    };
    notas->beforeClose = [marca, antes = notas->beforeClose](db::Query &q) {
        marca();
        if (antes)
            antes(q);
    };
    notas->beforeOpen = [marca, antes = notas->beforeOpen](db::Query &q) {
        marca();
        if (antes)
            antes(q);
    };
    g_relogio.start();
    // two rows of warm-up: the layer's statements prepared, the forms' first creation done
    for (int i = 0; i < 2; ++i) {
        atualizaLista();
        importaProxima();
    }
    bench::runChosenBenchmarks(argc, argv);
    F_Nota_Entrada_Novo = nullptr;
    delete g_browse;
    F_PesquisaGlobal5 = nullptr;
    delete pesquisa;
    PQfinish(g_bare);
    g_db.reset();
    return 0;
}
