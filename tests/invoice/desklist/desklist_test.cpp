// The destined list of the desk as the user sees and drives it: the row colours over the legend,
// the ticks and the kind guard, the three selection commands, the "MDe" column's history on both
// tabs, and the spreadsheet export.
#include <tests/invoice/browse/fixture.h>

#include <invoice/browse/U_HistoricoManifesto.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_richeditlog.h>
#include <tests/support/ui_screentest.h>
#include <tests/support/xlsx.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Destined rows of company 1 emitted on 2025-06-02, one per case of the legend; the history
// gives each its latest event. Keys end with the row's number.
constexpr const char *kDestinados = R"SQL(
DELETE FROM norva_fis.mde_consultaretorno;
DELETE FROM norva_fis.mde_xmlnfe;
INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, chave, dhemi, tipo_consulta, serie, nnf,
       situacao_nfe, valor_total, cnpj_emitente, nome_emitente, xml_download, cienciaoperacao_confirmada)
SELECT d.n, 1, '5025061234567800019555001000000' || d.n || '1000000' || d.n, TIMESTAMP '2025-06-02 10:30:00', d.tipo, '1', d.n,
       d.situacao, d.n + 0.5, '12345678000195', NULL, d.xml, d.ciencia
  FROM (VALUES
    (101, 'NFE', 'AUTORIZADA', 'N', 'N'),
    (102, 'NFE', 'AUTORIZADA', 'N', 'S'),
    (103, 'NFE', 'AUTORIZADA', 'N', 'S'),
    (104, 'NFE', 'AUTORIZADA', 'N', 'S'),
    (105, 'NFE', 'AUTORIZADA', 'N', 'S'),
    (106, 'NFE', 'AUTORIZADA', 'N', 'S'),
    (107, 'NFE', 'AUTORIZADA', 'N', 'S'),
    (108, 'NFE', 'AUTORIZADA', 'S', 'S'),
    (109, 'NFE', 'AUTORIZADA', 'S', 'S'),
    (110, 'NFE', 'AUTORIZADA', 'N', 'N'),
    (111, 'NFE', 'CANCELADA', 'N', 'S'),
    (112, 'CTE', 'Autorizada', 'N', 'N'),
    (113, 'CTE', 'AUTORIZADA', 'N', 'S'),
    (114, 'CTE', 'DENEGADA', 'N', 'N')
  ) AS d(n, tipo, situacao, xml, ciencia);
INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento, usuario)
SELECT m.chave, h.evento, TIMESTAMP '2025-06-03 08:00:00' + h.ordem * interval '1 hour', 'FISCAL'
  FROM (VALUES (102, '2', 1), (103, 'CC', 1), (104, '2', 1), (104, '1', 2), (105, 'CO', 1), (106, '3', 1),
               (107, 'OR', 1), (108, '2', 1), (109, '1', 1), (110, '2', 1), (111, '2', 1)) AS h(n, evento, ordem)
  JOIN norva_fis.mde_consultaretorno m ON m.id_mdeconsultaretorno = h.n
 ORDER BY h.n, h.ordem;
)SQL";

// QColor's channels are packed the way a VCL colour number holds them, red in the low byte, then
// green, then blue, because ui::vclColorName takes that number. Pure blue (0, 0, 255) becomes 255
// << 16 = 16711680. QColor::rgb() would put red and blue the other way round and give the wrong
// names. The alpha channel is dropped.
QString vclName(const QColor &c)
{
    return ui::vclColorName(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Each test gets a fresh database state and drives a real browse form through mouse clicks and
// typed dates. The helpers translate between a document number, its row in the query and its cell
// on the grid, so a test can speak of "row 104" whatever the sort order.
class DeskList : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        browsetest::loadFixture();
        // This runs after the shared fixture, because it empties the table of destined rows before
        // filling it: the rows 101 to 114 are then the whole list, whatever the fixture had put
        // there. The manifest history is added to and not emptied, so fixture events stay beside
        // these.
        tests::adminExec(QString::fromUtf8(kDestinados));
        m_db = tests::openDatabase(); // the forms' "Data_Base"
    }
    void TearDown() override
    {
        // The form goes before the connection its queries use. Deleting a null pointer does
        // nothing, so a test that fails before creating its form is torn down the same way.
        delete m_form;
        m_db.reset();
        ScreenTest::TearDown();
    }
    // The browse on the destined tab, listing the rows of 2025-06-02.
    TF_Nota_Entrada_Novo *openDesk()
    {
        // The form is created without a parent, so nothing but TearDown deletes it. It is stored
        // in m_form before anything else happens, because table(), columnOf() and rowOf() all read
        // that member.
        m_form = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
        showAndActivate(m_form);
        m_form->pgPrincipal->setActivePage(m_form->tsImportacaoXML);
        // The tab's change handler is called directly, so the tab's preparation does not depend on
        // whether setActivePage raises a change event by itself.
        m_form->pgPrincipalChange();
        // Just the start of the period is typed, one day before the rows' emission date; the end
        // stays as the form filled it.
        typeDate(m_form->cxDataInicial, QDate(2025, 6, 1));
        click(m_form->btnLocaliza);
        // Fourteen is the number of rows in kDestinados, 101 to 114. It is an EXPECT because a
        // gtest ASSERT cannot be used in a function that returns a value, so after a mismatch the
        // test goes on with the form it got.
        EXPECT_EQ(m_form->Q_ImportaXML->rowCount(), 14);
        return m_form;
    }
    QTableView *table() const { return m_form->view_ImportacaoXml->tableView(); }
    // The result serves both as the grid's column index and as the column of the table's model.
    // The field must exist on this grid, as the column found is used without a check.
    int columnOf(const char *field) const
    {
        return m_form->view_ImportacaoXml->columnByField(QLatin1String(field))->index();
    }
    // The grid row showing the document of that number.
    int rowOf(int nnf) const
    {
        // The number returned is the row in the query, which the callers also use as the record
        // index of the grid and the row of its model. It is not the position on the screen;
        // ticks() shows how the two are told apart.
        db::Query &q = *m_form->Q_ImportaXML;
        for (int r = 0; r < q.rowCount(); ++r)
            if (q.valueAt(r, q.fieldByName(QStringLiteral("NNF")).index()).toInt() == nnf)
                return r;
        // A missing document fails the test without stopping it, and the -1 then travels on into
        // the caller's click or comparison. When several failures appear together, this one is the
        // cause.
        ADD_FAILURE() << "no row " << nnf;
        return -1;
    }
    // A click on the row's check box (drawn at the cell's left).
    void clickCheck(int nnf) { clickCheckBox(table(), rowOf(nnf), columnOf("check")); }
    // Each row's number and the text its check shows.
    QString ticks() const
    {
        // The text follows the order on the screen: position p is first turned into record index
        // r, and the cells are read by r. A ticked 114 above an unticked 113 gives "114:1 113:0",
        // so a comparison checks the sort order along with the ticks.
        QStringList s;
        ui::GridBandedTableView *v = m_form->view_ImportacaoXml;
        for (int p = 0; p < v->displayedRecordCount(); ++p) {
            const int r = v->displayedRecordIndex(p);
            s << v->displayedText(r, columnOf("NNF")) + QLatin1Char(':') +
                     v->displayedText(r, columnOf("check"));
        }
        return s.join(QLatin1Char(' '));
    }
    QString logLines() const { return coloredLog(*m_form->redtResultado).join(QLatin1Char('\n')); }
    // Clicks the button of a button editor in the cell (the row focused first).
    static void clickCellButton(QTableView *t, int row, int column)
    {
        // The first click focuses the row, and the cell's rectangle is taken afterwards, so that
        // it is still right if focusing made the grid scroll.
        clickCell(t, row, column);
        const QRect r = t->visualRect(t->model()->index(row, column));
        // The button is expected at the cell's right end, so the click lands 5 pixels inside it: a
        // cell 80 wide starting at x = 100 has right() = 179 and is clicked at 174. On a cell
        // without a button this is just another click on the cell, which the tests use to show
        // that no history opens.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
    }

    // It must live as long as the form, hence a member and not a local of SetUp.
    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada_Novo *m_form = nullptr;
};

// Every row's colour and style, the legend's captions and colours, the selected row: one
// rendering compared with its reference.
TEST_F(DeskList, RowColoursFollowTheLegendAndStrikeOutWhatIsNotAuthorised)
{
    TF_Nota_Entrada_Novo *f = openDesk();
    // The tester listens to the model until the test ends and, in Fatal mode, aborts the run at
    // the first broken rule of the item model, such as a wrong index or parent.
    QAbstractItemModelTester tester(f->view_ImportacaoXml->dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList out;
    for (ui::Label *l :
         {f->lbLegendaPendente, f->lbLegendaManifestado, f->lbLegendaManifestadoConfirmado,
          f->lbLegendaManifestadoOperacaoNaoRealizada, f->lbLegendaXmlBaixado})
        out << QStringLiteral("legenda %1 \"%2\" %3")
                   .arg(l->objectName(), l->caption(), ui::vclColorName(l->fontColor()));
    // One row is selected before the rendering, so that the reference also holds the selected
    // background. Moving this click to another row changes the reference file's content.
    clickCell(table(), rowOf(108), columnOf("NNF"));
    ui::GridBandedTableView *v = f->view_ImportacaoXml;
    for (int p = 0; p < v->displayedRecordCount(); ++p) {
        const int r = v->displayedRecordIndex(p);
        auto text = [&](const char *field) {
            return v->displayedValue(r, QLatin1String(field)).toString();
        };
        // The key's cell stands for the whole row; the loop over the columns below reports any
        // shown cell that departs from it.
        const ui::GridCellStyle s = v->cellStyle(r, columnOf("CHAVE"));
        // All eight values go into one arg() call, which replaces the markers in a single pass.
        // With chained calls, a "%" followed by a digit inside a value would be taken for a marker
        // by the next call.
        QString line =
            QStringLiteral("%1 %2 %3 MDe=%4 evento=%5 XML=%6 ciencia=%7 -> %8")
                .arg(text("NNF"), text("ESPECIE"), text("SITUACAO"), text("MDe"), text("EVENTO"),
                     text("XML"), text("CIENCIAOPERACAO_CONFIRMADA"), vclName(s.textColor));
        if (s.strikeOut)
            line += QStringLiteral(" riscada");
        if (s.bold)
            line += QStringLiteral(" negrito");
        if (s.selected)
            line += QStringLiteral(" selecionada, fundo ") + vclName(s.background);
        // Every shown cell of a row is drawn alike.
        for (ui::GridColumn *c : v->columns()) {
            if (!c->isVisible())
                continue;
            // Text colour, strike-out and background are compared, but bold is not. A difference
            // is written into the row's line, so it shows up as a mismatch with the reference that
            // names the column.
            const ui::GridCellStyle o = v->cellStyle(r, c->index());
            if (o.textColor != s.textColor || o.strikeOut != s.strikeOut ||
                o.background != s.background)
                line += QStringLiteral(" [") + c->fieldName() + QStringLiteral(" differs]");
        }
        out << line;
    }
    // The reference is compared as one text, so a change to a caption, a colour or the row order
    // fails here together with the rest.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/desklist"), QStringLiteral("cores"),
                                     out.join(QLatin1Char('\n')) + QLatin1Char('\n')));
}

// A tick of the other kind is undone with the red line; ticks of one kind stay.
TEST_F(DeskList, TickingAnotherKindIsUndoneWithTheRedLine)
{
    TF_Nota_Entrada_Novo *f = openDesk();
    clickCheck(101);
    clickCheck(102);
    clickCheck(112); // a CT-e while NF-e are ticked
    // The log holds exactly one line, so the two NF-e ticks before it wrote nothing.
    EXPECT_EQ(logLines(),
              QStringLiteral("red: Não é permitido selecionar NF-e e CTe simultaneamente!"));
    EXPECT_EQ(f->Q_ImportaXML->fieldByName(QStringLiteral("NNF")).asString(), QStringLiteral("112"))
        << "the row stays current";
    clickCheck(101);
    clickCheck(102); // no NF-e left: CT-e may be ticked
    // This click also proves that the earlier refusal cleared the check of 112. Had it stayed
    // ticked, the click would untick it and 112 would be missing from the list below.
    clickCheck(112);
    clickCheck(113);
    clickCheck(105); // an NF-e while CT-e are ticked
    QStringList marcadas;
    for (const auto &l : f->linhasMarcadas())
        marcadas << l.documento + QLatin1Char(' ') + l.especie;
    // The ticked rows come in the list's order, 113 before 112, and not in the order they were
    // clicked. The refused 105 is absent.
    EXPECT_EQ(marcadas.join(QLatin1Char('|')), QStringLiteral("113 CTE|112 CTE"));
    // One line for 112 and one for 105: the accepted ticks in between neither add a line nor clear
    // the log.
    EXPECT_EQ(f->redtResultado->coloredLines().size(), 2);
    EXPECT_TRUE(dialogs().shown().empty()) << "the refusal is silent";
}

// The three commands over every row, the current row kept and the grid refreshed once.
TEST_F(DeskList, SelectionCommandsMarkEveryRowAndKeepTheCurrentOne)
{
    TF_Nota_Entrada_Novo *f = openDesk();
    // Two ticks are set first so that the inversion has both states to turn, and then another row,
    // 105, is made current: a command that walks the rows and stays on the last one is caught.
    clickCheck(113);
    clickCheck(114);
    clickCell(table(), rowOf(105), columnOf("NNF"));
    QSignalSpy changed(f->view_ImportacaoXml->dataModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(f->view_ImportacaoXml->dataModel(), &QAbstractItemModel::modelReset);
    struct Step
    {
        const char *name;
        // The button is kept as a pointer to member, so the table names it without needing a form;
        // f->*(s.button) picks it from the open one.
        ui::SpeedButton *TF_Nota_Entrada_Novo::*button;
        const char *expected;
    } steps[] = {
        {"invert", &TF_Nota_Entrada_Novo::b_InverterSelecao,
         "114:0 113:0 112:1 111:1 110:1 109:1 108:1 107:1 106:1 105:1 104:1 103:1 102:1 101:1"},
        {"clear", &TF_Nota_Entrada_Novo::b_DesmarcarTodos,
         "114:0 113:0 112:0 111:0 110:0 109:0 108:0 107:0 106:0 105:0 104:0 103:0 102:0 101:0"},
        {"select", &TF_Nota_Entrada_Novo::b_SelecionarTodos,
         "114:1 113:1 112:1 111:1 110:1 109:1 108:1 107:1 106:1 105:1 104:1 103:1 102:1 101:1"},
        {"invert again", &TF_Nota_Entrada_Novo::b_InverterSelecao,
         "114:0 113:0 112:0 111:0 110:0 109:0 108:0 107:0 106:0 105:0 104:0 103:0 102:0 101:0"},
    };
    // The steps build on each other and cannot be reordered: each expected text follows from the
    // ticks the step before left. The last inversion starts from all rows ticked and so ends with
    // none.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Both spies are emptied so that the counts belong to this step's click alone.
        changed.clear();
        reset.clear();
        click(f->*(s.button));
        EXPECT_EQ(ticks(), QLatin1String(s.expected));
        EXPECT_EQ(f->Q_ImportaXML->fieldByName(QStringLiteral("NNF")).asString(),
                  QStringLiteral("105"));
        // The query's current row and the grid's focused row are checked separately, since either
        // could move without the other.
        EXPECT_EQ(f->view_ImportacaoXml->focusedRecordIndex(), rowOf(105));
        // Fourteen rows change in one command, so a notification per row would count 14 or more.
        // Up to two leaves room for one refresh and one further notification.
        EXPECT_LE(changed.count() + reset.count(), 2) << "held while the rows change";
    }
    // Inverting and selecting leave CT-e 112 ticked beside NF-e rows, a mix that a click on the
    // check box refuses.
    EXPECT_TRUE(f->redtResultado->coloredLines().isEmpty()) << "the commands check no kinds";
}

// The emitter's tax id as the user reads it: a CNPJ and a CPF with their masks, a text that is
// neither as it is stored.
TEST_F(DeskList, TheEmittersTaxIdShowsItsMask)
{
    // The data is changed before the form is opened, because the list is read when the search
    // runs. Row 101 keeps the 14 digits of kDestinados, row 112 gets 11 digits and row 113 a text
    // with letters, one for each case.
    tests::adminExec(
        QStringLiteral("UPDATE norva_fis.mde_consultaretorno SET cnpj_emitente = '12345678909' "
                       "WHERE id_mdeconsultaretorno = 112;"
                       "UPDATE norva_fis.mde_consultaretorno SET cnpj_emitente = 'EX-4471' "
                       "WHERE id_mdeconsultaretorno = 113;"));
    TF_Nota_Entrada_Novo *f = openDesk();
    auto shown = [&](int nnf) {
        return f->view_ImportacaoXml->displayedText(rowOf(nnf), columnOf("CNPJ"));
    };
    EXPECT_EQ(shown(101), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(shown(112), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(shown(113), QStringLiteral("EX-4471"));
}

// The "MDe" column's hint, and its history button where a manifest exists: the destined tab
// shows the key's history without "&Sincronizar".
TEST_F(DeskList, DestinedHistoryButtonShowsTheKeysEvents)
{
    // Just the events '1' get a reason and a reply. Key 104 has event '2' at 09:00 and event '1'
    // at 10:00, so the form must show the reply of the newer one, while the older row's reason
    // stays empty.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_nfe.historico_manifesto SET justificativa = 'Mercadoria nao recebida', "
        "webservice_retorno = 'AUTORIZADA|135|Evento registrado' WHERE evento = '1'"));
    TF_Nota_Entrada_Novo *f = openDesk();
    const int mde = columnOf("MDEDESCRICAO");
    EXPECT_EQ(table()->model()->index(rowOf(101), mde).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Clique aqui para visualizar os Detalhes da Manifestação"));

    // No manifest ("Não"): no button.
    clickCellButton(table(), rowOf(101), mde);
    // The global pointer tells whether the history form exists; it is null until one is opened.
    EXPECT_EQ(F_HistoricoManifesto, nullptr);

    QStringList seen;
    // The click does not return while the modal form is open, so the checks run in the second
    // function, which must close the form for the click to end.
    duringModal(
        [&] { clickCellButton(table(), rowOf(104), mde); }, {[&] {
            TF_HistoricoManifesto *h = F_HistoricoManifesto;
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->parent(), f);
            EXPECT_EQ(h->caption(), QStringLiteral("Histórico de Manifestação do Destinatário"));
            EXPECT_FALSE(h->B_Grava->isVisible());
            ui::GridTableView *v = h->view_Historico;
            for (int r = 0; r < v->displayedRecordCount(); ++r) {
                QStringList cells;
                for (ui::GridColumn *c : v->columns())
                    cells << c->caption() + QLatin1Char('=') + v->displayedText(r, c->index());
                seen << cells.join(QLatin1Char('|'));
            }
            EXPECT_EQ(h->lbRetorno->caption(), QStringLiteral("   Retorno Web Service"));
            EXPECT_EQ(h->mmRetorno->font().family(), QStringLiteral("Courier New"));
            EXPECT_EQ(h->mmRetorno->text(), QStringLiteral("AUTORIZADA|135|Evento registrado"))
                << "the newest event's reply";
            click(h->B_Sair);
        }});
    // The newest event comes first. The times follow from kDestinados: 08:00 plus one hour per
    // order number, so order 2 gives 10:00 and order 1 gives 09:00.
    EXPECT_EQ(
        seen.join(QLatin1Char('\n')),
        QStringLiteral("Chave=50250612345678000195550010000001041000000104|Evento=Confirmação da "
                       "Operação|Data Evento=03/06/2025 "
                       "10:00:00|Usuário=FISCAL|Justificativa=Mercadoria nao recebida\n"
                       "Chave=50250612345678000195550010000001041000000104|Evento=Ciência da "
                       "Operação|Data Evento=03/06/2025 09:00:00|Usuário=FISCAL|Justificativa="));
    EXPECT_EQ(F_HistoricoManifesto, nullptr) << "freed and its global cleared";
}

// The invoice tab's "MDe" column: the button on imported or confirmed documents; the history
// with "&Sincronizar", which reads the key's history again.
TEST_F(DeskList, InvoiceHistoryButtonAndSincronizarReadsTheKeyAgain)
{
    // Events without a date get one that grows with their id, so that "newest first" has a fixed
    // order: id 3 becomes 08:03. Ids below 1440 stay before 2025-06-04 08:00, the date of the
    // event inserted later in this test.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_nfe.historico_manifesto SET data_evento = TIMESTAMP '2025-06-03 08:00:00' + "
        "CAST(id_historico_manifesto AS integer) * interval '1 minute', usuario = 'FISCAL' "
        "WHERE data_evento IS NULL"));
    // openDesk() is not used here: the form is left on the tab it opens with, where the invoices
    // are listed without a search.
    m_form = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    showAndActivate(m_form);
    ui::GridBandedTableView *v = m_form->view_NotasEntrada;
    QTableView *t = v->tableView();
    db::Query &q = *m_form->Q_Nota_Entrada;
    // Invoices are found by their sequence number, because rowOf() searches the other tab's query.
    auto rowOfDocument = [&](int key) {
        for (int r = 0; r < q.rowCount(); ++r)
            if (q.valueAt(r, q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).index())
                    .toInt() == key)
                return r;
        return -1;
    };
    const int evento = v->columnByField(QStringLiteral("ULTIMO_EVENTO"))->index();
    clickCellButton(t, rowOfDocument(2), evento); // no manifest, not imported
    EXPECT_EQ(F_HistoricoManifesto, nullptr);

    const QString chave =
        q.valueAt(rowOfDocument(1), q.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).index())
            .toString();
    QStringList seen;
    auto events = [&](TF_HistoricoManifesto *h) {
        QStringList e;
        // Column 1 is the event's description, the second column after the key.
        for (int r = 0; r < h->view_Historico->displayedRecordCount(); ++r)
            e << h->view_Historico->displayedText(r, 1);
        return e.join(QLatin1Char(','));
    };
    duringModal(
        [&] { clickCellButton(t, rowOfDocument(1), evento); }, {[&] {
            TF_HistoricoManifesto *h = F_HistoricoManifesto;
            ASSERT_NE(h, nullptr);
            EXPECT_TRUE(h->B_Grava->isVisible());
            EXPECT_EQ(h->B_Grava->caption(), QStringLiteral("&Sincronizar"));
            EXPECT_EQ(h->B_Grava->hint(),
                      QStringLiteral("Envia Ciencia da Operação para verificar situação da nota"));
            // The query's current row is the clicked one, since clickCellButton focuses the row
            // before pressing the button. The form must have been handed that row's kind.
            EXPECT_EQ(h->sEspecie, q.fieldByName(QStringLiteral("ESPECIE")).asString());
            EXPECT_EQ(h->empresa, QStringLiteral("1"));
            seen << events(h);
            // The event is written while the form is already open, so it can appear in the second
            // reading just if "&Sincronizar" fetches the history again.
            tests::adminExec(
                QStringLiteral("INSERT INTO norva_nfe.historico_manifesto (chave_acesso, "
                               "evento, data_evento) VALUES ('%1', '4', TIMESTAMP "
                               "'2025-06-04 08:00:00')")
                    .arg(chave));
            click(h->B_Grava);
            EXPECT_EQ(h->chave, chave);
            seen << events(h);
            click(h->B_Sair);
        }});
    // The first line is the history as opened, the second the one after the click, with the new
    // event '4' on top because it has the latest date.
    EXPECT_EQ(seen.join(QLatin1Char('\n')),
              QStringLiteral("Confirmação da Operação,Ciência da Operação\n"
                             "Operação não Realizada,Confirmação da Operação,Ciência da Operação"));
    EXPECT_EQ(F_HistoricoManifesto, nullptr);
}

// The export writes what the grid shows; an empty list exports nothing.
TEST_F(DeskList, ExportWritesTheGridsSheet)
{
    TF_Nota_Entrada_Novo *f = openDesk();
    // A ticked row is included so that the sheet shows how a tick is exported.
    clickCheck(101);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("destinadas.xlsx"));
    // Both answers are set before the click, because the file dialog and the closing message come
    // up while the click is still being handled.
    dialogs().expectSaveFile(file);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Exportação do grid concluída."));
    click(f->btnExportaExcel);
    // The cells read back from the file are compared, and not its bytes.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/desklist"),
                                     QStringLiteral("exportacao"), tests::xlsxCells(file)));

    // Both ends of the period are typed this time: with the end left as it was, the rows of
    // 2025-06-02 would still be found.
    typeDate(f->cxDataInicial, QDate(2025, 5, 1));
    typeDate(f->cxDataFinal, QDate(2025, 5, 2));
    click(f->btnLocaliza);
    // An ASSERT, because the click after it makes sense just on an empty list; with rows left it
    // would start a real export.
    ASSERT_TRUE(f->Q_ImportaXML->isEmpty());
    click(f->btnExportaExcel); // no dialog expected
}

} // namespace
