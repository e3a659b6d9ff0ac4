/*
 * Shows one page of a document in a scrolling viewport. The scale is worked out on demand from the
 * zoom mode, the page size and the viewport, and both painting and scroll ranges depend on it.
 * Whatever changes one of these must therefore be followed by updateScrollBars. The current page
 * is 0 while the document is empty and otherwise a valid 1-based number.
 */
#include "previewview.h"

#include "pagepainter.h"

#include <QPainter>
#include <QScrollBar>

namespace report {

PreviewView::PreviewView(QWidget *parent, const QString &name) : QAbstractScrollArea(parent)
{
    setObjectName(name);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PreviewView::setDocument(Document document)
{
    m_document = std::move(document);
    m_page = m_document.isEmpty() ? 0 : 1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Emitted even if the number is the same as before, since the content is new.
    Q_EMIT pageChanged(m_page);
    Q_EMIT statusChanged(statusText());
}

void PreviewView::gotoPage(int page)
{
    if (m_document.isEmpty())
        return;
    // The empty check above keeps the clamp's bounds in order. With 5 pages, 0 becomes 1 and 9
    // becomes 5, so stepping past either end stays there.
    page = std::clamp(page, 1, pageCount());
    // Comes before the same-page test, so asking for the current page still scrolls to its top.
    verticalScrollBar()->setValue(0);
    if (page == m_page)
        return;
    m_page = page;
    updateScrollBars();
    viewport()->update();
    Q_EMIT pageChanged(m_page);
    Q_EMIT statusChanged(statusText());
}

void PreviewView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    updateScrollBars();
    viewport()->update();
}

void PreviewView::setZoomPercent(int percent)
{
    // At least 1 percent, which keeps the scale above zero.
    m_percent = std::max(1, percent);
    setZoomMode(ZoomMode::Percent);
}

int PreviewView::zoomPercent() const
{
    // Rounds to the nearest percent: a scale of 0.876 gives 88.
    return int(pixelsPerUnit() * 100 + 0.5);
}

QSizeF PreviewView::pageSize() const
{
    // A fixed size stands in without a page, so the scale never divides by zero here.
    if (m_page <= 0)
        return {794, 1123};
    return m_document.pages[m_page - 1].size;
}

double PreviewView::pixelsPerUnit() const
{
    const QSizeF page = pageSize();
    // A viewport 854 wide leaves 794 between the margins, so a page 794 wide gets scale 1. The
    // minimum of 1 keeps the scale positive in a tiny viewport.
    const double availableWidth = std::max(1, viewport()->width() - 2 * pageMargin);
    const double availableHeight = std::max(1, viewport()->height() - 2 * pageMargin);
    switch (m_mode) {
    case ZoomMode::PageWidth:
        return availableWidth / page.width();
    case ZoomMode::WholePage:
        return std::min(availableWidth / page.width(), availableHeight / page.height());
    case ZoomMode::Percent:
        break;
    }
    return m_percent / 100.0;
}

void PreviewView::updateScrollBars()
{
    const QSizeF page = pageSize() * pixelsPerUnit();
    const int w = int(page.width()) + 2 * pageMargin;
    const int h = int(page.height()) + 2 * pageMargin;
    // An 854 pixel extent in a 600 pixel viewport scrolls from 0 to 254; one that fits gets an
    // empty range.
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PreviewView::scrollSteps(int horizontal, int vertical)
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // The scroll bar itself limits the value to its range.
    h->setValue(h->value() + horizontal * h->singleStep());
    v->setValue(v->value() + vertical * v->singleStep());
}

bool PreviewView::isAtTop() const
{
    // When the page fits, minimum and maximum coincide, so this and isAtBottom are both true.
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

bool PreviewView::isAtBottom() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

void PreviewView::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void PreviewView::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString PreviewView::statusText() const
{
    if (m_document.isEmpty())
        return QStringLiteral("Nenhuma página");
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount());
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewView::paintEvent(QPaintEvent *)
{
    if (m_page <= 0)
        return;
    QPainter painter(viewport());
    const double s = pixelsPerUnit();
    const QSizeF size = pageSize() * s;
    // Centres a page that has room and otherwise starts it at the margin: in 1000 pixels, a page
    // of 794 starts at 103, one of 1200 at 30.
    const double x = std::max(double(pageMargin), (viewport()->width() - size.width()) / 2) -
                     horizontalScrollBar()->value();
    const double y = pageMargin - verticalScrollBar()->value();
    // paintPage draws from the painter's origin, so the origin moves to the page's corner.
    painter.translate(x, y);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPage(painter, m_document.pages[m_page - 1], s);
}

} // namespace report
