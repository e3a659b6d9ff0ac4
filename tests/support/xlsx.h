#pragma once

#include <QByteArray>
#include <QString>

namespace tests {

/// One entry of a zip file (stored or deflated), empty when missing.
QByteArray zipEntry(const QString &zipPath, const QString &entryName);

/// The cells of a sheet of an XLSX file as one text, a line per row, cells apart by "|":
///   A1=s:Nome|B1=n:12.5|C1=n[dd/mm/yyyy]:46372|D1=b:1
/// s = text (shared or inline), n = number, with its cell's number format in brackets when it
/// has one (dates are numbers in a date format), b = boolean. sheet counts from 1.
QString xlsxCells(const QString &path, int sheet = 1);

} // namespace tests
