// The destined-document desk's import of an NF-e 4.00 of 300 items whose every mapping earlier
// imports learned (supplier 920 of company 73, category 31, as the save's tests set them up): the
// row ticked, "&Gerar Nota Entrada" clicked, the entry date typed, the category typed and left,
// "&Importar" clicked, up to the save's commit (read from libpq's trace of the session), then on to
// the header opened on the new invoice (its close and its opening) as a figure of its own. The time
// is the machine's part of that road: the typing itself is left out. A figure only; nothing is
// compared. Run with the libpq environment of a private server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>

#include <tests/xmlimport/save/savescreen.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/xmlimportfactories.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Sizes the generated XML and its totals, and is what the import screen's row count is checked
// against. aprendidos300() writes its own 300 into generate_series and prepara() its own
// valor_total of 3000 (300 x 10.00), so a change here has to be carried to both.
constexpr int kItens = 300;
// Ties together the three rows prepara() inserts, and finds the resulting invoice after the
// import.
const char *const kChave = "35260355666777000188550010000078901000078903";

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

/// 300 more materials of supplier 920, each learned under its code, kept in the warehouse.
QString aprendidos300()
{
    // Item i pairs with nfe300() by number: i = 1 makes material 3201 with supplier code 5001, and
    // the XML's first product is EP5001. Classification 77, warehouse 7301 and supplier 920 are
    // used but not created here, so main() runs this after the other scripts. The parameters table
    // is emptied first, which leaves company 73's row as its sole content.
    return QStringLiteral(R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
SELECT 3200 + i, 'INSUMO ' || i, 'KG', 77, 'D', 0, 7301 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT 3200 + i, 'KG', 1, 1 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado)
SELECT 3200 + i, 7301 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor, descricao, codigo_unidade_medida)
SELECT 94000 + i, 920, 3200 + i, CAST(5000 + i AS varchar), 'INSUMO ' || i, 'KG' FROM generate_series(1, 300) i;
TRUNCATE norva_nfe.parametros;
INSERT INTO norva_nfe.parametros (codigo_empresa, edoc_delimitador, identificacao_ambiente_nfe) VALUES (73, '|', 1);
)SQL");
}

/// The save's sample with 300 items of 10.00, each another learned material, and two instalments.
QString nfe300()
{
    // The sample supplies what stands before the first item and after the billing group; items,
    // totals, transport and instalments are generated. Both markers searched for below must be
    // present in it, as neither position is checked.
    QString x = enginetest::arquivo("nfe400-gravacao.xml");
    QString det;
    // %1 appears twice, so one arg(i) fills both the item number and the description. The tax
    // agrees with the base: 12% of 10.00 is 1.20.
    for (int i = 1; i <= kItens; ++i)
        det += QStringLiteral(
                   "<det nItem=\"%1\"><prod><cProd>EP%2</cProd><cEAN>SEM GTIN</cEAN><xProd>Insumo "
                   "%1</xProd><NCM>23040010</NCM><CFOP>5101</CFOP><uCom>KG</uCom><qCom>1.0000"
                   "</qCom><vUnCom>10.0000000000</vUnCom><vProd>10.00</vProd><uTrib>KG</uTrib>"
                   "<qTrib>1.0000</qTrib><vUnTrib>10.0000000000</vUnTrib><indTot>1</indTot></prod>"
                   "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00"
                   "</vBC><pICMS>12.00</pICMS><vICMS>1.20</vICMS></ICMS00></ICMS><PIS><PISNT><CST>"
                   "07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
                   "</imposto></det>\n")
                   .arg(i)
                   .arg(5000 + i);
    const qsizetype inicio = x.indexOf(QStringLiteral("<det "));
    // The 7 is the length of the closing tag, so the old tag goes with the cut and the new text
    // brings its own.
    const qsizetype fim = x.indexOf(QStringLiteral("</cobr>")) + 7;
    // For 300 items: total 3000.00, each instalment 1500.00, ICMS 360.00. QString::number writes a
    // decimal point whatever the default locale, which main() sets to Brazilian; the XML needs the
    // point.
    const QString total = QString::number(kItens * 10.0, 'f', 2);
    const QString metade = QString::number(kItens * 5.0, 'f', 2);
    // arg binds to the literal before the + joins it to det, so the item text is not scanned for
    // markers.
    x.replace(inicio, fim - inicio,
              det + QStringLiteral("<total><ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS><vProd>%1</vProd>"
                                   "<vFrete>0.00</vFrete><vDesc>0.00</vDesc><vIPI>0.00</vIPI>"
                                   "<vOutro>0.00</vOutro><vNF>%1</vNF></ICMSTot></total><transp>"
                                   "<modFrete>0</modFrete></transp><cobr><fat><nFat>7890</nFat>"
                                   "<vOrig>%1</vOrig><vLiq>%1</vLiq></fat><dup><nDup>001</nDup>"
                                   "<dVenc>2026-04-09</dVenc><vDup>%3</vDup></dup><dup><nDup>002"
                                   "</nDup><dVenc>2026-05-09</dVenc><vDup>%3</vDup></dup></cobr>")
                        .arg(total, QString::number(kItens * 1.2, 'f', 2), metade));
    return x;
}

/// The wall clock (ms since the epoch) of the first COMMIT a libpq trace holds; -1 when none.
qint64 primeiroCommit(const QByteArray &trace)
{
    // A trace line starts with a local timestamp in microseconds, then tab-separated fields; F
    // marks a message sent by the client. The first 23 characters cut the time to milliseconds.
    // The first match is the one wanted, since work after the save may commit again.
    for (const QByteArray &linha : trace.split('\n'))
        if (linha.contains("\tF\t") && linha.contains("Query") && linha.contains("\"COMMIT\""))
            return QDateTime::fromString(QString::fromLatin1(linha.left(23)),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                .toMSecsSinceEpoch();
    return -1;
}

/// The document not entered yet and waiting on the desk.
void prepara()
{
    // Run before each import, because the previous one leaves an invoice and payables behind. One
    // destined row remains, so the benchmark can tick row 0 without searching. Both values go in
    // through a single arg call, so a percent sign in the XML cannot be taken for a marker; %2 has
    // no quotes around it because quoteLiteral adds them.
    tests::adminExec(
        QStringLiteral(
            "TRUNCATE norva_mat.nota_entrada CASCADE; TRUNCATE "
            "norva_mat.objeto_custo_item_entrada, "
            "norva_fis.mde_consultaretorno, norva_fis.mde_xmlnfe, norva_nfe.historico_manifesto; "
            "DELETE FROM norva_fin.titulo_pagar WHERE codigo_fornecedor = 920; "
            "INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, "
            "chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe, valor_total, cnpj_emitente, "
            "nome_emitente, cienciaoperacao_confirmada, xml_download, xml_exportado, "
            "arquivo_xml_invalido) VALUES (1, 73, '%1', current_date, 'NFE', '1', 7890, "
            "'AUTORIZADA', 3000, '55666777000188', 'CEREALISTA', 'S', 'S', 'S', 'N'); "
            "INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento) VALUES ('%1', '2'); "
            "INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml) VALUES "
            "(1, '%1', %2)")
            .arg(QLatin1String(kChave), db::Database::quoteLiteral(nfe300())));
}

// Drives the real forms and adds up three separately measured stretches as manual time. Anything
// outside them, such as prepara(), the search and the typing, does not count.
void BM_DeskImport300(benchmark::State &state)
{
    using namespace ui::test;
    TF_Nota_Entrada_Novo *b = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    showAndActivate(b);
    // Company 73 owns the row prepara() inserts, so it is selected before the search.
    b->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 73);
    F_Nota_Entrada_Novo = b;
    double mostrar = 0, mapear = 0, gravar = 0, depois = 0;
    int itens = 0;
    for (auto _ : state) {
        prepara();
        b->pgPrincipal->setActivePage(b->tsImportacaoXML);
        click(b->btnLocaliza);
        QTableView *t = b->view_ImportacaoXml->tableView();
        const int check = b->view_ImportacaoXml->columnByField(QStringLiteral("check"))->index();
        // The click has to land on the check box's indicator, not just in the cell. With a margin
        // of 2 and an indicator 13 wide, x is left + 2 + 1 + 6.
        const QRect r = t->visualRect(t->model()->index(0, check));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                                     1 + t->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2,
                                 r.center().y()));
        QElapsedTimer relogio;
        // ateCommit starts at -1 so that a save which never reached its commit is told apart from
        // a fast one.
        double t0 = 0, t1 = 0, t2 = 0, t3 = 0, ateCommit = -1;
        qint64 parede = 0;
        // open_memstream allocates this buffer and updates it and its size; it is released with
        // free, not delete.
        char *buffer = nullptr;
        size_t tamanho = 0;
        FILE *arquivo = nullptr;
        // The click does not return until the modal forms it opens have ended, so the steps run
        // inside it: the first on the import form, the second once the header is up.
        duringModal(
            [&] {
                relogio.start();
                click(b->b_importa_nota);
            },
            {[&] {
                 t0 = double(relogio.nsecsElapsed()) / 1e6;
                 auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                     QApplication::activeModalWidget());
                 if (!u)
                     return;
                 typeDate(u->edt_Data, QDate::currentDate());
                 retype(u->edt_CategoriaEntrada, QStringLiteral("31"));
                 // Read after the typing, so that t1 holds just what leaving the category field
                 // sets off: 900 ms before the Tab and 1250 after give 350.
                 const qint64 antes = relogio.nsecsElapsed();
                 pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
                 t1 = double(relogio.nsecsElapsed() - antes) / 1e6;
                 itens = u->RxMemoryData->rowCount();
                 // The same instant on two clocks: t2 for the stretch up to the header, parede to
                 // compare with the trace's wall-clock stamps. Both come before the trace opens
                 // and the save is clicked.
                 t2 = double(relogio.nsecsElapsed()) / 1e6;
                 parede = QDateTime::currentMSecsSinceEpoch();
                 arquivo = open_memstream(&buffer, &tamanho);
                 PQtrace(g_db->handle(), arquivo);
                 click(u->B_Grava);
             },
             [&] {
                 // Taken first, so that closing and parsing the trace are not charged to the
                 // header.
                 t3 = double(relogio.nsecsElapsed()) / 1e6;
                 PQuntrace(g_db->handle());
                 // The buffer and its size are final only after the stream is closed, and tracing
                 // must have stopped before that.
                 std::fclose(arquivo);
                 arquivo = nullptr;
                 // QByteArray copies the bytes, so the buffer can be freed right after.
                 const qint64 commit = primeiroCommit(QByteArray(buffer, qsizetype(tamanho)));
                 std::free(buffer);
                 buffer = nullptr;
                 ateCommit = commit < 0 ? -1 : double(commit - parede);
                 // Ends the header's modal loop, which lets the click that began the import
                 // return.
                 if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo)
                     h->setModalResult(ui::ModalResult::Cancel);
             }});
        const int gravados =
            g_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                       "chave_acesso_nfe = :chave"),
                        {{QStringLiteral("chave"), QString::fromLatin1(kChave)}})
                .toInt();
        // One invoice under the key, all items on the screen and a commit in the trace are
        // required; otherwise no time is reported.
        if (gravados != 1 || itens != kItens || ateCommit < 0) {
            state.SkipWithError("the document was not imported");
            break;
        }
        mostrar = t0;
        mapear = t1;
        gravar = ateCommit;
        // With t2 = 1000, t3 = 5000 and a commit 2400 ms after the save click, 1600 ms remain for
        // the close and the header's opening. This share stays out of the iteration time.
        depois = t3 - t2 - ateCommit;
        // The library takes manual time in seconds.
        state.SetIterationTime((mostrar + mapear + gravar) / 1000);
    }
    state.counters["show_ms"] = mostrar;
    state.counters["category_ms"] = mapear;
    state.counters["save_to_commit_ms"] = gravar;
    state.counters["commit_to_header_ms"] = depois;
    state.counters["items"] = itens;
    // The global is cleared before the form goes, so it never points at a deleted one.
    F_Nota_Entrada_Novo = nullptr;
    delete b;
}
// Each repetition calls the function anew with a fresh form, and its single iteration makes the
// counters that run's own figures.
BENCHMARK(BM_DeskImport300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment;
    // The factories are registered before any form that may open these editors is created.
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    xmlimport::registerImportForms();
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Ok));
    g_db = tests::openDatabase();
    TF_PesquisaGlobal5 *pesquisa = ui::createForm<TF_PesquisaGlobal5>(nullptr);
    F_PesquisaGlobal5 = pesquisa;
    browsetest::loadFixture();
    // Order matters: the 300 extra materials come last, on top of what the earlier scripts set up.
    tests::adminExec(enginetest::arquivo("aprendidos.sql"));
    tests::adminExec(savetest::kGravacao());
    tests::adminExec(aprendidos300());
    g_bare = bench::bareSession();
    // The result is held so that the search form can be deleted while the application object still
    // exists.
    const int rc = bench::runBenchmarks(argc, argv, g_bare, g_db);
    F_PesquisaGlobal5 = nullptr;
    delete pesquisa;
    return rc;
}
