#pragma once

#include <QList>
#include <QString>

namespace db {
class Query;
}

namespace report {
class Band;
class Printable;
class Report;
} // namespace report

namespace framework {

/// Adds the columns of a listing built from a grid: a bold title label on the column-header
/// band and a data text on the detail band per column, each 10 units right of the rightmost
/// printable of its band (at 1 on an empty band). A column that passes the detail band's width
/// turns the page to landscape once (the footer's issue and page items move 328 units right);
/// one that still does not fit is left out, and the next columns are still tried.
class ListingBuilder
{
public:
    /// Makes dataSet the report's dataset.
    ListingBuilder(report::Report *report, report::Band *columnHeader, report::Band *detail,
                   QList<report::Printable *> footerItemsToMove, db::Query *dataSet);

    db::Query *dataSet() const { return m_dataSet; }

    /// Adds one column; false when it was left out.
    bool addColumn(const QString &caption, int width, Qt::Alignment titleAlignment,
                   const QString &fieldName, Qt::Alignment dataAlignment);

private:
    report::Report *m_report;
    report::Band *m_header;
    report::Band *m_detail;
    QList<report::Printable *> m_footerItems;
    db::Query *m_dataSet;
};

/// Adds the listing's column-header band (silver) and detail band to report.
void addListingBands(report::Report *report, report::Band *&columnHeader, report::Band *&detail);

/// Where a band's next printable goes: 10 units right of its rightmost printable, or 1.
double nextLeft(const report::Band *band);

} // namespace framework
