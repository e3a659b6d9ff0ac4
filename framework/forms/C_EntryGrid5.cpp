/*
 * Browse window that owns its main query. The constructor creates MainTable with cached updates
 * and hooks its open, post and delete events, which all lead to Ativa_Desativa_Botoes, so the
 * commands follow the data. FormShow opens the criteria rows, reads the rights and then opens
 * MainTable, in that order. The filter works on MainTable together with the criteria rows, which
 * last until FormClose, while MainTable stays open until FormDestroy.
 */
#include <framework/filters/C_FiltroGlobal2.h>
#include <framework/filters/applyfilter.h>
#include <framework/filters/titlesort.h>
#include <framework/forms/C_EntryGrid5.h>
#include <framework/reports/U_Listagem5.h>

#include <framework/forms/browsebase.h>
#include <framework/forms/editorcycle.h>
#include <framework/forms/enterkey.h>

#include <shell/U_Library.h>
#include <shell/U_NORVA.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/report/label.h>
#include <platform/ui/eventloop.h>
#include <platform/ui/lang.h>
#include <platform/ui/panel.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>

#include <memory>

namespace {

// The buttons a browse shows; hidden ones keep their state.
bool isShown(const QWidget *button)
{
    // In Qt, isVisibleTo tells whether the button would show if its window were shown. The answer
    // therefore also holds before the form appears, when isVisible would be false for every
    // button.
    return button->isVisibleTo(button->window());
}

} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget *owner, const QString &name) : ui::Form(owner, name)
{
    setCaption(QStringLiteral("EntryGrid5"));
    setKeyPreview(true);
    framework::centreOnScreen(this);
    framework::adoptToolBarFrame(this, framework::buildToolBarFrame(this));
    Template_Panel1 = new ui::Panel(Panel_ToolBar, QStringLiteral("Template_Panel1"));
    Template_Panel1->setAlign(ui::Align::Client);
    // ToolBar1 comes from the frame adopted above, so that step has to precede this move into the
    // panel that fills Panel_ToolBar.
    ToolBar1->setParent(Template_Panel1);
    Template_Separator1 =
        framework::addToolBarDivider(ToolBar1, QStringLiteral("Template_Separator1"), true);
    B_Novo = framework::addNovoButton(ToolBar1);
    B_Altera = framework::addAlteraButton(ToolBar1);
    B_Exclui = framework::addExcluiButton(ToolBar1);
    Template_Separator2 =
        framework::addToolBarDivider(ToolBar1, QStringLiteral("Template_Separator2"));
    B_Localiza = framework::addToolBarButton(ToolBar1, QStringLiteral("B_Localiza"),
                                             QStringLiteral("&Localiza"),
                                             QStringLiteral("Localiza um registro"));
    B_Pesquisa_Principal = framework::addToolBarButton(
        ToolBar1, QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"), QString());
    B_Pesquisa_Principal->hide();
    B_Filtro = framework::addFiltroButton(ToolBar1);
    B_Print = framework::addPrintButton(ToolBar1);
    Template_Separator3 =
        framework::addToolBarDivider(ToolBar1, QStringLiteral("Template_Separator3"));
    B_Sair =
        framework::addToolBarButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                    QStringLiteral("Fechar a janela"));

    UPD_MainTable = new db::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable = new db::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(UPD_MainTable);
    // The three hooks call virtual methods, so an override in a derived browse runs in their
    // place. Such an override should call the base method, or the button states stop following the
    // data.
    MainTable->afterOpen = [this](db::Query &) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](db::Query &) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](db::Query &) { MainTableAfterDelete(); };
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(MainTable);

    Upd_Criterio = new db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    // Each of the three statements is an SQL comment, so the update object has a text for every
    // kind of change but none that alters a table.
    Upd_Criterio->setModifySql(QStringLiteral("/* inserido para permitir alterar */"));
    Upd_Criterio->setInsertSql(QStringLiteral("/* inserido para permitir inserir */"));
    Upd_Criterio->setDeleteSql(QStringLiteral("/* inserido para permitir excluir */"));
    Q_Criterio_Filtro2 = new db::Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setDatabaseName(QStringLiteral("Data_base"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);
    // The condition 1 = 0 returns no row, so the query supplies just the column layout and starts
    // empty. The CAST lengths set the room for each criterion: 2 characters for conector, 30 for
    // campo, 15 for operador and 40 for each value. Longer field names or values need a wider CAST
    // here.
    Q_Criterio_Filtro2->setSql(QStringLiteral("select CAST(' ' AS CHAR(2)) conector,\n"
                                              "       CAST(' ' AS CHAR(30)) campo,\n"
                                              "       CAST(' ' AS CHAR(15)) operador,\n"
                                              "       CAST(' ' AS CHAR(40)) valor1,\n"
                                              "       CAST(' ' AS CHAR(40)) valor2\n"
                                              "  from DUAL\n"
                                              " where 1 = 0"));

    siLang_F_EntryGrid5 = new ui::Lang(this, QStringLiteral("siLang_F_EntryGrid5"));
    siLang_F_EntryGrid5->addString(
        QStringLiteral("IDS_0"),
        {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});

    framework::wireBrowse(this, framework::buildBrowseMenu(this, false));
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // MainTable is a child of this form and is deleted later, by the Qt base destructor, so it
    // still exists when FormDestroy closes it.
    runDestroy();
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::B_PrintClick()
{
    // Leaves before a report is created when there is nothing to list. The last branch below
    // relies on this test, as it uses cxGridBandTV without checking it.
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return;
    std::unique_ptr<TF_Listagem5> listagem(new TF_Listagem5(shell::application()));
    if (Grid)
        listagem->CriaRelatorio(Grid);
    else if (cxGridTV)
        listagem->CriaRelatorio(cxGridTV);
    else
        listagem->CriaRelatorio(cxGridBandTV);
    listagem->QRLabel1->setCaption(siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")) +
                                   caption());
    listagem->Preview();
}

void TF_EntryGrid5::FormCreate()
{
    LogAuditoriaAtivo = true;
}

void TF_EntryGrid5::Novo1Click()
{
    B_Novo->click();
}

void TF_EntryGrid5::Altera1Click()
{
    B_Altera->click();
}

void TF_EntryGrid5::Exclui1Click()
{
    B_Exclui->click();
}

void TF_EntryGrid5::Filtro1Click()
{
    B_Filtro->click();
}

void TF_EntryGrid5::Imprime1Click()
{
    B_Print->click();
}

void TF_EntryGrid5::Sair1Click()
{
    B_Sair->click();
}

void TF_EntryGrid5::B_FiltroClick()
{
    TF_FiltroGlobal2 *filtro = nullptr;
    F_FiltroGlobal2 = nullptr;
    framework::filterEntryGrid5(this, *MainTable, *Q_Criterio_Filtro2, filtro);
}

void TF_EntryGrid5::CliqueTitulo(ui::GridColumn *Column)
{
    framework::sortEntryGrid5ByTitle(Column);
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::GridTableView *pGrid, ui::GridColumn *Column)
{
    framework::sortViewByTitle(pGrid, Column);
}

void TF_EntryGrid5::B_LocalizaClick()
{
    setActiveControl(nullptr);
}

void TF_EntryGrid5::FormShow()
{
    // Opened only when closed, so criteria kept from an earlier filter survive a show that no
    // FormClose came before.
    if (!Q_Criterio_Filtro2->isActive())
        Q_Criterio_Filtro2->open();
    ui::processEvents();
    const framework::EditorRights rights = framework::readEditorRights();
    // The flags must be filled before MainTable opens, because its after-open event already sets
    // the buttons from them.
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
    if (!MainTable->isActive())
        MainTable->open();
    // Needed when MainTable was open beforehand: no after-open event fires then, and the buttons
    // would not reflect the rights just read.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormDestroy()
{
    MainTable->close();
}

void TF_EntryGrid5::B_AlteraClick() {}

void TF_EntryGrid5::B_ExcluiClick() {}

// Deleting the last row empties the query, and the commands that need a row are then disabled.
void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject *, ui::CloseAction &)
{
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // Depends on the insert right alone, since a first record must be possible in an empty table.
    B_Novo->setEnabled(!NO_Insert);
    // The open state is tested first, so isEmpty is not asked of a closed query; a closed query
    // counts as having no rows.
    const bool temRegistros = MainTable->isActive() && !MainTable->isEmpty();
    if (isShown(B_Altera))
        B_Altera->setEnabled(temRegistros);
    if (isShown(B_Print))
        B_Print->setEnabled(temRegistros);
    // With three rows and NO_Delete true, the visible B_Altera and B_Print are enabled and
    // B_Exclui is not. With no rows all three are disabled, whatever the rights.
    if (isShown(B_Exclui))
        B_Exclui->setEnabled(temRegistros && !NO_Delete);
    // Copied once the buttons are settled. A hidden button was skipped above, so its menu item
    // takes the state that button already had.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::FormKeyPress(QObject *, QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::MemoMoves);
}
