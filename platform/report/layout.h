#pragma once

#include "document.h"
#include "rendercontext.h"

#include <QList>

namespace report {

class Band;
class Report;

/// One pass of laying a report's bands out into pages.
class Layout
{
public:
    Layout(const Report &report, RenderContext context);

    Document run();

private:
    void startPage();
    void endPage(bool last);
    /// Prints band at the cursor, starting a new page first when it does not fit.
    void printBand(Band *band);
    bool runBeforePrint(Band *band);
    double heightOf(Band *band) const;
    void produce(Band *band, double top, double height);
    void printGroupHeaders(bool first);
    void printGroupFooters(int fromLevel);
    QVariant groupValue(const Band *header) const;

    const Report &m_report;
    RenderContext m_context;
    Document m_document;
    Page *m_page = nullptr;
    double m_cursor = 0;
    double m_footerTop = 0;
    /// Where the bands under the page and column headers start.
    double m_bodyTop = 0;
    QList<Band *> m_groupHeaders;
    QList<QVariant> m_groupValues;
    QList<int> m_groupColumns;
};

} // namespace report
