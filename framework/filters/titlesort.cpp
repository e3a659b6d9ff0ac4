/*
 * Turns a title click into a new ORDER BY: the query behind a grid or column is found, sqlrewrite
 * derives the new text from the current one, and reopenWithSql closes, replaces and re-opens. The
 * toggling rewrites read the present direction from the SQL text itself, while sortViewByTitle
 * keeps it as a property on the column and passes it in. toggleTitleSort and OrdenaPorColuna also
 * hand the column to the browse that owns the query, once the re-open has gone through.
 */
#include <framework/filters/titlesort.h>

#include <framework/filters/sqlrewrite.h>

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QHeaderView>
#include <QTableView>

namespace framework {

db::Query *queryDaGrade(const ui::DBGrid *grid)
{
    db::DataSource *ds = grid ? grid->dataSource() : nullptr;
    return ds ? ds->dataSet() : nullptr;
}

db::Query *queryOfColumn(const ui::GridColumn *column)
{
    // Walks up the QObject parents, starting above the column itself, and stops at the nearest
    // grid or table view. That one decides the answer even when it has no query, so an outer grid
    // is not tried.
    for (QObject *o = column ? column->parent() : nullptr; o; o = o->parent()) {
        if (auto *grid = qobject_cast<ui::DBGrid *>(o))
            return queryDaGrade(grid);
        if (auto *view = qobject_cast<ui::GridTableView *>(o))
            return view->dataSource() ? view->dataSource()->dataSet() : nullptr;
    }
    return nullptr;
}

void sortEntryGrid5ByTitle(ui::GridColumn *column, const QString &direcao)
{
    // A null column yields no query, so fieldName() is reached only with a real column.
    if (db::Query *q = queryOfColumn(column))
        sortEntryGrid5ByTitle(*q, column->fieldName(), direcao);
}

void sortDetailByTitle(ui::GridColumn *column)
{
    if (db::Query *q = queryOfColumn(column))
        sortDetailByTitle(*q, column->fieldName());
}

// The direction a table view shows for a column, kept on the column (the view sorts nothing
// itself: the order comes from the query).
static const char kOrdemVisao[] = "ordemTitulo";

void sortViewByTitle(ui::GridTableView *view, ui::GridColumn *column)
{
    db::DataSource *ds = view && column ? view->dataSource() : nullptr;
    db::Query *q = ds ? ds->dataSet() : nullptr;
    if (!q)
        return;
    // The property holds the Qt order plus one, because an unset property reads as 0, which is
    // also Qt::AscendingOrder. First click: 0, so ascending, stores 1; second: 1, so descending,
    // stores 2; third: 2, so ascending again.
    const bool ascendente = column->property(kOrdemVisao).toInt() == Qt::AscendingOrder + 1;
    const Qt::SortOrder ordem = ascendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortEntryGrid5ByTitle(*q, column->fieldName(),
                          ordem == Qt::DescendingOrder ? QStringLiteral("DESC")
                                                       : QStringLiteral("ASC"));
    // The marks change only after the query has re-opened; an exception above leaves them and the
    // header arrow as they were. Clearing every column first means that returning to a column
    // sorted earlier starts at ascending.
    for (ui::GridColumn *c : view->columns())
        c->setProperty(kOrdemVisao, QVariant());
    column->setProperty(kOrdemVisao, int(ordem) + 1);
    QHeaderView *header = view->tableView()->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(int(view->columns().indexOf(column)), ordem);
}

void reopenWithSql(db::Query &q, const QString &sql)
{
    ui::WaitCursor wait;
    // The text is replaced while the query is closed. When open() throws, the new SQL stays in q,
    // so a caller that wants the old text back must have copied it beforehand.
    q.close();
    q.setSql(sql);
    q.open();
}

static void guardaNoDono(db::Query &q, const QString &campo)
{
    // A cross-cast: the parent need not be a FilterOrderHolder, and it may own further queries.
    // The column is kept only when q is the very query its filter rewrites, and it is stored
    // already quoted by columnName.
    auto *browse = dynamic_cast<FilterOrderHolder *>(q.parent());
    if (browse && browse->queryDoFiltro() == &q)
        browse->guardaOrdem(columnName(campo));
}

void toggleTitleSort(db::Query &q, const QString &campo)
{
    reopenWithSql(q, toggleTitleSortSql(q.sql().text(), campo));
    guardaNoDono(q, campo);
}

void sortEntryGrid5ByTitle(db::Query &q, const QString &campo, const QString &direcao)
{
    reopenWithSql(
        q, sortEntryGrid5ByTitleSql(q.sql().lines(), campo, direcao).join(QLatin1Char('\n')));
}

void sortDetailByTitle(db::Query &q, const QString &campo)
{
    reopenWithSql(q, sortDetailByTitleSql(q.sql().lines(), campo).join(QLatin1Char('\n')));
}

void sortLookupByTitle(db::Query &q, const QString &campo)
{
    reopenWithSql(q, sortLookupByTitleSql(q.sql().lines(), campo).join(QLatin1Char('\n')));
}

} // namespace framework

using namespace framework;

void OrdenaPorColuna(ui::DBGrid *&Grid, ui::GridColumn *Column)
{
    db::Query *q = queryDaGrade(Grid);
    if (!q || !Column)
        return;
    // The column as the server spells it: a grid names it in capitals, the server folds it.
    const db::Field *field = q->findField(Column->fieldName());
    // A column without a matching field in the query falls back to its own name.
    const QString campo = field ? field->fieldName() : Column->fieldName();
    reopenWithSql(*q, sortByColumnSql(q->sql().text(), campo));
    guardaNoDono(*q, campo);
}

namespace {

void alternaOrdem(db::Query *q, const QString &campo)
{
    // Copied before the re-open, which overwrites the text before the open can fail.
    const QString previous = q->sql().text();
    try {
        // Only db::Error leads to the restore; any other exception passes straight on.
        reopenWithSql(*q, toggleColumnOrderSql(previous, campo));
    } catch (const db::Error &) {
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Erro no filtro!"),
                   [&] { reopenWithSql(*q, previous); });
    }
}

} // namespace

void AlternaOrdemColuna(ui::DBGrid *&Grid, ui::GridColumn *Column)
{
    if (db::Query *q = queryDaGrade(Grid); q && Column)
        alternaOrdem(q, Column->fieldName());
}

void AlternaOrdemColuna(ui::GridTableView *Grid, ui::GridColumn *Column)
{
    // The query comes from the column's own parents; Grid is only tested for null.
    db::Query *q = Grid && Column ? queryOfColumn(Column) : nullptr;
    if (!q)
        return;
    // The column as the server spells it: a view names it in capitals, the server folds it.
    const db::Field *field = q->findField(Column->fieldName());
    alternaOrdem(q, field ? field->fieldName() : Column->fieldName());
}
