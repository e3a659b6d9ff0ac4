#pragma once

#include <framework/filters/titlesort.h>

#include <platform/db/database.h>
#include <platform/ui/form.h>

#include <QString>

namespace db {
class Query;
}
namespace ui {
class Bevel;
class DBGrid;
class GridColumn;
class GridBandedTableView;
class GridTableView;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
class ToolButton;
} // namespace ui

/// The browse base of generation 2: the list commands, the user's rights read when it is shown,
/// the free-text filter and the listing of its grid.
///
/// A derived browse assigns its own query to MainTable (and, when it lists, its grid to Grid,
/// cxGridTV or cxGridBandTV) in its FormCreate, binds its own B_Novo handler and rebinds
/// B_Altera and B_Exclui to handlers that call the base ones first. The handlers are virtual;
/// a derived browse that overrides FormDestroy calls runDestroy() in its destructor.
class TF_EntryGrid2 : public ui::Form, public framework::FilterOrderHolder
{
    Q_OBJECT

public:
    explicit TF_EntryGrid2(QWidget *owner = nullptr,
                           const QString &name = QStringLiteral("F_EntryGrid2"));
    ~TF_EntryGrid2() override;

    ui::Panel *Panel_ToolBar;
    ui::Bevel *Bevel_Panel;
    ui::Panel *Panel_TopToolBar;
    ui::ToolBar *ToolBar1;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Altera;
    ui::SpeedButton *B_Exclui;
    ui::ToolButton *ToolButton5;
    ui::SpeedButton *B_Filtro;
    ui::SpeedButton *B_Print;
    ui::ToolButton *ToolButton6;
    ui::SpeedButton *B_Sair;

    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Novo1;
    ui::MenuItem *Altera1;
    ui::MenuItem *Exclui1;
    ui::MenuItem *N1;
    ui::MenuItem *Filtro1;
    ui::MenuItem *Imprime1;
    ui::MenuItem *N2;
    ui::MenuItem *Sair1;
    ui::MenuItem *N3;
    ui::MenuItem *Permisses1;

    /// The filterable query's SQL as it was when the browse was shown.
    QString SQL_INICIAL_Filtro;
    /// The last free-text condition typed in the filter editor.
    QString ULTIMO_CRITERIO_Filtro;
    /// The last chosen sort columns, as a comma text.
    QString ULTIMO_ORDER_BY_Filtro;
    /// The last extra condition applied without the dialog.
    QString ULTIMA_CONDICAO_EXTRA;
    /// The rights read when the browse was shown (true = denied).
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    /// The query the filter editor rewrites; MainTable when the browse is shown without one.
    db::Query *MainTableFiltro = nullptr;
    /// The listing sources; the first one set is listed.
    ui::DBGrid *Grid = nullptr;
    ui::GridTableView *cxGridTV = nullptr;
    ui::GridBandedTableView *cxGridBandTV = nullptr;
    /// The browse's main dataset, assigned by the derived browse.
    db::Query *MainTable = nullptr;
    /// The audit text derived browses assemble before they write an audit row.
    QString Log_Norva;

    void SetMaintableFiltro(db::Query *query);
    QString GetCriterioFiltro() const;
    /// The base SQL of the browse's query (to put it back to its unfiltered text).
    QString GetSQLPrincipal() const;

    virtual void B_SairClick();
    /// The listing of the browse's grid.
    virtual void B_PrintClick();
    /// Sets LogAuditoriaAtivo.
    virtual void FormCreate();
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();
    /// The free-text filter dialog on MainTableFiltro.
    virtual void B_FiltroClick();
    /// The same filter with an extra condition and no dialog; Valores are the values the
    /// condition binds by name.
    virtual void AplicaFiltro(const QString &Condicao, const db::Binds &Valores = {});
    /// Takes the base SQL, reads the rights, sets the buttons, opens MainTable.
    /// @throw db::Error when the rights cannot be read (MainTable stays closed).
    virtual void FormShow();
    /// Closes MainTable.
    virtual void FormDestroy();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    /// Enter moves to the next control, from every control.
    virtual void FormKeyPress(QObject *sender, QChar &key);
    /// Re-reads the current row of MainTable from the database by its key column, without
    /// writing anything and without touching other pending cached changes.
    void AtualizaValueFields(const QString &pChaveUnica);
    /// The toggling title sort; a sort of the filter's query is kept for the next filter.
    void OnCliqueTitulo(ui::GridColumn *Column);

    db::Query *queryDoFiltro() const override
    {
        return MainTableFiltro ? MainTableFiltro : MainTable;
    }
    void guardaOrdem(const QString &colunaQuoted) override
    {
        ULTIMO_ORDER_BY_Filtro = colunaQuoted;
    }
};
