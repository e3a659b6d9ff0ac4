/*
 * Walks the dataset row by row and stacks bands down the page at a cursor, turning them into page
 * items. The constructor collects the enabled group headers and their columns, run drives title,
 * groups, details and summary, and printBand breaks the page when a band would cross the footer.
 * These steps share the context, the cursor and the current page, so startPage must come before
 * any band is printed. A Layout serves one run, because run moves its document out.
 */
#include "layout.h"

#include "band.h"
#include "printable.h"
#include "report.h"

#include <platform/db/field.h>
#include <platform/db/query.h>

namespace report {

Layout::Layout(const Report &report, RenderContext context)
    : m_report(report), m_context(std::move(context))
{
    for (Band *band : m_report.bands())
        if (band->kind() == BandKind::GroupHeader && band->isEnabled()) {
            m_groupHeaders << band;
            db::Query *q = m_context.dataSet;
            const db::Field *f = q && q->isActive() ? q->findField(band->groupField()) : nullptr;
            // Column -1 marks a field that could not be resolved. groupValue is then invalid for
            // every row, so such a group never changes by itself.
            m_groupColumns << (f ? f->index() : -1);
        }
    m_groupValues.resize(m_groupHeaders.size());
}

Document Layout::run()
{
    m_document.title = m_context.reportTitle;
    // Disabled printables are prepared too, so one that a beforePrint handler enables later is
    // ready.
    for (Band *band : m_report.bands())
        for (Printable *p : band->printables())
            p->prepare(m_context);

    db::Query *q = m_context.dataSet;
    const bool hasData = q && q->isActive();
    const int rows = hasData ? q->rowCount() : 0;
    // An active dataset without rows ends here with a title and no pages, whereas having no active
    // dataset prints the detail once.
    if (hasData && rows == 0 && !m_report.printIfEmpty())
        return std::move(m_document);

    startPage();
    if (Band *title = m_report.band(BandKind::Title))
        printBand(title);
    Band *detail = m_report.band(BandKind::Detail);
    if (!hasData) {
        if (detail)
            printBand(detail);
    } else {
        for (int row = 0; row < rows; ++row) {
            m_context.row = row;
            m_context.detailNumber = row + 1;
            printGroupHeaders(row == 0);
            if (detail)
                printBand(detail);
            // Groups end before a changed value of the next row, and after the last row.
            if (row + 1 == rows) {
                printGroupFooters(0);
            } else {
                // groupValue reads the context's row, so the context moves ahead for the
                // comparison and back before the footers print; they still see the last row of the
                // closing group.
                m_context.row = row + 1;
                // The outermost changed level wins: with levels 0 and 1, a change at 0 closes both
                // groups, a change at 1 only the inner one.
                int changed = -1;
                for (int level = 0; level < m_groupHeaders.size() && changed < 0; ++level)
                    if (groupValue(m_groupHeaders[level]) != m_groupValues[level])
                        changed = level;
                m_context.row = row;
                if (changed >= 0)
                    printGroupFooters(changed);
            }
        }
    }
    if (Band *summary = m_report.band(BandKind::Summary))
        printBand(summary);
    endPage(true);
    return std::move(m_document);
}

QVariant Layout::groupValue(const Band *header) const
{
    const int level = int(m_groupHeaders.indexOf(const_cast<Band *>(header)));
    // A header that is not in the list has level -1, which value() also turns into column -1.
    const int column = m_groupColumns.value(level, -1);
    if (column < 0 || m_context.row < 0)
        return {};
    return m_context.dataSet->valueAt(m_context.row, column);
}

void Layout::printGroupHeaders(bool first)
{
    bool restart = first;
    for (int level = 0; level < m_groupHeaders.size(); ++level) {
        const QVariant value = groupValue(m_groupHeaders[level]);
        if (restart || value != m_groupValues[level]) {
            restart = true; // an outer group change restarts the inner ones
            m_groupValues[level] = value;
            printBand(m_groupHeaders[level]);
        }
    }
}

void Layout::printGroupFooters(int fromLevel)
{
    // Footers close from the innermost level outwards, the reverse of the headers.
    for (int level = int(m_groupHeaders.size()) - 1; level >= fromLevel; --level)
        if (Band *footer = m_groupHeaders[level]->footerBand())
            printBand(footer);
}

void Layout::startPage()
{
    Page page;
    page.size = m_report.frame().paperSize();
    m_document.pages.push_back(std::move(page));
    // push_back may move the stored pages, so this pointer is taken anew for each page.
    m_page = &m_document.pages.back();
    m_context.pageNumber = m_document.pageCount();

    const QRectF content = m_report.frame().contentRect();
    m_cursor = content.top();
    m_footerTop = content.bottom();
    if (Band *footer = m_report.band(BandKind::PageFooter); footer && footer->isEnabled())
        m_footerTop -= footer->height();

    const bool first = m_document.pageCount() == 1;
    if (Band *header = m_report.band(BandKind::PageHeader);
        header && (!first || m_report.firstPageHeader()))
        if (runBeforePrint(header)) {
            const double h = heightOf(header);
            // Drawn directly, since printBand could call startPage again from inside startPage.
            produce(header, m_cursor, h);
            m_cursor += h;
        }
    if (Band *columns = m_report.band(BandKind::ColumnHeader))
        if (runBeforePrint(columns)) {
            const double h = heightOf(columns);
            produce(columns, m_cursor, h);
            m_cursor += h;
        }
    m_bodyTop = m_cursor;
}

void Layout::endPage(bool last)
{
    Band *footer = m_report.band(BandKind::PageFooter);
    if (!footer || !footer->isEnabled() || (last && !m_report.lastPageFooter()))
        return;
    if (!runBeforePrint(footer))
        return;
    produce(footer, m_footerTop, footer->height());
}

bool Layout::runBeforePrint(Band *band)
{
    if (!band->isEnabled())
        return false;
    bool print = true;
    if (band->beforePrint)
        band->beforePrint(*band, print);
    return print;
}

double Layout::heightOf(Band *band) const
{
    double h = band->height();
    // A band 20 high with a text at top 5 that needs 40 becomes 45 high.
    for (const Printable *p : band->printables())
        if (p->isEnabled())
            h = std::max(h, p->top() + p->requiredHeight(m_context));
    return h;
}

void Layout::printBand(Band *band)
{
    // The handler runs before measuring, so what it changes counts in the height. It runs once,
    // even if the band moves to a new page.
    if (!runBeforePrint(band))
        return;
    double h = heightOf(band);
    // A page that holds nothing yet takes the band whatever its height.
    if (m_cursor + h > m_footerTop && m_cursor > m_bodyTop) {
        // The footer has to go out while m_page is still the old page; startPage then replaces the
        // page and resets the cursor.
        endPage(false);
        startPage();
    }
    // Taller than a whole page: printed clipped at the footer.
    h = std::min(h, std::max(0.0, m_footerTop - m_cursor));
    produce(band, m_cursor, h);
    m_cursor += h;
}

void Layout::produce(Band *band, double top, double height)
{
    const double left = m_report.frame().contentRect().left();
    // The fill is added ahead of the printables' items so that it lies beneath them.
    if (band->color().isValid()) {
        PageItem fill;
        fill.kind = PageItem::Kind::Fill;
        fill.name = band->objectName();
        fill.rect = QRectF(left, top, band->width(), height);
        fill.color = band->color();
        m_page->items.push_back(std::move(fill));
    }
    const QPointF origin(left, top);
    // A printable whose top is at or below the band's height is left out whole.
    for (const Printable *p : band->printables())
        if (p->isEnabled() && p->top() < height)
            p->produce(m_context, origin, *m_page);
}

} // namespace report
