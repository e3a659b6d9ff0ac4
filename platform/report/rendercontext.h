#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class Query;
}

namespace report {

/// What the printables of a band see while the report renders: the dataset row being printed,
/// the page, the time of printing and the report's title.
struct RenderContext
{
    db::Query *dataSet = nullptr;
    /// The dataset row printed by detail bands (-1 when there is none).
    int row = -1;
    /// 1-based number of the detail line within the report.
    int detailNumber = 0;
    int pageNumber = 1;
    /// Known only when some printable asks for it (the report is then laid out twice).
    int pageCount = 0;
    QDateTime printDateTime;
    QString reportTitle;
};

} // namespace report
