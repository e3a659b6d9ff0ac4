#pragma once

#include <QByteArray>
#include <QString>

namespace tests {

/// One entry of a zip file (stored or deflated), empty when missing.
QByteArray zipEntry(const QString &zipPath, const QString &entryName);

/// The cells of a sheet of an XLSX file as one text, row by row: "A1=s:Nome|B1=n:12.5" with a
/// line per row; s = text (shared or inline), n = number, d = number with a date format (its
/// serial value). sheetFile as in the package ("xl/worksheets/sheet1.xml").
QString xlsxCells(const QString &path,
                  const QString &sheetFile = QStringLiteral("xl/worksheets/sheet1.xml"));

} // namespace tests
