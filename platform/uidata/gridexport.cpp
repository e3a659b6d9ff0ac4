/*
 * Writes a grid's visible columns that have a field to an xlsx workbook, with a bold heading row
 * and one row per dataset record. The exportGridToXlsx overloads put the columns in screen order
 * and pass them to exportToXlsx, which checks that the dataset is open, gathers what the writer
 * needs and commits the file once the workbook is complete. Failures of the file or the workbook
 * are raised as db::UsageError.
 */
#include "gridexport.h"

#include "datasetmodel.h"
#include "dbgrid.h"
#include "gridcolumn.h"
#include "gridtableview.h"

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/os/replacingfile.h>

#include <platform/xlsx/workbook.h>

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// What writeWorkbook needs of a column, gathered beforehand so that it reads only the query. The
// field number is the one valueAt takes.
struct Column
{
    QString caption;
    int field = -1;
    db::FieldKind kind = db::FieldKind::String;
    int width = 64;
    QString numberFormat; // Excel's, from the field's display format
};

// One section of a display format ("###,###,##0.00", ",0.00", "0.000") as Excel writes it:
// a comma anywhere in the digits means thousand separators; literals around the digits stay.
QString excelSection(const QString &section)
{
    auto isDigitChar = [](QChar c) { return c == '0' || c == '#' || c == ',' || c == '.'; };
    // Finds the span from the first to the last digit character outside quotes; the text on either
    // side is literal. In 'No. '0 the quoted point does not start the number.
    int first = -1, last = -1;
    bool quoted = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (quoted) {
            // Only the character that opened the quote closes it, so a double quote between single
            // ones is part of the text.
            quoted = c != quote;
            continue;
        }
        if (c == '\'' || c == '"') {
            quoted = true;
            quote = c;
            continue;
        }
        if (isDigitChar(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Excel quotes literal text with double quotes only.
    auto literal = [](QString text) { return text.replace(QLatin1Char('\''), QLatin1Char('"')); };
    if (first < 0)
        return literal(section);
    const QString core = section.mid(first, last - first + 1);
    const int point = core.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? core : core.left(point);
    QString decimals;
    if (point >= 0)
        for (QChar c : core.mid(point + 1))
            if (c == '0' || c == '#')
                decimals += c;
    // "###,###,##0.00" has a comma and one zero before the point, so it becomes "#,##0.00".
    // Without a comma the zeros stay as counted: "000" remains "000", and "##" shrinks to "#".
    const int zeros = int(integer.count(QLatin1Char('0')));
    QString digits = integer.contains(QLatin1Char(','))
                         ? QStringLiteral("#,##") + QString(std::max(1, zeros), QLatin1Char('0'))
                     : zeros == 0 ? QStringLiteral("#")
                                  : QString(zeros, QLatin1Char('0'));
    if (!decimals.isEmpty())
        digits += QLatin1Char('.') + decimals;
    // 'R$ ',0.00 comes out as "R$ "#,##0.00.
    return literal(section.left(first)) + digits + literal(section.mid(last + 1));
}

} // namespace

QString excelNumberFormat(const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return {};
    // Sections are converted one by one and empty ones are kept, because their position carries
    // the meaning: ",0.00;-,0.00" becomes "#,##0.00;-#,##0.00".
    QStringList sections;
    for (const QString &section : displayFormat.split(QLatin1Char(';')))
        sections << excelSection(section);
    return sections.join(QLatin1Char(';'));
}

namespace {

// The visible columns of a header in the order the user sees them.
QList<GridColumn *> shownOrder(const QList<GridColumn *> &columns, const QHeaderView *header)
{
    // Hidden columns are in the result too; exportToXlsx leaves them out. For columns A, B, C with
    // B dragged to the front, visual position 0 gives logical index 1, so B comes first.
    QList<GridColumn *> ordered;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < columns.size())
            ordered << columns.at(logical);
    }
    // Columns the header does not know yet keep their own order.
    for (GridColumn *c : columns)
        if (!ordered.contains(c))
            ordered << c;
    return ordered;
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw db::UsageError(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason));
}

// Writes the workbook at file; rows go out as they are written, so widths come first.
void writeWorkbook(const QString &file, const db::Query &q, const std::vector<Column> &columns)
{
    xlsx::Workbook book(file, {.constantMemory = true});
    xlsx::Sheet sheet = book.addSheet();
    const xlsx::Format header = book.boldFormat();
    // Runs parallel to columns; a column without a number format keeps a default Format.
    std::vector<xlsx::Format> numbers(columns.size());
    for (size_t c = 0; c < columns.size(); ++c)
        if (!columns[c].numberFormat.isEmpty())
            numbers[c] = book.numberFormat(columns[c].numberFormat);

    for (size_t c = 0; c < columns.size(); ++c) {
        // Excel hides a column of width 0, hence at least one pixel.
        sheet.setColumnPixels(int(c), std::max(1, columns[c].width));
        sheet.writeString(0, int(c), columns[c].caption, header);
    }
    const int rows = q.rowCount();
    // Goes row by row, since constant memory mode does not let the writer return to an earlier
    // row. Record r lands on sheet row r + 1, below the headings.
    for (int r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column &column = columns[c];
            const QVariant v = q.valueAt(r, column.field);
            // A null leaves its cell empty instead of writing 0 or false.
            if (v.isNull())
                continue;
            const int col = int(c);
            switch (column.kind) {
            case db::FieldKind::Float:
            case db::FieldKind::Integer:
                sheet.writeNumber(r + 1, col, v.toDouble(), numbers[c]);
                break;
            case db::FieldKind::DateTime:
                sheet.writeDateTime(r + 1, col, v.toDateTime());
                break;
            case db::FieldKind::Boolean:
                sheet.writeBoolean(r + 1, col, v.toBool());
                break;
            // A blob column keeps its heading, but its cells stay empty.
            case db::FieldKind::Blob:
                break;
            case db::FieldKind::String:
            case db::FieldKind::Memo:
                sheet.writeString(r + 1, col, v.toString());
                break;
            }
        }
    }
    // The workbook must be finished before the caller commits the file.
    book.close();
}

} // namespace

void exportToXlsx(const DataSetModel &model, const QList<GridColumn *> &columns,
                  const QString &path)
{
    const db::Query *q = model.dataSet();
    if (!q || q->state() == db::DataSetState::Inactive)
        throw db::UsageError(QStringLiteral("O grid não tem dados abertos para exportar."));
    std::vector<Column> shown;
    for (GridColumn *c : columns) {
        if (!c->isVisible())
            continue;
        // A column that is not in the model, or has no field, has no values to read and is
        // skipped.
        const int index = model.columns().indexOf(c);
        db::Field *f = index >= 0 ? model.fieldOf(index) : nullptr;
        if (!f)
            continue;
        // Only numbers take their display format along; that of a date or a text is not passed on.
        const bool number =
            f->kind() == db::FieldKind::Float || f->kind() == db::FieldKind::Integer;
        shown.push_back({c->caption().isEmpty() ? f->displayLabel() : c->caption(), f->index(),
                         f->kind(), c->width(),
                         number ? excelNumberFormat(f->displayFormat()) : QString()});
    }

    os::ReplacingFile file(path);
    if (!file.open())
        cannotWrite(path, file.errorString());
    // The workbook opens the file itself by its path, so this handle is released first.
    file.device().close();
    try {
        writeWorkbook(file.path(), *q, shown);
    } catch (const xlsx::Error &e) {
        cannotWrite(path, e.reason());
    }
    // Reached only when the workbook was written whole, as a failed write has thrown by now.
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

// Reads the dataset model, not the rows as the view lays them out, so records inside collapsed
// groups are exported too.
void exportGridToXlsx(const GridTableView &view, const QString &path)
{
    exportToXlsx(*view.dataModel(),
                 shownOrder(view.columns(), view.tableView()->horizontalHeader()), path);
}

void exportGridToXlsx(const DBGrid &grid, const QString &path)
{
    exportToXlsx(*grid.dataModel(), shownOrder(grid.columns(), grid.horizontalHeader()), path);
}

} // namespace ui
