#pragma once

// Title sorts: each rewrites the SQL of the grid's query (sqlrewrite) and re-opens it under
// the hourglass cursor. The base forms and lookup dialogs call these from their title clicks.

#include <QString>

namespace db {
class Query;
}
namespace ui {
class DBGrid;
class GridColumn;
class GridTableView;
} // namespace ui

namespace framework {

/// A browse that keeps the sort chosen by a title click for its next free-text filter.
class FilterOrderHolder
{
public:
    virtual ~FilterOrderHolder() = default;
    /// The query the browse's filter rewrites.
    virtual db::Query *queryDoFiltro() const = 0;
    virtual void guardaOrdem(const QString &colunaQuoted) = 0;
};

/// The query shown by grid; nullptr when it has none.
db::Query *queryDaGrade(const ui::DBGrid *grid);

/// The query of the grid (DBGrid or table view) that shows column; nullptr when none.
db::Query *queryOfColumn(const ui::GridColumn *column);

/// Replaces the SQL of q and opens it, with the hourglass cursor (parameters keep their values).
void reopenWithSql(db::Query &q, const QString &sql);

/// The toggling sort of the generation-2 browse; stores the column in the browse that owns q.
void toggleTitleSort(db::Query &q, const QString &campo);
void sortEntryGrid5ByTitle(db::Query &q, const QString &campo, const QString &direcao = {});
void sortDetailByTitle(db::Query &q, const QString &campo);
void sortLookupByTitle(db::Query &q, const QString &campo);
/// The title click of a base form's grid: the sort above on the query of the column's grid.
void sortEntryGrid5ByTitle(ui::GridColumn *column, const QString &direcao = {});
void sortDetailByTitle(ui::GridColumn *column);
/// The title click of a browse's table view: the browse's sort on the view's query by column,
/// descending when the view shows column sorted ascending, else ascending; the view then shows
/// column sorted that way (and no other column sorted).
void sortViewByTitle(ui::GridTableView *view, ui::GridColumn *column);

} // namespace framework

/// Orders the grid's query by the column, ascending, with no direction suffix.
void OrdenaPorColuna(ui::DBGrid *&Grid, ui::GridColumn *Column);
/// The lower-case "where" / "order by" rewrite; on a failing open shows "Erro no filtro!", puts
/// the previous SQL back, re-opens and aborts.
void AlternaOrdemColuna(ui::DBGrid *&Grid, ui::GridColumn *Column);
/// The same rewrite on the query a table view's column shows.
void AlternaOrdemColuna(ui::GridTableView *Grid, ui::GridColumn *Column);
