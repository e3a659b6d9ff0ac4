// The destined-document desk's list over 20,000 destined rows of the company (a fifth of them CT-e
// without a stored total, whose value the statement reads from their XML), 2,000 more already
// entered as invoices: the list opened with the tab's search values and its first screen painted
// with the row colours, against the same statement with the same bound values read by a bare libpq
// loop in the same process (sent as the layer sends it, and prepared once) and the server's own
// time of it; and the tab's whole search click (search, best fit, paint), as a figure.
// Run with --benchmark_enable_random_interleaving so that neither side always runs second. Run with
// the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template
// of its own, dropped at the end.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/headereditors.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

// No box is expected: one shown is a broken set-up, reported and ended.
class RefusingDialogs : public bench::AnsweringDialogs
{
public:
    RefusingDialogs() : AnsweringDialogs(ui::ModalResult::Ok) {}
    ui::ModalResult message(ui::MessageKind, const QString &text, ui::Buttons,
                            const QString &) override
    {
        qFatal("unexpected message: %s", qPrintable(text));
    }
};

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Destined rows 1..22,000 of company 1 in the last 60 days: every fifth a CT-e with no total and
// its XML stored; every eleventh already an invoice (so the list leaves it out); a manifest event
// for half of them; 2,000 issuers, each a supplier.
const char *kFill = R"SQL(
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1), (2, 'Frigorífico Dois', 'MT', 1);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario) VALUES (1, 'Compra', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf)
SELECT f, 'FORNECEDOR ' || f, lpad(CAST(f AS text), 14, '0'), 'MS' FROM generate_series(1, 2000) f;
INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, chave, dhemi, tipo_consulta, serie, nnf,
       situacao_nfe, valor_total, cnpj_emitente, nome_emitente, xml_download, cienciaoperacao_confirmada)
SELECT g, 1, '50261212345678000195' || CASE WHEN g % 5 = 0 THEN '57' ELSE '55' END || lpad(CAST(g AS text), 22, '0'),
       current_date - (g % 60) + interval '9 hours', CASE WHEN g % 5 = 0 THEN 'CTE' ELSE 'NFE' END, '1', g,
       CASE WHEN g % 50 = 0 THEN 'CANCELADA' ELSE 'AUTORIZADA' END,
       CASE WHEN g % 5 = 0 THEN NULL ELSE g * 1.5 END, lpad(CAST(1 + g % 2000 AS text), 14, '0'), NULL,
       CASE WHEN g % 3 = 0 THEN 'S' ELSE 'N' END, CASE WHEN g % 2 = 0 THEN 'S' ELSE 'N' END
  FROM generate_series(1, 22000) g;
SELECT setval('norva_fis.sq_mde_consultaretorno', 22000);
INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml)
SELECT id_mdeconsultaretorno, chave,
       '<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00"><CTe><infCte Id="CTe' || chave ||
       '" versao="4.00"><ide><cUF>50</cUF><nCT>' || nnf || '</nCT></ide><emit><CNPJ>' || cnpj_emitente ||
       '</CNPJ><xNome>TRANSPORTADORA</xNome></emit><vPrest><vTPrest>' || (nnf * 2.25) ||
       '</vTPrest><vRec>' || (nnf * 2.25) || '</vRec></vPrest></infCte></CTe><protCTe versao="4.00"><infProt><chCTe>' ||
       chave || '</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>'
  FROM norva_fis.mde_consultaretorno WHERE tipo_consulta = 'CTE';
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento)
SELECT chave, CASE WHEN id_mdeconsultaretorno % 4 = 0 THEN '1' ELSE '2' END, dhemi
  FROM norva_fis.mde_consultaretorno WHERE id_mdeconsultaretorno % 2 = 0;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, chave_acesso_nfe, data_emissao, data_entrada, valor_total)
SELECT id_mdeconsultaretorno, 1, nnf, '1', tipo_consulta, 1, 'A', 'M', 1, 1 + id_mdeconsultaretorno % 2000, chave,
       CAST(dhemi AS date), CAST(dhemi AS date), 10
  FROM norva_fis.mde_consultaretorno WHERE id_mdeconsultaretorno % 11 = 0;
SELECT setval('norva_mat.sq_nota_entrada', 22000);
ANALYZE;
)SQL";

// The browse on the destined tab, its list searched once as the tab's search runs it (company 1,
// today - 60 to today).
struct Desk
{
    std::unique_ptr<TF_Nota_Entrada_Novo> form;
    Desk() : form(ui::createForm<TF_Nota_Entrada_Novo>(nullptr))
    {
        form->resize(1400, 800);
        form->show();
        form->pgPrincipal->setActivePage(form->tsImportacaoXML);
        form->cxDataInicial->setDate(form->cxDataFinal->date().addDays(-60));
        form->btnLocalizaClick(form->btnLocaliza);
    }
    db::Query &list() const { return *form->Q_ImportaXML; }
    void open()
    {
        list().close();
        list().open();
        benchmark::DoNotOptimize(form->view_ImportacaoXml->grab());
    }
};

void BM_DeskListOpenAndPaint(benchmark::State &state)
{
    Desk d;
    d.open();
    for (auto _ : state)
        d.open();
    state.counters["rows"] = d.list().rowCount();
}
BENCHMARK(BM_DeskListOpenAndPaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The open alone, without the paint.
void BM_DeskListOpen(benchmark::State &state)
{
    Desk d;
    for (auto _ : state) {
        d.list().close();
        d.list().open();
    }
    state.counters["rows"] = d.list().rowCount();
}
BENCHMARK(BM_DeskListOpen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareDeskList(benchmark::State &state)
{
    Desk d;
    const bench::Statement b = bench::statementOf(d.list());
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCell(g_bare, b);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareDeskList)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The statement prepared once on the bare session, then run with its values, every cell read.
void BM_BareDeskListPrepared(benchmark::State &state)
{
    Desk d;
    const bench::Statement b = bench::statementOf(d.list());
    bench::prepare(g_bare, "bench_desk", b);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCellPrepared(g_bare, "bench_desk", b);
    bench::exec(g_bare, "DEALLOCATE bench_desk");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BareDeskListPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The server's planning and execution of that statement: the floor of any client.
void BM_ServerDeskList(benchmark::State &state)
{
    Desk d;
    const bench::Statement b = bench::statementOf(d.list());
    for (auto _ : state)
        state.SetIterationTime(bench::serverMilliseconds(g_bare, b) / 1000);
}
BENCHMARK(BM_ServerDeskList)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

// The tab's search as the user clicks it: the statement rebuilt, opened, every column fitted to
// its widest text over the 20,000 rows, the grid painted. A figure with no target.
void BM_DeskSearchClick(benchmark::State &state)
{
    Desk d;
    for (auto _ : state) {
        d.form->btnLocalizaClick(d.form->btnLocaliza);
        benchmark::DoNotOptimize(d.form->view_ImportacaoXml->grab());
    }
    state.counters["rows"] = d.list().rowCount();
}
BENCHMARK(BM_DeskSearchClick)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    ui::setDialogs(std::make_shared<RefusingDialogs>());
    // The browse opens its header through the factories the module registers at load.
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
