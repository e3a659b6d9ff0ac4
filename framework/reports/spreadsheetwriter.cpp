/*
 * Exports a dataset to a spreadsheet in two layouts that differ in how a cell gets its type: one
 * judges the formatted text, the other follows the field's kind. Both pass their cell-writing code
 * to writeFile, which handles the replacement of the target and turns file and workbook errors
 * into shell::Error. Data row n goes to sheet row n + 1, below the names.
 */
#include <framework/reports/spreadsheetwriter.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/os/replacingfile.h>
#include <platform/ui/formats.h>
#include <shell/error.h>

#include <platform/xlsx/workbook.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace framework {

namespace {

// Excel's width of a column nobody has sized.
constexpr double kDefaultWidth = 8.43;

[[noreturn]] void cannotWrite(const QString &path, const QString &why)
{
    throw shell::Error(QStringLiteral("Erro ao gravar o arquivo ") + path + QStringLiteral(": ") +
                       why);
}

// Writes the workbook beside path through write(book) and moves it over path once closed.
template <typename Write> void writeFile(const QString &path, Write &&write)
{
    os::ReplacingFile file(path);
    if (!file.open())
        cannotWrite(path, file.errorString());
    // The workbook is given the path and not this device, so the device is closed before the
    // workbook starts writing.
    file.device().close();
    try {
        xlsx::Workbook book(file.path());
        write(book);
        // Closed inside the try so that an error at this stage is reported too, and before the
        // commit so that the complete file is moved. Any exception skips the commit.
        book.close();
    } catch (const xlsx::Error &e) {
        cannotWrite(path, e.reason());
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

// The strict reading of a number: no thousand separators, the workstation's decimal separator.
std::optional<double> readsAsNumber(const QString &text)
{
    const QString t = text.trimmed();
    const ui::FormatSettings &fs = ui::formatSettings();
    // With "." for thousands and "," for decimals, "1234,50" reads as 1234.5 and "1.234,50" is
    // refused.
    if (t.isEmpty() || t.contains(fs.thousandSeparator))
        return std::nullopt;
    QString c = t;
    c.replace(fs.decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

void writeAutomationLayout(const db::Query &query, const QString &path, int columns)
{
    // Zero or a negative count means every field, and a larger one is cut to the fields there are:
    // 8 columns of a 5-field query give 5.
    const int count = columns > 0 ? std::min(columns, query.fieldCount()) : query.fieldCount();
    writeFile(path, [&](xlsx::Workbook &book) {
        xlsx::Sheet sheet = book.addSheet();
        std::vector<double> widths(count, kDefaultWidth);
        for (int row = 0; row < query.rowCount(); ++row) {
            for (int i = 0; i < count; ++i) {
                const db::Field &field = query.field(i);
                if (row == 0) {
                    const QString name = field.displayLabel();
                    // A 10-character name sets the width to 13. A 12-character value then changes
                    // nothing, but one of 14 characters widens the column to 19.
                    if (widths[i] < name.size())
                        widths[i] = name.size() + 3;
                    sheet.writeString(0, i, name);
                }
                const QVariant value = query.valueAt(row, i);
                // A null leaves its cell empty. The test comes after the name is written, so a
                // null in the first row does not cost the column its heading.
                if (value.isNull())
                    continue;
                const QString text = field.format(value, false);
                if (widths[i] < text.size())
                    widths[i] = text.size() + 5;
                // The order decides the type: a number is tried first, then a date, and text is
                // the fallback. The field's kind plays no part, so a text field holding "42" gives
                // a numeric cell.
                if (auto n = readsAsNumber(text))
                    sheet.writeNumber(row + 1, i, *n);
                else if (auto d = ui::parseDateTime(text))
                    sheet.writeDateTime(row + 1, i, *d);
                else
                    sheet.writeString(row + 1, i, text);
            }
        }
        // Columns still at the default need no explicit width.
        for (int i = 0; i < count; ++i)
            if (widths[i] != kDefaultWidth)
                sheet.setColumnWidth(i, widths[i]);
    });
}

void writeWorkbookLayout(const db::Query &query, const QString &path)
{
    writeFile(path, [&](xlsx::Workbook &book) {
        xlsx::Sheet sheet = book.addSheet(QStringLiteral("Relatório"));
        const int count = query.fieldCount();
        // Written ahead of the row loop, so the names appear even when there are no rows.
        for (int i = 0; i < count; ++i)
            sheet.writeString(0, i, query.field(i).displayLabel());
        for (int row = 0; row < query.rowCount(); ++row) {
            for (int i = 0; i < count; ++i) {
                const db::Field &field = query.field(i);
                const QVariant value = query.valueAt(row, i);
                if (value.isNull())
                    continue;
                // Here the field's kind alone picks the cell type, so "42" in a text field stays
                // text.
                switch (field.kind()) {
                case db::FieldKind::Float:
                case db::FieldKind::Integer:
                    sheet.writeNumber(row + 1, i, value.toDouble());
                    break;
                case db::FieldKind::DateTime:
                    sheet.writeDateTime(row + 1, i, value.toDateTime());
                    break;
                default:
                    sheet.writeString(row + 1, i, field.format(value, true));
                    break;
                }
            }
        }
    });
}

} // namespace framework
