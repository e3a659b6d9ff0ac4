#pragma once

#include <QString>

namespace tests {

/// The text pdftotext reads from a PDF file (-layout keeps each printed line together).
QString pdfText(const QString &path);
/// The page size pdfinfo reports for a page, in points ("595 x 842").
QString pdfPageSize(const QString &path, int page = 1);

} // namespace tests
