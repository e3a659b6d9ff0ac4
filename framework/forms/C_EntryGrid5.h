#pragma once

#include <platform/ui/form.h>

#include <QPointer>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class Bevel;
class DBGrid;
class GridColumn;
class GridBandedTableView;
class GridTableView;
class Lang;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
class ToolButton;
} // namespace ui

/// The browse base of generation 5: the list commands with their states following MainTable
/// (cached updates on "Data_Base" through UPD_MainTable, both supplied with SQL by the derived
/// browse), the user's rights read when it is shown, the criteria filter with its kept rows and
/// the listing of its grid.
///
/// The handlers are virtual; a derived browse binds its own B_Novo handler, rebinds B_Altera
/// and B_Exclui to handlers that call the base ones first, and calls runDestroy() in its
/// destructor when it overrides FormDestroy.
class TF_EntryGrid5 : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget *owner = nullptr,
                           const QString &name = QStringLiteral("F_EntryGrid5"));
    ~TF_EntryGrid5() override;

    ui::Panel *Panel_ToolBar;
    ui::Bevel *Bevel_Panel;
    ui::Panel *Panel_TopToolBar;
    ui::Panel *Template_Panel1;
    ui::ToolBar *ToolBar1;
    ui::ToolButton *Template_Separator1;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Altera;
    ui::SpeedButton *B_Exclui;
    ui::ToolButton *Template_Separator2;
    ui::SpeedButton *B_Localiza;
    ui::SpeedButton *B_Pesquisa_Principal;
    ui::SpeedButton *B_Filtro;
    ui::SpeedButton *B_Print;
    ui::ToolButton *Template_Separator3;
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

    db::Query *MainTable;
    db::DataSource *DS_MainTable;
    db::UpdateSql *UPD_MainTable;
    /// The criteria rows kept between two runs of the criteria filter; they live only in the
    /// cache (Upd_Criterio writes nothing).
    db::Query *Q_Criterio_Filtro2;
    db::UpdateSql *Upd_Criterio;
    /// Translations; IDS_0 is the listing title prefix.
    ui::Lang *siLang_F_EntryGrid5;

    /// The listing sources, set by the derived browse.
    ui::DBGrid *Grid = nullptr;
    ui::GridTableView *cxGridTV = nullptr;
    ui::GridBandedTableView *cxGridBandTV = nullptr;
    /// The audit text derived browses assemble before they write an audit row.
    QString Log_Norva;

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
    /// The criteria filter on MainTable.
    virtual void B_FiltroClick();
    /// Takes the focus away from the active control, so that a pending edit is written.
    virtual void B_LocalizaClick();
    /// The title sort of a data grid over MainTable (ascending); derived browses bind it to their
    /// grid's title click.
    void CliqueTitulo(ui::GridColumn *Column);
    /// The title sort of a table view (bound to its column header click): ascending, then
    /// descending while the view shows that column ascending.
    void CliqueTituloCxGrid(ui::GridTableView *pGrid, ui::GridColumn *Column);
    /// Opens the criteria rows, reads the rights, opens MainTable and sets the buttons.
    /// @throw db::Error when the rights cannot be read (MainTable stays closed).
    virtual void FormShow();
    /// Closes MainTable.
    virtual void FormDestroy();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void MainTableAfterDelete();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterOpen();
    /// Closes the criteria rows (they reopen empty when the browse is shown again).
    virtual void FormClose(QObject *sender, ui::CloseAction &action);
    /// The command states from the rights and whether MainTable has rows.
    void Ativa_Desativa_Botoes();
    /// Enter moves to the next control; in a data grid to the next column; a memo moves on.
    virtual void FormKeyPress(QObject *sender, QChar &key);

protected:
    /// The criteria filter form while it runs.
    QPointer<ui::Form> F_FiltroGlobal2;

private:
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
