/*
 * Adds a row of captioned bands above a table view's column titles. applyColumns() moves the
 * header sections so that columns of one band stand together, and the event filter paints each
 * band over the span of its visible columns. Nothing about the spans is stored: they are measured
 * from the header at every paint, so resizing, moving or scrolling columns only has to request a
 * repaint.
 */
#include "gridbandedtableview.h"

#include <platform/ui/stylesheet.h>

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace ui {

GridBandedTableView::GridBandedTableView(QWidget *parent, const QString &name)
    : GridTableView(parent, name, "TcxGridDBBandedTableView", QStringLiteral("Default2"))
{
    topBar()->installEventFilter(this);
    topBar()->setFixedHeight(fontMetrics().height() + 6);
    connect(tableView()->horizontalHeader(), &QHeaderView::sectionResized, topBar(),
            qOverload<>(&QWidget::update));
    connect(tableView()->horizontalHeader(), &QHeaderView::sectionMoved, topBar(),
            qOverload<>(&QWidget::update));
    // the bands sit over their columns wherever the columns are scrolled
    connect(tableView()->horizontalScrollBar(), &QScrollBar::valueChanged, topBar(),
            qOverload<>(&QWidget::update));
}

int GridBandedTableView::addBand(const QString &caption)
{
    m_bands << caption;
    topBar()->show();
    topBar()->update();
    return int(m_bands.size()) - 1;
}

void GridBandedTableView::setBandCaption(int band, const QString &caption)
{
    if (band < 0 || band >= m_bands.size())
        return;
    m_bands[band] = caption;
    topBar()->update();
}

void GridBandedTableView::applyColumns()
{
    GridTableView::applyColumns();
    // visual order: by band, then by column position
    QList<int> order;
    for (int i = 0; i < columnCount(); ++i)
        order << i;
    // The sort is stable, so columns of one band keep their own order: columns 0 to 3 in bands 1,
    // 0, 1, 0 give the order 1, 3, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return column(a)->band() < column(b)->band(); });
    QHeaderView *h = tableView()->horizontalHeader();
    // Fills positions from the left. A section still to be placed lies at or right of visual, so
    // moving it never disturbs those already set.
    for (int visual = 0; visual < order.size(); ++visual) {
        const int from = h->visualIndex(order.at(visual));
        if (from != visual)
            h->moveSection(from, visual);
    }
}

bool GridBandedTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != topBar() || event->type() != QEvent::Paint)
        return GridTableView::eventFilter(watched, event);
    QPainter p(topBar());
    const StyleSheet *sheet = gridStyleSheet();
    const std::optional<GridStyle> s =
        sheet ? sheet->style(StyleSheet::Element::BandHeader) : std::nullopt;
    p.fillRect(topBar()->rect(), s ? s->color : palette().window().color());
    p.setPen(s ? s->textColor : palette().windowText().color());
    QHeaderView *h = tableView()->horizontalHeader();
    for (int band = 0; band < m_bands.size(); ++band) {
        // Inverted limits: a band with no visible column keeps them and is skipped below.
        int left = INT_MAX, right = INT_MIN;
        for (int i = 0; i < columnCount(); ++i) {
            if (column(i)->band() != band || h->isSectionHidden(i))
                continue;
            // Section positions are relative to the header's viewport, so the table's frame width
            // is added to line up with the top bar.
            const int x = h->sectionViewportPosition(i) + tableView()->frameWidth();
            left = qMin(left, x);
            right = qMax(right, x + h->sectionSize(i));
        }
        if (left >= right)
            continue;
        const QRect r(left, 0, right - left, topBar()->height());
        // An outline is drawn one pixel beyond the rectangle's width and height, hence the trim on
        // the right and bottom.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r, Qt::AlignCenter, m_bands.at(band));
    }
    // Ends the paint event here, so the top bar's own painting does not run over the bands.
    return true;
}

} // namespace ui
