#pragma once

#include <framework/filters/sqlrewrite.h>

#include <platform/db/database.h>
#include <platform/ui/form.h>

class QRadioButton;
class QVBoxLayout;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class ComboBox;
class DBGrid;
class Edit;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace ui

/// pgSingle: the list only; pgWordSearch: the list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

namespace framework {

/// Widens each shown column of a lookup's list to its title and its widest value, so that every
/// value reads whole (a column the server gives no size would cut them).
void fitLookupColumns(ui::DBGrid *grid);

/// What the word-search lookups of generations 2 and 5 share: tool bar, search panel, menus,
/// the query and the search that rewrites it. Values the caller binds are set before every open.
class PesquisaGlobalBase : public ui::Form
{
    Q_OBJECT
public:
    /// The predicate of the word search.
    QString Predicado(const QString &operador, const QString &valor) const
    {
        return framework::Predicado(operador, valor);
    }

    ui::ToolBar *ToolBar1;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    ui::Panel *Panel1;
    ui::ComboBox *ComboBox1;
    ui::ComboBox *ComboBox2;
    ui::Edit *Word_Search;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioIdentico;
    /// B_Pesquisa (generation 2, in the panel) or B_Localiza (generation 5, in the tool bar).
    ui::SpeedButton *botaoPesquisa;
    ui::PopupMenu *PopupMenu1;
    ui::MenuItem *Pesquisar1;
    ui::MenuItem *OK1;
    ui::MenuItem *Cancela1;
    ui::PopupMenu *PopupMenu2;
    ui::MenuItem *Localizar1;
    db::Query *Query;
    db::DataSource *DataSource1;

protected:
    /// geracao5: operator order, search button in the tool bar, enabled only with text.
    PesquisaGlobalBase(QWidget *owner, const QString &name, bool geracao5);

    /// DBGrid1: the read-only list under the search panel; a double click confirms, a title click
    /// orders by that column.
    ui::DBGrid *criaDBGrid1();
    /// The layout under the search panel, where the list goes.
    QVBoxLayout *corpo() const { return m_body; }
    /// Sets the caller's values and opens the query.
    void abreQuery();
    /// Inserts the word-search condition (and extra lines) and opens the query.
    void pesquisa(const QStringList &extra = {});
    /// After a generation-5 search: one row is chosen at once; with more the list goes back to
    /// its first row. True when the dialog was closed with the row.
    bool escolheLinhaUnica();
    /// Selects entry n (1-based) of a combo, when there is one.
    static void selecionaEntrada(ui::ComboBox *combo, int n);
    void setSearchPanelVisible(bool visible);

    db::Binds m_binds;

private:
    QVBoxLayout *m_body;
    ui::DBGrid *m_lista = nullptr;
};

} // namespace framework
