#pragma once

#include <QString>

namespace db {
class Query;
}

namespace framework {

/// Writes the rows of a dataset to an XLSX file in the two layouts of the report dialogs. The
/// dataset is read by row index, so its current row and its events stay untouched. The file is
/// written beside the target and moved over it once complete (a failure leaves an older file as
/// it was) and gets no execute permission.
///
/// Office-automation layout: one sheet; row 1 holds the display names; a value goes in as a
/// number when its text reads as a number, else as a date-time when it reads as a date, else as
/// text; a column widens to its name's length + 3 and to a value's length + 5 when narrower. Only
/// the first `columns` fields (every field when 0); an empty dataset writes an empty sheet.
/// @throw shell::Error when the file cannot be written.
void writeAutomationLayout(const db::Query &query, const QString &path, int columns);

/// Workbook layout: one sheet "Relatório"; row 1 holds the display names of every field (also
/// for an empty dataset); floats and integers as numbers, dates as date-times, the rest as the
/// display text. @throw shell::Error when the file cannot be written.
void writeWorkbookLayout(const db::Query &query, const QString &path);

} // namespace framework
