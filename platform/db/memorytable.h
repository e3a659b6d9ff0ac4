#pragma once

#include "query.h"

namespace db {

/// A dataset whose rows live only in memory (the forms' RxMemoryData): fields declared in code,
/// no SQL, no database, nothing ever pending. Everything else is a Query's: states, events, field
/// validation and change handlers, navigation, locate, bookmarks, filter, and the signals that
/// DataSource, the data-aware controls and the grid models follow.
///
/// A post writes the row at once (applyUpdates has nothing to write; cached updates are refused).
/// A text longer than its field's size is cut to the size when written, before the field's
/// onValidate sees it. With sort fields set, the rows are kept in their order: a posted row moves
/// to its place (after the rows with equal keys); an inserted row stays where it was put until it
/// is posted (rows appended and posted with the controls held back are placed when anything
/// next reads the order or a position, as if placed at their posts). Texts sort without regard to
/// letter case, numbers by value, dates by time, nulls first. Inserting, posting, reading a row and
/// locating on the leading sort fields take logarithmic time; a locate on other fields reads the
/// rows in order.
class MemoryTable : public Query
{
    Q_OBJECT
public:
    explicit MemoryTable(QObject *parent = nullptr);

    /// Declares a field (only while closed). size: the most characters a text keeps; -1 gives
    /// a text 20, as the suite's string fields have unless told, and other kinds none; 0 is no
    /// limit. @throw UsageError while open, or for a name already declared.
    Field &addField(const QString &name, FieldKind kind, int size = -1,
                    const QString &displayFormat = {});
    /// Empties the table: closed and opened again (with its events), every row gone.
    void emptyTable();

    /// The sort, as field names separated by ';' ("ProdutoPara; AgruparMaterial"); empty for
    /// none (the rows keep their order). An open table is sorted at once and the current row
    /// stays current. @throw UsageError for a name that is no declared field.
    void setSortFields(const QString &names);
    QString sortFields() const { return m_sortText; }

private:
    QString m_sortText;
};

} // namespace db
