// Both browses as the user drives them: the first showing's list, the generation switch, the
// search panel, and "&Novo", "&Altera" and "&Exclui" through the header editor, with the rows
// checked in the database.
#include "fixture.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <framework/reports/C_PesquisaGlobal5Report.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridbandedtableview.h>

#include <platform/ui/dateedit.h>
#include <platform/ui/label.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_application.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ui::test;

class BrowseForm : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        browsetest::loadFixture();
        m_db = tests::openDatabase();
    }
    void TearDown() override
    {
        delete m_unified;
        delete m_classic;
        ScreenTest::TearDown();
    }
    TF_Nota_Entrada_Novo *openUnified()
    {
        m_unified = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
        showAndActivate(m_unified);
        return m_unified;
    }
    static QString listed(db::Query &q)
    {
        QList<int> k;
        for (int row = 0; row < q.rowCount(); ++row)
            k << q.valueAt(row, q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).index())
                     .toInt();
        std::sort(k.begin(), k.end());
        QStringList s;
        for (int v : k)
            s << QString::number(v);
        return s.join(QLatin1Char(','));
    }
    // Chooses the company of that code in the company box.
    static void chooseCompany(ui::DBLookupComboBox *box, int company)
    {
        const db::Query *list = box->listSource()->dataSet();
        const int key = list->fieldByName(box->keyField()).index();
        int row = 0;
        while (row < list->rowCount() && list->valueAt(row, key).toInt() != company)
            ++row;
        ASSERT_LT(row, list->rowCount());
        chooseItem(box, row);
    }
    int count(const QString &where)
    {
        return m_db
            ->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE ") + where)
            .toInt();
    }

    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada_Novo *m_unified = nullptr;
    TF_Nota_Entrada *m_classic = nullptr;
};

TEST_F(BrowseForm, FirstShowingListsTheSessionCompanyAndTheSearchFollowsThePanel)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    QAbstractItemModelTester tester(f->view_NotasEntrada->dataModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The session's company (1) is chosen; closed, cancelled and denied documents are left out.
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("1,2,7,8,9,11"));
    EXPECT_EQ(f->CkbAbertas->caption(), QStringLiteral("* Abertas"));
    EXPECT_FALSE(f->tsMultiCte->tabVisible());

    // The tool bar as shown: the commands left to right by their tags, without gaps; the
    // dividers are the blanks.
    QList<QWidget *> bar = f->ToolBar1->buttons();
    bar.removeIf([](QWidget *w) { return !w->isVisible(); });
    std::sort(bar.begin(), bar.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QStringList shown;
    int right = 0;
    for (QWidget *w : bar) {
        EXPECT_EQ(w->x(), right) << w->objectName().toStdString();
        right = w->x() + w->width();
        auto *b = qobject_cast<QAbstractButton *>(w);
        shown << (b ? b->text() : QString());
    }
    EXPECT_EQ(shown.join(QLatin1Char('|')),
              QStringLiteral("&Novo|&Altera|&Exclui||&Localiza|&Filtro||&Sair"));

    // A key search, typed as printed (dots, dashes, a slash), ignores the situation boxes and
    // the dates: 4 is closed, 10 is 90 days old.
    chooseItem(f->ComboCampo, 1);
    EXPECT_EQ(f->ComboOperador->itemIndex(), 3); // "="
    typeInto(f->Word_Search,
             QStringLiteral("50-2612-12.345.678/0001-95-55-001-000000400-100000001-0"));
    EXPECT_FALSE(f->CkbAbertas->isEnabled());
    EXPECT_FALSE(f->DataInicialEd->isEnabled());
    EXPECT_TRUE(f->ChkAgAnalise->isEnabled());
    pressKey(f->Word_Search,
             Qt::Key_Return); // the search text runs the search, then Enter moves on
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("4"));
    EXPECT_EQ(QApplication::focusWidget(), f->btnLocaliza);
    f->Word_Search->setText(QString());
    typeInto(f->Word_Search, QStringLiteral("50261212345678000195550010000010001000000010"));
    // the grid's rows are read again once a search, not at the close and again at the open
    int resets = 0;
    const QMetaObject::Connection counting =
        QObject::connect(f->view_NotasEntrada->tableView()->model(),
                         &QAbstractItemModel::modelReset, [&] { ++resets; });
    click(f->btnLocaliza);
    QObject::disconnect(counting);
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("10"));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(f->view_NotasEntrada->tableView()->model()->rowCount(), 1);

    // Not a number for "Documento": refused, the list stays closed.
    chooseItem(f->ComboCampo, 0);
    typeInto(f->Word_Search, QStringLiteral("12A"));
    dialogs().expectMessage(
        ui::MessageKind::Information, ui::ModalResult::Ok,
        QStringLiteral("Conteúdo digitado é inválido para pesquisar o campo \"Documento\"."));
    click(f->btnLocaliza);
    EXPECT_FALSE(f->Q_Nota_Entrada->isActive());

    // Shown again on the open form: the first showing's list comes back.
    f->FormShow();
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("1,2,7,8,9,11"));
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada")).toInt(),
              16);
}

TEST_F(BrowseForm, OtherTabsListAndDisableTheRecordCommands)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    f->pgPrincipal->setActivePage(f->tsImportacaoXML);
    f->pgPrincipalChange();
    EXPECT_FALSE(f->B_Novo->isEnabled());
    EXPECT_FALSE(f->B_Exclui->isEnabled());
    EXPECT_EQ(f->Q_ImportaXML->rowCount(), 0); // the destined documents of today only
    f->pgPrincipal->setActivePage(f->tsNotasEntrada);
    f->pgPrincipalChange();
    EXPECT_TRUE(f->B_Novo->isEnabled());
}

TEST_F(BrowseForm, GenerationSwitchRefusesTheOtherBrowse)
{
    tests::adminExec(
        QStringLiteral("UPDATE norva.config_norva SET ativa_nota_entrada_unificada = 1"));
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral(
            "É necessário configurar o sistema para ativar a utilização da tela! Desative o "
            "parâmetro \"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!\" "));
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    EXPECT_FALSE(m_classic->Q_Nota_Entrada->isActive());
    tests::adminExec(
        QStringLiteral("UPDATE norva.config_norva SET ativa_nota_entrada_unificada = 0"));
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral(
            "É necessário configurar o sistema para ativar a utilização da tela! Ative o parâmetro "
            "\"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!\" "));
    m_unified = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    showAndActivate(m_unified);
    EXPECT_FALSE(m_unified->Q_Nota_Entrada->isActive());
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Novo, nullptr);
}

TEST_F(BrowseForm, NovoAlteraAndExcluiThroughTheHeaderEditor)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    // "<Todas>" is refused.
    f->Combo_Empresa->setKeyValue(0);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Empresa não foi selecionada."));
    click(f->B_Novo);
    EXPECT_EQ(f->dataSet().selectedCompany(), 1);

    TF_Nota_Entrada_Detalhe_Novo *e = F_Nota_Entrada_Detalhe_Novo;
    QTimer::singleShot(0, [&] {
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit1, QStringLiteral("11"));
        typeInto(e->DBEdit4, QStringLiteral("4242"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
        typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        typeInto(e->DBEdit3, QStringLiteral("2"));
        click(e->B_Grava);
    });
    click(f->B_Novo);
    EXPECT_EQ(
        count(QStringLiteral(
            "nota_entrada = 4242 AND serie = '2' AND codigo_fornecedor = 11 AND situacao = 'F' "
            "AND origem = 'M' AND codigo_empresa = 1 AND data_entrada = current_date")),
        1);
    EXPECT_FALSE(e->DBEdit28->isEnabled()); // the category is locked after the first save

    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(e->DBEdit5->isEnabled());
        retype(e->DBEdit10, QStringLiteral("777,50"));
        click(e->B_Grava);
    });
    click(f->B_Altera);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND valor_total = 777.50")), 1);

    // "&Grava" closed both documents (no divergences): the list shows them no more.
    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 11.0));
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Deseja excluir registro?"));
    click(f->B_Exclui);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 11")), 0);
}

TEST_F(BrowseForm, ClassicListsEverySituationAndAcceptsAllCompaniesForNovo)
{
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    EXPECT_EQ(listed(*m_classic->Q_Nota_Entrada), QStringLiteral("1,2,4,5,9,11"));
    click(m_classic->CheckBox6);
    click(m_classic->b_executa);
    EXPECT_EQ(listed(*m_classic->Q_Nota_Entrada), QStringLiteral("1,2,4,5,9,10,11,15"));

    m_classic->Combo_Empresa->setKeyValue(0);
    TF_Nota_Entrada_Detalhe *e = F_Nota_Entrada_Detalhe;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(e->DBEdit5->text(), QStringLiteral("1"));
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit4, QStringLiteral("5151"));
        typeInto(e->DBEdit1, QStringLiteral("10"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
        // "&Grava" saves without the close routine it runs first (the close's tests have it)
        e->b_conferir_nota->setEnabled(false);
        click(e->B_Grava);
    });
    click(m_classic->B_Novo);
    EXPECT_EQ(count(QStringLiteral("nota_entrada = 5151 AND codigo_empresa = 1")), 1);
}

// After a saved change (whose save locks the category), "&Novo" of the browse and of the editor
// open the category again, so the new documents are saved with theirs and stay in the list.
// The category's lookup is offered with it; the company's, with no lookup behind it yet, is not.
TEST_F(BrowseForm, NovoAfterASavedChangeTakesTheCategory)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    TF_Nota_Entrada_Detalhe_Novo *e = F_Nota_Entrada_Detalhe_Novo;
    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(e->DBEdit28->isEnabled());
        click(e->B_Grava);
    });
    click(f->B_Altera);
    auto expectNewRowControls = [&] {
        EXPECT_TRUE(e->DBEdit28->isEnabled());
        EXPECT_EQ(e->DBEdit28->color(), ui::clWindow);
        EXPECT_EQ(e->focusWidget(), e->DBEdit28);
        EXPECT_TRUE(e->b_categoria->isEnabled());
        EXPECT_TRUE(e->b_empresa->isEnabled());
    };
    QTimer::singleShot(0, [&] {
        expectNewRowControls();
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit1, QStringLiteral("11"));
        typeInto(e->DBEdit4, QStringLiteral("4343"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
        typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        click(e->B_Novo); // saves this one and starts the next
        expectNewRowControls();
        typeInto(e->DBEdit28, QStringLiteral("2"));
        typeInto(e->DBEdit1, QStringLiteral("10"));
        typeInto(e->DBEdit4, QStringLiteral("4344"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
        typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        click(e->B_Grava);
    });
    click(f->B_Novo);
    // Category 2 prints its own note: the save numbers the document.
    const double numero =
        m_db->value(QStringLiteral("SELECT ultimo_numero FROM norva_mat.numeracao_nfe WHERE "
                                   "codigo_empresa = 1 AND tipo_nota = 'NE'"))
            .toDouble();
    EXPECT_EQ(count(QStringLiteral("(nota_entrada = 4343 AND sequencial_categoria_entrada = 1) "
                                   "OR (nota_entrada = %1 AND sequencial_categoria_entrada = 2)")
                        .arg(numero)),
              2)
        << m_db->value(
                   QStringLiteral("SELECT string_agg(nota_entrada || '/' || "
                                  "sequencial_categoria_entrada || '/' || situacao, ',') FROM "
                                  "norva_mat.nota_entrada WHERE sequencial_nota_entrada >= 1000"))
               .toString()
               .toStdString()
        << numero;
    // "&Novo" and "&Grava" closed both documents: the closed ones are listed on request.
    ASSERT_FALSE(f->CkbFechadas->isChecked());
    click(f->CkbFechadas);
    click(f->btnLocaliza);
    EXPECT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("NOTA_ENTRADA"), 4343.0));
    EXPECT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("NOTA_ENTRADA"), numero));
}

// The classic header: the category as in the unified one; the typed model stores the model's id,
// an unknown model is refused with nothing written, an emptied one is refused by the save.
TEST_F(BrowseForm, ClassicHeaderStoresCategoryAndModel)
{
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    TF_Nota_Entrada_Detalhe *e = F_Nota_Entrada_Detalhe;
    EXPECT_FALSE(e->b_conferir_nota->isEnabled());
    ASSERT_TRUE(m_classic->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(e->DBEdit28->isEnabled());
        // a stored document's number is typed only while it is new
        EXPECT_FALSE(e->DBEdit4->isEnabled());
        retype(e->DBEdtModeloDocumento, QStringLiteral("57"));
        // "&Grava" saves without the close routine it runs first (the close's tests have it)
        e->b_conferir_nota->setEnabled(false);
        click(e->B_Grava);
    });
    click(m_classic->B_Altera);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND id_modelo_documento_efd = 2")),
              1);

    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(e->DBEdit28->isEnabled());
        EXPECT_TRUE(e->b_categoria->isEnabled());
        typeInto(e->DBEdit28, QStringLiteral("1"));
        typeInto(e->DBEdit4, QStringLiteral("5252"));
        typeInto(e->DBEdit1, QStringLiteral("10"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("99"));
        // "&Grava" saves without the close routine it runs first (the close's tests have it)
        e->b_conferir_nota->setEnabled(false);
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Modelo do Documento inválido ou não cadastrado!"));
        click(e->B_Grava);
        EXPECT_EQ(count(QStringLiteral("nota_entrada = 5252")), 0);
        EXPECT_EQ(e->focusWidget(), e->DBEdtModeloDocumento);
        retype(e->DBEdtModeloDocumento, QStringLiteral("55"));
        click(e->B_Grava);
    });
    click(m_classic->B_Novo);
    EXPECT_EQ(count(QStringLiteral("nota_entrada = 5252 AND sequencial_categoria_entrada = 1 AND "
                                   "id_modelo_documento_efd = 1")),
              1);

    ASSERT_TRUE(m_classic->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(e->DBEdtModeloDocumento->text(), QStringLiteral("57"));
        focus(e->DBEdtModeloDocumento);
        QTest::keyClick(e->DBEdtModeloDocumento, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->DBEdtModeloDocumento, Qt::Key_Delete);
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("É necessário informar o Modelo do Documento na Aba Dados! "));
        // "&Grava" saves without the close routine it runs first (the close's tests have it)
        e->b_conferir_nota->setEnabled(false);
        click(e->B_Grava);
        EXPECT_EQ(e->focusWidget(), e->DBEdtModeloDocumento);
        m_classic->Q_Nota_Entrada->cancel();
        click(e->B_Sair);
    });
    click(m_classic->B_Altera);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND id_modelo_documento_efd = 2")),
              1);
}

// What the first showing puts on the screen: the permitted companies with "<Todas>", the
// captions and colours the database gives the situation boxes, the grid's columns, and each
// row in the colour of its situation's box.
TEST_F(BrowseForm, CompanyBoxCaptionsColumnsAndRowColours)
{
    tests::adminExec(QStringLiteral("UPDATE norva_nfe.situacao_descricao SET descricao = '* Div. "
                                    "de teste', cor_label = 'clFuchsia' "
                                    "WHERE tipo = 'TELAS' AND situacao = 'I'"));
    TF_Nota_Entrada_Novo *f = openUnified();
    EXPECT_EQ(f->Combo_Empresa->items().join(QLatin1Char('|')),
              QStringLiteral("( 01) Frigorífico Um|( 02) Frigorífico Dois|<Todas>"));
    EXPECT_EQ(f->Combo_Empresa->keyValue().toInt(), 1);
    QStringList boxes;
    for (ui::CheckBox *b : {f->CkbAbertas, f->CkbAdvertencia, f->CkbDivergentes, f->CkbCanceladas,
                            f->CkbDenegadas, f->CkbFechadas, f->ChkAgAnalise, f->ChkAnalisado})
        boxes << b->caption() + (b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    EXPECT_EQ(
        boxes.join(QLatin1Char('|')),
        QStringLiteral(
            "* Abertas [x]|* Advertências [x]|* Div. de teste [x]|* Canceladas [ ]|* Denegadas [ ]|"
            "* Fechadas [ ]|* Ag. Análise [x]|* Analisado [x]"));
    // Company 1 has no divergence console: no analysis boxes, "Fechadas" moved left.
    EXPECT_FALSE(f->ChkAgAnalise->isVisible());
    EXPECT_EQ(f->CkbFechadas->x(), 897);

    QStringList columns;
    for (ui::GridColumn *c : f->view_NotasEntrada->columns())
        columns << (c->isVisible() ? c->caption()
                                   : QStringLiteral("(") + c->fieldName() + QStringLiteral(")"));
    EXPECT_EQ(
        columns.join(QLatin1Char('|')),
        QStringLiteral(
            "Emp.|Mod.|Esp.|Série|Documento|Situação|Modo|Categoria|Remetente|Razão Social|Emissão|"
            "Entrada|Valor Total|Chave de "
            "Acesso|Criação|Importada|(SITUACAO)|(SEQUENCIAL_NOTA_ENTRADA)|"
            "MDe|(MDE)|Multi Cte"));
    EXPECT_TRUE(f->view_NotasEntrada->isReadOnly());

    db::Query &q = *f->Q_Nota_Entrada;
    auto colourOf = [&](int key) {
        EXPECT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), double(key)));
        const int focused = q.recNo() - 1;
        q.first(); // the colour of a row that is not the focused one
        if (focused == 0)
            q.next();
        return f->view_NotasEntrada->cellStyle(focused, 0).textColor.name();
    };
    EXPECT_EQ(colourOf(2), ui::colorFromVcl(ui::clFuchsia).name()); // "D": the divergence box
    EXPECT_EQ(colourOf(1), ui::colorFromVcl(ui::clBlack).name());   // "A"
    EXPECT_EQ(colourOf(7), ui::colorFromVcl(ui::clPurple).name());  // "O"
    EXPECT_EQ(colourOf(8), ui::colorFromVcl(ui::clTeal).name());    // "L"
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 2.0));
    const ui::GridCellStyle selected = f->view_NotasEntrada->cellStyle(q.recNo() - 1, 0);
    EXPECT_EQ(selected.textColor, QColor(Qt::white));
    EXPECT_EQ(selected.background, ui::colorFromVcl(ui::clNavy));

    // The Excel button exports what the grid shows.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notas.xlsx"));
    dialogs().expectSaveFile(file);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Exportação do grid concluída."));
    click(f->btn_ExportaExcelNotaEntrada);
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// The filters as the user sets them: company box, ticked boxes and typed dates, then "&Localiza".
TEST_F(BrowseForm, CompanyDatesAndSituationBoxesChooseTheList)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    const QDate today =
        m_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)")).toDateTime().date();
    struct Case
    {
        const char *name;
        int company;
        std::vector<ui::CheckBox * TF_Nota_Entrada_Novo::*> ticked;
        int daysBack;
        const char *expected;
    } cases[] = {
        {"company 1, open only", 1, {&TF_Nota_Entrada_Novo::CkbAbertas}, 60, "1,11"},
        {"every company, open only", 0, {&TF_Nota_Entrada_Novo::CkbAbertas}, 60, "1,11"},
        {"every company, warnings", 0, {&TF_Nota_Entrada_Novo::CkbAdvertencia}, 60, "3"},
        {"closed: letter F or discharged", 1, {&TF_Nota_Entrada_Novo::CkbFechadas}, 60, "4,9"},
        {"cancelled and denied of every company",
         0,
         {&TF_Nota_Entrada_Novo::CkbCanceladas, &TF_Nota_Entrada_Novo::CkbDenegadas},
         60,
         "5,6"},
        {"open, 120 days back", 1, {&TF_Nota_Entrada_Novo::CkbAbertas}, 120, "1,10,11"},
        {"divergent, one day back: midnight of today ends the range",
         1,
         {&TF_Nota_Entrada_Novo::CkbDivergentes, &TF_Nota_Entrada_Novo::CkbAbertas},
         1,
         "1"},
    };
    ui::CheckBox *TF_Nota_Entrada_Novo::*all[] = {
        &TF_Nota_Entrada_Novo::CkbAbertas,     &TF_Nota_Entrada_Novo::CkbAdvertencia,
        &TF_Nota_Entrada_Novo::CkbDivergentes, &TF_Nota_Entrada_Novo::CkbCanceladas,
        &TF_Nota_Entrada_Novo::CkbDenegadas,   &TF_Nota_Entrada_Novo::CkbFechadas,
        &TF_Nota_Entrada_Novo::ChkAgAnalise,   &TF_Nota_Entrada_Novo::ChkAnalisado};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (auto box : all) {
            const bool want = std::find(c.ticked.begin(), c.ticked.end(), box) != c.ticked.end();
            if ((f->*box)->isChecked() != want)
                (f->*box)->setChecked(
                    want); // the analysis boxes are hidden here: no click reaches them
        }
        typeDate(f->DataInicialEd, today.addDays(-c.daysBack));
        typeDate(f->DataFinalEd, today);
        chooseCompany(f->Combo_Empresa, c.company); // closing the box runs the search
        EXPECT_EQ(listed(*f->Q_Nota_Entrada), QLatin1String(c.expected));
    }
    // A box ticked by a click counts at the next search.
    typeDate(f->DataInicialEd, today.addDays(-60));
    click(f->CkbFechadas);
    click(f->btnLocaliza);
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("1,2,4,9,11"));

    // Destroyed with the company list dropped down: the list goes with the form, no search runs.
    focus(f->Combo_Empresa);
    f->Combo_Empresa->showPopup();
    ASSERT_TRUE(f->Combo_Empresa->isDroppedDown());
    delete m_unified;
    m_unified = nullptr;
    QApplication::processEvents();
}

// The search panel on each tab with values holding a quote: bound, so they find their rows.
TEST_F(BrowseForm, SearchPanelOnEveryTabWithAQuoteInTheValue)
{
    tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.fornecedor SET razao_social = 'BOA VISTA D''OESTE' WHERE codigo_fornecedor = 11;
INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, chave, dhemi, tipo_consulta, nnf, cnpj_emitente, nome_emitente, valor_total)
VALUES (5, 1, '50261299999999000199550010000000551000000055', current_date, 'NFE', 55, '99999999000199', 'CASA D''OESTE', 9),
       (6, 1, '50261299999999000199550010000000661000000066', current_date, 'NFE', 66, '99999999000199', 'CASA DO OESTE', 9);
INSERT INTO norva_ven.parametros (codigo_empresa, ativar_integracao_multi_cte) VALUES (1, 1);
)SQL"));
    TF_Nota_Entrada_Novo *f = openUnified();
    ASSERT_TRUE(f->tsMultiCte->tabVisible());
    struct Case
    {
        const char *name;
        ui::TabSheet *TF_Nota_Entrada_Novo::*tab;
        int field;
        int op;
        const char *text;
        const char *column;
        const char *expected;
    } cases[] = {
        {"invoices: name contains", &TF_Nota_Entrada_Novo::tsNotasEntrada, 4, 0, "D'AVILA",
         "NOTA_ENTRADA", "1100,120,1212"},
        {"invoices: name equals", &TF_Nota_Entrada_Novo::tsNotasEntrada, 4, 3, "BOA VISTA D'OESTE",
         "NOTA_ENTRADA", "700,800"},
        {"invoices: name differs", &TF_Nota_Entrada_Novo::tsNotasEntrada, 4, 8, "BOA VISTA D'OESTE",
         "NOTA_ENTRADA", "1100,120,1212,912"},
        {"destined: name begins", &TF_Nota_Entrada_Novo::tsImportacaoXML, 4, 1, "CASA D'", "NNF",
         "55"},
        {"destined: name ends", &TF_Nota_Entrada_Novo::tsImportacaoXML, 4, 2, "A D'OESTE", "NNF",
         "55"},
        {"destined: name below", &TF_Nota_Entrada_Novo::tsImportacaoXML, 4, 4, "CASA DO", "NNF",
         "55"},
        {"Multi CTe: issuer name contains", &TF_Nota_Entrada_Novo::tsMultiCte, 4, 0, "D'OESTE",
         "CTE_NUMERO", "77,99"},
        {"Multi CTe: key equals", &TF_Nota_Entrada_Novo::tsMultiCte, 1, 3,
         "5026.1223.4567.8900.0106.5700.1000.0000.9910.0000.0099", "CTE_NUMERO", "99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f->pgPrincipal->setActivePage(f->*(c.tab));
        f->pgPrincipalChange();
        if (c.tab == &TF_Nota_Entrada_Novo::tsMultiCte)
            typeDate(f->cxDataInicialMultiCTE, f->cxDataFinalMultiCTE->date().addDays(-5),
                     QStringLiteral("dd/MM/yyyy"));
        chooseItem(f->ComboCampo, c.field);
        f->ComboOperador->setItemIndex(c.op);
        typeInto(f->Word_Search, QString::fromUtf8(c.text));
        click(f->btnLocaliza);
        db::Query *q = f->pgPrincipal->activePage() == f->tsNotasEntrada    ? f->Q_Nota_Entrada
                       : f->pgPrincipal->activePage() == f->tsImportacaoXML ? f->Q_ImportaXML
                                                                            : f->Q_MultiCTE;
        QStringList v;
        for (int row = 0; row < q->rowCount(); ++row)
            v << q->valueAt(row, q->fieldByName(QLatin1String(c.column)).index()).toString();
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v.join(QLatin1Char(',')), QLatin1String(c.expected));
    }
    // The destined document's total shows as money.
    ASSERT_EQ(f->Q_ImportaXML->rowCount(), 1);
    EXPECT_EQ(f->Q_ImportaXML->fieldByName(QStringLiteral("VALORTOTAL")).displayText(),
              QStringLiteral("9,00"));

    // "<Todas>" is refused on the destined tab before anything is cleared.
    f->pgPrincipal->setActivePage(f->tsImportacaoXML);
    f->Combo_Empresa->setKeyValue(0);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Empresa não foi selecionada."));
    click(f->btnLocaliza);
    EXPECT_EQ(f->dataSet().selectedCompany(), 1);
    EXPECT_TRUE(f->Q_ImportaXML->isActive());

    // "Código Emitente" shows the supplier's name when the code is left.
    f->pgPrincipal->setActivePage(f->tsNotasEntrada);
    chooseItem(f->ComboCampo, 2);
    EXPECT_TRUE(f->btnPesquisaEmitente->isVisible());
    EXPECT_EQ(f->Word_Search->width(), 50);
    typeInto(f->Word_Search, QStringLiteral("11"));
    focus(f->btnLocaliza);
    EXPECT_EQ(f->lbEmitente->caption(), QStringLiteral("BOA VISTA D'OESTE"));
    // A code that is no number names no supplier, without a word (the database could not read it
    // as a code); the search then says why it cannot run.
    f->Word_Search->setFocus();
    f->Word_Search->setText(QString());
    typeInto(f->Word_Search, QStringLiteral("11A"));
    focus(f->ComboOperador);
    EXPECT_EQ(f->lbEmitente->caption(), QString());
    dialogs().expectMessage(
        ui::MessageKind::Information, ui::ModalResult::Ok,
        QStringLiteral("Conteúdo digitado é inválido para pesquisar o campo \"Código Emitente\"."));
    click(f->btnLocaliza);
    EXPECT_FALSE(f->Q_Nota_Entrada->isActive());
}

// The emitter lookup of the search panel, driven through the real multi-select lookup over the
// suppliers: the first value chosen goes into the search text and its exit shows the name.
TEST_F(BrowseForm, EmitterLookupPutsTheFirstChosenSupplierIntoTheSearch)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    std::unique_ptr<TF_PesquisaGlobal5Report> lookup(
        ui::createForm<TF_PesquisaGlobal5Report>(nullptr));
    F_PesquisaGlobal5Report = lookup.get();
    chooseItem(f->ComboCampo, 2); // "Código Emitente"
    ASSERT_TRUE(f->btnPesquisaEmitente->isVisible());
    struct Case
    {
        const char *name;
        std::function<void(TF_PesquisaGlobal5Report &)> choose;
        const char *searched;
        const char *emitente;
    };
    const Case cases[] = {
        {"cancelled: the text and the label stay",
         [](TF_PesquisaGlobal5Report &l) { click(l.B_Cancela); }, "", ""},
        {"every supplier marked: the first one",
         [](TF_PesquisaGlobal5Report &l) {
             click(l.b_SelecionarTodos);
             click(l.B_OK);
         },
         "10", "D'AVILA CARNES LTDA"},
        {"one chosen by a double click",
         [](TF_PesquisaGlobal5Report &l) {
             QTableView *grid = l.cxGrid1DBTableView1->tableView();
             doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
         },
         "11", "BOA VISTA PECUARIA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f->Word_Search->setText(QString());
        f->lbEmitente->setCaption(QString());
        QString offered;
        QWidget *focusedInBrowse = nullptr;
        ui::Form host(nullptr, QStringLiteral("F_Host"));
        runModal(host, {[&] {
                            click(f->btnPesquisaEmitente); // runs the lookup modally
                            host.setModalResult(ui::ModalResult::Ok);
                        },
                        [&] {
                            ASSERT_EQ(QApplication::activeModalWidget(), lookup.get());
                            focusedInBrowse = f->focusWidget();
                            db::Query &q = *lookup->Query;
                            QStringList rows;
                            for (int r = 0; r < q.rowCount(); ++r)
                                rows
                                    << q.valueAt(r, q.fieldByName(QStringLiteral("Código")).index())
                                           .toString();
                            offered = rows.join(QLatin1Char(','));
                            c.choose(*lookup);
                        }});
        EXPECT_EQ(focusedInBrowse, f->Word_Search);
        EXPECT_EQ(offered, QStringLiteral("10,11")) << "every supplier of the statement";
        EXPECT_EQ(f->Word_Search->text(), QLatin1String(c.searched));
        EXPECT_EQ(f->lbEmitente->caption(), QString::fromUtf8(c.emitente));
        EXPECT_FALSE(lookup->isVisible());
    }
    // The code found searches as typed.
    click(f->btnLocaliza);
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("7,8"));
}

// On an X server, the emitter lookup's boxes tick as the user clicks them and OK gives the
// ticked suppliers: the first one goes into the search.
TEST_F(BrowseForm, EmitterLookupTicksOnXServer)
{
    NORVA_SKIP_WITHOUT_X_SERVER();
    TF_Nota_Entrada_Novo *f = openUnified();
    // owned, as the library's shared lookups are, by a window never shown
    QWidget application(nullptr, Qt::Window);
    application.setAttribute(Qt::WA_DontShowOnScreen);
    QPointer<TF_PesquisaGlobal5Report> lookup(
        ui::createForm<TF_PesquisaGlobal5Report>(&application));
    F_PesquisaGlobal5Report = lookup.data();
    chooseItem(f->ComboCampo, 2); // "Código Emitente"
    QString ticked;
    ui::Form host(nullptr, QStringLiteral("F_Host"));
    runModal(host, {[&] {
                        click(f->btnPesquisaEmitente); // runs the lookup modally
                        host.setModalResult(ui::ModalResult::Ok);
                    },
                    [&] {
                        ASSERT_EQ(QApplication::activeModalWidget(), lookup.data());
                        ASSERT_TRUE(QTest::qWaitForWindowActive(lookup.data()));
                        QTableView *t = lookup->cxGrid1DBTableView1->tableView();
                        xClick(t->viewport(), t->visualRect(t->model()->index(1, 0)).center());
                        for (int r = 0; r < t->model()->rowCount(); ++r)
                            ticked += t->model()->index(r, 0).data(Qt::CheckStateRole).toInt() ==
                                              Qt::Checked
                                          ? QLatin1Char('x')
                                          : QLatin1Char('_');
                        xClick(lookup->B_OK, lookup->B_OK->rect().center());
                    }});
    EXPECT_EQ(ticked, QStringLiteral("_x"));
    EXPECT_EQ(f->Word_Search->text(), QStringLiteral("11"));
}

// Cancellation has no control in either browse: its handler, called as a command would call it.
TEST_F(BrowseForm, CancellationRefusesTheOwnEmitterAsksAndHandsTheDocumentToTheDatabase)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_ven.parametros (codigo_empresa, "
                                    "utiliza_nfe, identificacao_ambiente_nfe, tipo_emissor) "
                                    "VALUES (1, 1, 1, 1)"));
    TF_Nota_Entrada_Novo *f = openUnified();
    db::Query &q = *f->Q_Nota_Entrada;
    // 2 has an NF-e of the firm's own emitter, in production.
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 2.0));
    dialogs().expectMessage(
        ui::MessageKind::Information, ui::ModalResult::Ok,
        QStringLiteral("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Norva."));
    f->b_cancela_notaClick();
    // 1 has no NF-e: the emitter reads 1. No keeps it; Yes cancels it and the list is read again.
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::No,
                            QStringLiteral("Confirma o cancelamento da Nota de Entrada? "));
    f->b_cancela_notaClick();
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND situacao = 'A'")), 1);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Yes,
                            QStringLiteral("Confirma o cancelamento da Nota de Entrada? "));
    f->b_cancela_notaClick();
    EXPECT_EQ(count(QStringLiteral(
                  "sequencial_nota_entrada = 1 AND situacao = 'C' AND situacao_anterior = 'A'")),
              1);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 2 AND situacao = 'D'")), 1);
    EXPECT_EQ(listed(q), QStringLiteral("2,7,8,9,11"));

    // The classic browse in test environment may cancel even the firm's own NF-e.
    tests::adminExec(
        QStringLiteral("UPDATE norva_ven.parametros SET identificacao_ambiente_nfe = 2"));
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    ASSERT_TRUE(m_classic->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 2.0));
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Yes,
                            QStringLiteral("Confirma o cancelamento da Nota de Entrada? "));
    m_classic->b_cancela_notaClick();
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 2 AND situacao = 'C'")), 1);
    EXPECT_EQ(m_classic->Q_Nota_Entrada->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                  .asInteger(),
              2);
}

// "&Exclui" of a document with a delivered purchase order: refused, nothing deleted; a double
// click opens the header on the row; the supply mode is on while the browse lives.
TEST_F(BrowseForm, DeletionRefusedDoubleClickAndSupplyMode)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada) VALUES (1)"));
    TF_Nota_Entrada_Novo *f = openUnified();
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT pkg_nota_entrada.get_nota_suprimento()")).toInt(),
              1);
    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Deseja excluir registro?"));
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A "
                       "ORDEM DE COMPRA ANTES DE EXCLUIR A NOTA"));
    click(f->B_Exclui);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1")), 1);
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("1,2,7,8,9,11"));

    QPointer<TF_Nota_Entrada_Detalhe_Novo> e = F_Nota_Entrada_Detalhe_Novo;
    auto shown = std::make_shared<QString>(QStringLiteral("not shown"));
    QTimer::singleShot(0, [e, shown] {
        if (!e || !e->isShowingModal())
            return;
        *shown = e->DBEdit4->text();
        EXPECT_EQ(e->PageControl1->activePage(), e->TabSheetItens);
        click(e->B_Sair);
    });
    QTableView *table = f->view_NotasEntrada->tableView();
    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 11.0));
    const QRect cell = table->visualRect(table->model()->index(f->Q_Nota_Entrada->recNo() - 1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(*shown, QStringLiteral("1100"));

    delete m_unified;
    m_unified = nullptr;
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT pkg_nota_entrada.get_nota_suprimento()")).toInt(),
              0);
}

// The classic "&Exclui" through the classic header: the question answered No keeps the document,
// a document with a delivered purchase order is refused, Yes deletes it and the list drops it.
TEST_F(BrowseForm, ClassicExcluiThroughTheClassicHeader)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada) VALUES (1)"));
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    const QString pergunta = QStringLiteral("Deseja excluir registro?");
    const struct
    {
        const char *what;
        double key;
        ui::ModalResult answer;
        const char *refusal;
        int left;
    } cases[] = {
        {"answered No", 11, ui::ModalResult::No, nullptr, 1},
        {"with a delivered purchase order", 1, ui::ModalResult::Yes,
         "NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. EXCLUA A ORDEM DE COMPRA "
         "ANTES DE EXCLUIR A NOTA",
         1},
        {"answered Yes", 11, ui::ModalResult::Yes, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(
            m_classic->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), c.key));
        dialogs().expectMessage(ui::MessageKind::Confirmation, c.answer, pergunta);
        if (c.refusal)
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.refusal));
        click(m_classic->B_Exclui);
        dialogs().verifyAllShown();
        EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = %1").arg(c.key)), c.left);
        EXPECT_EQ(
            m_classic->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), c.key),
            c.left == 1);
    }
    EXPECT_FALSE(F_Nota_Entrada_Detalhe->isVisible());
}

// The classic list sorts by the clicked title.
TEST_F(BrowseForm, ClassicTitleClickSortsTheList)
{
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    QHeaderView *header = m_classic->DBGrid1->horizontalHeader();
    const int documento = 4;
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(documento) + header->sectionSize(documento) / 2,
               header->height() / 2));
    db::Query &q = *m_classic->Q_Nota_Entrada;
    QStringList numeros;
    for (int row = 0; row < q.rowCount(); ++row)
        numeros << q.valueAt(row, q.fieldByName(QStringLiteral("NOTA_ENTRADA")).index()).toString();
    EXPECT_EQ(numeros.join(QLatin1Char(',')), QStringLiteral("120,400,500,912,1100,1212"));
}

// The unified list sorts itself by the clicked title, a second click the other way; the rows
// the view shows follow, and the current row stays the dataset's.
TEST_F(BrowseForm, UnifiedTitleClickSortsTheListTheView)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    ui::GridTableView *view = f->view_NotasEntrada;
    int documento = -1;
    for (int i = 0; i < view->columnCount(); ++i)
        if (view->column(i)->caption() == QStringLiteral("Documento"))
            documento = i;
    ASSERT_GE(documento, 0);
    QTableView *table = view->tableView();
    QHeaderView *header = table->horizontalHeader();
    auto clickTitle = [&] {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(documento) + header->sectionSize(documento) / 2,
                   header->height() / 2));
    };
    auto shown = [&] {
        QStringList numeros;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            numeros << table->model()->index(row, documento).data().toString();
        return numeros.join(QLatin1Char(','));
    };
    clickTitle();
    EXPECT_EQ(shown(), QStringLiteral("120,700,800,912,1100,1212"));
    clickTitle();
    EXPECT_EQ(shown(), QStringLiteral("1212,1100,912,800,700,120"));

    // a click on a shown row makes its document the current one
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, documento)).center());
    EXPECT_EQ(f->Q_Nota_Entrada->fieldByName(QStringLiteral("NOTA_ENTRADA")).asString(),
              QStringLiteral("1100"));
}

// F3, as the desk's log asks, runs the search of the active tab as "&Localiza" does.
TEST_F(BrowseForm, F3RefreshesTheSearchOfTheActiveTab)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    typeInto(f->Word_Search, QStringLiteral("1100"));
    pressKey(f->view_NotasEntrada->tableView(), Qt::Key_F3);
    EXPECT_EQ(listed(*f->Q_Nota_Entrada), QStringLiteral("11"));

    f->pgPrincipal->setActivePage(f->tsImportacaoXML);
    f->Word_Search->setText(QString());
    f->redtResultado->addLine(QStringLiteral("Pelo menos um XML foi recebido, atualize a pesquisa "
                                             "(F3), e importe Notas de Entrada."));
    f->Q_ImportaXML->close();
    pressKey(f->view_ImportacaoXml->tableView(), Qt::Key_F3);
    EXPECT_TRUE(f->Q_ImportaXML->isActive());
    EXPECT_EQ(f->redtResultado->text(), QString());
}

// "&Altera" and "&Sair" with nothing typed: no question, nothing written.
TEST_F(BrowseForm, AlteraLeftUntouchedAsksNothing)
{
    TF_Nota_Entrada_Novo *f = openUnified();
    ASSERT_TRUE(f->Q_Nota_Entrada->locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    TF_Nota_Entrada_Detalhe_Novo *e = F_Nota_Entrada_Detalhe_Novo;
    QTimer::singleShot(0, [&] { click(e->B_Sair); });
    click(f->B_Altera);
    EXPECT_FALSE(e->isVisible());
}

// The classic header over the demo database as its user types a new document of either demo
// supplier with an NF-e key: the row's party state comes from the supplier typed, so the key
// check finds the state and "&Grava" stores the document with its key.
class ClassicNovoOnDemo : public tests::OnDemoDatabase<ScreenTest>
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase(demoName());
    }
    void TearDown() override
    {
        delete m_classic;
        m_db.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada *m_classic = nullptr;
};

TEST_F(ClassicNovoOnDemo, NovoOfEitherDemoSupplierSavesWithItsKey)
{
    const struct
    {
        const char *supplier, *number, *key, *state;
    } cases[] = {
        {"103", "12346", "35261234567890000130550010000123461000123460", "SP"},
        {"101", "777", "50261212345678000195550010000007771000007776", "MS"},
    };
    m_classic = ui::createForm<TF_Nota_Entrada>(nullptr);
    showAndActivate(m_classic);
    TF_Nota_Entrada_Detalhe *e = F_Nota_Entrada_Detalhe;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.supplier);
        QTimer::singleShot(0, [&] {
            typeInto(e->DBEdit28, QStringLiteral("3"));
            typeInto(e->DBEdit1, QLatin1String(c.supplier));
            // over the series and model the category proposes
            retype(e->DBEdit3, QStringLiteral("1"));
            typeInto(e->DBEdit4, QLatin1String(c.number));
            retype(e->DBEdtModeloDocumento, QStringLiteral("55"));
            typeInto(e->DBDateEdit2, QStringLiteral("01122026"));
            typeInto(e->DBEdit_ChaveAcessoNFe, QLatin1String(c.key));
            // the total the data panel computes again when "&Grava" leaves it
            typeInto(e->DBEdit7, QStringLiteral("150,00"));
            typeInto(e->DBEdit10, QStringLiteral("150,00"));
            // "&Grava" saves without the close routine it runs first (the close's tests have it)
            e->b_conferir_nota->setEnabled(false);
            click(e->B_Grava);
            if (e->isShowingModal()) {
                m_classic->Q_Nota_Entrada->cancel();
                click(e->B_Sair);
            }
        });
        click(m_classic->B_Novo);
        dialogs().verifyAllShown();
        EXPECT_TRUE(dialogs().shown().empty()) << dialogs().shown().front().text.toStdString();
        EXPECT_EQ(
            m_db->value(QStringLiteral("SELECT (SELECT concat_ws('|', codigo_fornecedor, serie, "
                                       "chave_acesso_nfe, valor_total) FROM norva_mat.nota_entrada "
                                       "WHERE codigo_empresa = 1 AND nota_entrada = %1)")
                            .arg(QLatin1String(c.number)))
                .toString(),
            QStringLiteral("%1|1|%2|150.00").arg(QLatin1String(c.supplier), QLatin1String(c.key)));
        EXPECT_EQ(m_classic->Q_Nota_Entrada->fieldByName(QStringLiteral("UF_CLIENTE_FORNECEDOR"))
                      .asString(),
                  QLatin1String(c.state));
    }

    // Passing through the supplier of a stored document reads nothing again: the instalment
    // date the party change would clear is kept.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET vencimento_parcela = "
                                    "DATE '2027-01-10' WHERE codigo_empresa = 1 AND "
                                    "nota_entrada = 777"),
                     demoName());
    click(m_classic->b_executa);
    ASSERT_TRUE(m_classic->Q_Nota_Entrada->locate(QStringLiteral("NOTA_ENTRADA"), 777.0));
    QTimer::singleShot(0, [&] {
        focus(e->DBEdit1);
        pressKey(e->DBEdit1, Qt::Key_Tab);
        e->b_conferir_nota->setEnabled(false);
        click(e->B_Grava);
    });
    click(m_classic->B_Altera);
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                         "nota_entrada = 777 AND codigo_fornecedor = 101 AND "
                                         "vencimento_parcela = DATE '2027-01-10'"))
                  .toInt(),
              1);
}

} // namespace
