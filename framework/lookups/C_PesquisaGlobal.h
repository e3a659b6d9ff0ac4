#pragma once

#include <platform/db/database.h>
#include <platform/ui/form.h>

#include <QPointer>
#include <QVariant>

class QRadioButton;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBGrid;
class Edit;
class GridColumn;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
} // namespace ui

/// The generation-1 lookup: the caller fills Query's SQL (with :WordSearch in its condition for
/// a word search) and sets ResultField and WordSearch.
class TF_PesquisaGlobal : public ui::Form
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner);

    /// Column ResultField (1-based) of the chosen row, Null on Cancel; GetResults then gives any
    /// column of that row. @throw db::Error when the query cannot open.
    QVariant Open();
    /// The same with values bound to the query's parameters (set before every open and search).
    QVariant Open(const db::Binds &parametros);
    /// Column index (1-based) of the row chosen by the last Open; Null when there is none.
    QVariant GetResults(int index) const;

    void FormShow();
    void B_PesquisaClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);

    ui::Panel *Panel1;
    ui::Edit *Word_Search;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    ui::SpeedButton *B_Pesquisa;
    ui::PopupMenu *PopupMenu2;
    ui::MenuItem *Pesquisar2;
    ui::DBGrid *DBGrid1;
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Pesquisar1;
    ui::MenuItem *OK1;
    ui::MenuItem *Cancela1;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    ui::SpeedButton *B_Tabela;
    db::Query *Query;
    db::DataSource *DataSource1;

    int ResultField = 1;
    bool WordSearch = false;

private:
    void abreQuery();

    QVariantList Results;
    db::Binds m_binds;
};

/// The shared instance, created when the library loads.
extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
