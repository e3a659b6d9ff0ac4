/*
 * Lays out a listing column by column, each as a title on one band and a data text on the other at
 * the same left edge. The next position is read back from the header band, so no running offset is
 * stored and a rejected column must be removed again.
 */
#include <framework/reports/listingbuilder.h>

#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/label.h>
#include <platform/report/report.h>

namespace framework {

namespace {

constexpr double landscapeShift = 328;

} // namespace

void addListingBands(report::Report *report, report::Band *&columnHeader, report::Band *&detail)
{
    columnHeader = new report::Band(report, report::BandKind::ColumnHeader,
                                    QStringLiteral("ColumnHeaderBand1"));
    columnHeader->setHeight(20);
    columnHeader->setColor(QColor(0xC0, 0xC0, 0xC0));
    detail = new report::Band(report, report::BandKind::Detail, QStringLiteral("DetailBand1"));
    detail->setHeight(19);
}

double nextLeft(const report::Band *band)
{
    // With a first column 100 wide at 1, the right edge is 101 and the next column starts at 111.
    return band->printables().isEmpty() ? 1.0 : band->rightmostEdge() + 10.0;
}

ListingBuilder::ListingBuilder(report::Report *report, report::Band *columnHeader,
                               report::Band *detail, QList<report::Printable *> footerItemsToMove,
                               db::Query *dataSet)
    : m_report(report), m_header(columnHeader), m_detail(detail),
      m_footerItems(std::move(footerItemsToMove)), m_dataSet(dataSet)
{
    m_report->setDataSet(dataSet);
}

bool ListingBuilder::addColumn(const QString &caption, int width, Qt::Alignment titleAlignment,
                               const QString &fieldName, Qt::Alignment dataAlignment)
{
    // Taken from the header band alone and used on both bands, which keeps each title above its
    // values.
    const double left = nextLeft(m_header);
    auto *label = new report::Label(m_header, QStringLiteral("QRLabel_") + fieldName, caption);
    label->setBounds(left, 2, width, 16);
    label->setFontBold(true);
    label->setAlignment(titleAlignment);
    label->setTransparent(true);
    label->setAutoSize(false);
    label->setFontSize(8);

    auto *text = new report::DBText(m_detail, QStringLiteral("QRDBText_") + fieldName);
    text->setDataSet(m_dataSet);
    text->setDataField(fieldName);
    text->setBounds(left, 1, width, 16);
    text->setAlignment(dataAlignment);
    text->setAutoSize(false);
    text->setFontSize(8);

    // The portrait test makes the turn and the footer shift happen at most once; an item at 630
    // moves to 958. A report already in landscape keeps its footer positions.
    if (text->right() > m_detail->width() &&
        m_report->orientation() == report::Orientation::Portrait) {
        m_report->setOrientation(report::Orientation::Landscape);
        for (report::Printable *p : m_footerItems)
            p->setLeft(p->left() + landscapeShift);
    }
    // Compared again because the turn may have changed the band's width. Taking both printables
    // off gives the space back, so a narrower column can still fit later. The page stays in
    // landscape even if this column is rejected.
    if (text->right() > m_detail->width()) {
        m_header->removePrintable(label);
        m_detail->removePrintable(text);
        return false;
    }
    return true;
}

} // namespace framework
