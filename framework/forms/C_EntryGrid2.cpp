/*
 * Browse window whose filter works by rewriting SQL text. Showing the form captures the statement
 * of MainTableFiltro as the base, and the dialog filter and AplicaFiltro both pass that base with
 * the last criterion, order and extra condition to one helper. AtualizaValueFields wraps the same
 * base to read a single row again, so it too needs FormShow to have run. The menu handlers click
 * the matching buttons, which keeps one path for each command.
 */
#include <framework/filters/applyfilter.h>
#include <framework/forms/C_EntryGrid2.h>
#include <framework/reports/U_Listagem.h>
#include <framework/reports/U_Listagem5.h>

#include <framework/forms/browsebase.h>
#include <framework/forms/editorcycle.h>
#include <framework/forms/enterkey.h>

#include <shell/U_Library.h>
#include <shell/U_NORVA.h>

#include <platform/db/query.h>
#include <platform/report/label.h>
#include <platform/ui/eventloop.h>
#include <platform/ui/toolbutton.h>
#include <platform/uidata/gridcolumn.h>

#include <memory>

TF_EntryGrid2::TF_EntryGrid2(QWidget *owner, const QString &name) : ui::Form(owner, name)
{
    setCaption(QStringLiteral("F_EntryGrid2"));
    setKeyPreview(true);
    framework::centreOnScreen(this);
    framework::adoptToolBarFrame(this, framework::buildToolBarFrame(this));
    B_Novo = framework::addNovoButton(ToolBar1);
    B_Altera = framework::addAlteraButton(ToolBar1);
    B_Exclui = framework::addExcluiButton(ToolBar1);
    ToolButton5 = framework::addToolBarDivider(ToolBar1, QStringLiteral("ToolButton5"));
    B_Filtro = framework::addFiltroButton(ToolBar1);
    B_Print = framework::addPrintButton(ToolBar1);
    B_Print->setEnabled(false); // a browse enables it when it sets a listing source
    ToolButton6 = framework::addToolBarDivider(ToolBar1, QStringLiteral("ToolButton6"));
    B_Sair = framework::addToolBarButton(ToolBar1, QStringLiteral("B_Sair"),
                                         QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));

    const framework::BrowseMenu menu = framework::buildBrowseMenu(this, true);
    N3 = menu.N3;
    Permisses1 = menu.Permisses1;
    framework::wireBrowse(this, menu);
}

TF_EntryGrid2::~TF_EntryGrid2()
{
    // By now the derived part of the object is gone and a virtual call reaches this class's
    // FormDestroy at most. That is why a browse with its own FormDestroy has to call runDestroy()
    // in its own destructor.
    runDestroy();
}

void TF_EntryGrid2::SetMaintableFiltro(db::Query *query)
{
    MainTableFiltro = query;
}

QString TF_EntryGrid2::GetCriterioFiltro() const
{
    return ULTIMO_CRITERIO_Filtro;
}

QString TF_EntryGrid2::GetSQLPrincipal() const
{
    return SQL_INICIAL_Filtro;
}

void TF_EntryGrid2::B_SairClick()
{
    close();
}

void TF_EntryGrid2::B_PrintClick()
{
    const QString titulo = QStringLiteral("Listagem ") + caption();
    // Grid wins over cxGridTV, and cxGridTV over cxGridBandTV; with none of them set nothing
    // happens. The report object is destroyed at the end of its branch, after Preview returns.
    if (Grid) {
        std::unique_ptr<TF_Listagem> listagem(new TF_Listagem(shell::application()));
        listagem->CriaRelatorio(Grid);
        listagem->QRLabel1->setCaption(titulo);
        listagem->Preview();
    } else if (cxGridTV || cxGridBandTV) {
        std::unique_ptr<TF_Listagem5> listagem(new TF_Listagem5(shell::application()));
        if (cxGridTV)
            listagem->CriaRelatorio(cxGridTV);
        else
            listagem->CriaRelatorio(cxGridBandTV);
        listagem->QRLabel1->setCaption(titulo);
        listagem->Preview();
    }
}

void TF_EntryGrid2::FormCreate()
{
    LogAuditoriaAtivo = true;
}

void TF_EntryGrid2::Novo1Click()
{
    // Clicking the button, not calling a method, lets the handler that a derived browse binds to
    // B_Novo serve the menu as well.
    B_Novo->click();
}

void TF_EntryGrid2::Altera1Click()
{
    B_Altera->click();
}

void TF_EntryGrid2::Exclui1Click()
{
    B_Exclui->click();
}

void TF_EntryGrid2::Filtro1Click()
{
    B_Filtro->click();
}

void TF_EntryGrid2::Imprime1Click()
{
    B_Print->click();
}

void TF_EntryGrid2::Sair1Click()
{
    B_Sair->click();
}

void TF_EntryGrid2::OnCliqueTitulo(ui::GridColumn *Column)
{
    // A column without a query behind it gives null, and the click is then ignored.
    if (db::Query *q = framework::queryOfColumn(Column))
        framework::toggleTitleSort(*q, Column->fieldName());
}

void TF_EntryGrid2::B_FiltroClick()
{
    framework::filterEntryGrid2(MainTableFiltro, {SQL_INICIAL_Filtro, ULTIMO_CRITERIO_Filtro,
                                                  ULTIMO_ORDER_BY_Filtro, ULTIMA_CONDICAO_EXTRA});
}

void TF_EntryGrid2::AplicaFiltro(const QString &Condicao, const db::Binds &Valores)
{
    framework::filterEntryGrid2(
        MainTableFiltro,
        {SQL_INICIAL_Filtro, ULTIMO_CRITERIO_Filtro, ULTIMO_ORDER_BY_Filtro, ULTIMA_CONDICAO_EXTRA},
        Condicao, Valores);
}

void TF_EntryGrid2::FormShow()
{
    // A query set earlier through SetMaintableFiltro is kept; MainTable is just the fallback.
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Taken again at each show: the text the query holds at this moment becomes the base for later
    // filters.
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sql().text();
    ui::processEvents();
    const framework::EditorRights rights = framework::readEditorRights();
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the editor opens read-only, so the button stays enabled.
    B_Altera->setCaption(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    // The menu items copy the button states, so these lines must stay below the ones that set the
    // buttons.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    // A query that is already open is not run a second time.
    if (MainTable && !MainTable->isActive())
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy()
{
    if (MainTable)
        MainTable->close();
}

void TF_EntryGrid2::B_AlteraClick() {}

void TF_EntryGrid2::B_ExcluiClick() {}

void TF_EntryGrid2::FormKeyPress(QObject *, QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::AlwaysNextControl);
}

void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica)
{
    db::Query fresh;
    fresh.setDatabaseName(QStringLiteral("Data_Base"));
    // The base SQL becomes a derived table, so the key condition can be added whatever clauses the
    // base has. With the base SELECT * FROM T and the key COD, the text reads SELECT * FROM (
    // SELECT * FROM T ) registro WHERE COD = :pChaveUnica. The key must be among the columns that
    // the base selects.
    fresh.sql().add(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro +
                    QStringLiteral(" ) registro"));
    fresh.sql().add(QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica"));
    // The base text stands before the key condition, so its parameters come first and are matched
    // with those of MainTable by position. With two parameters in the base, indexes 0 and 1 take
    // type and value from MainTable, and index 2 is the key, recognised by name.
    for (int i = 0; i < fresh.paramCount(); ++i) {
        db::Param &p = fresh.params()[i];
        if (p.name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            p.setValue(MainTable->fieldByName(pChaveUnica).value());
        } else if (i < MainTable->paramCount()) {
            const db::Param &source = MainTable->params()[i];
            p.setDataType(source.dataType());
            p.setValue(source.value());
        }
    }
    fresh.open();
    // When the row is no longer found, the method leaves before the cancel below, so the displayed
    // row and any edit in progress stay as they are.
    if (fresh.isEmpty())
        return;
    // The fresh values replace what is being typed in the row, as an edit would have been
    // overwritten by them; nothing is applied, so other pending rows stay pending.
    if (MainTable->state() == db::DataSetState::Edit)
        MainTable->cancel();
    MainTable->refreshRecord(fresh);
}
