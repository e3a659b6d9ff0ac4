#include "scrollbarpicture.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>

namespace ui {

namespace {

// Paints the part source of picture at target, in bands of rows: Qt's raster engine hands a
// blend of more than about a hundred rows to its thread pool, whose wake-ups cost more than
// the rows of a one-pixel edge or a bar's width.
void drawInBands(QPainter &p, const QPoint &target, const QPixmap &picture, const QRect &source)
{
    constexpr int kRows = 64;
    const qreal ratio = picture.devicePixelRatio();
    for (int y = 0; y < source.height(); y += kRows) {
        const QRect band(source.x(), source.y() + y, source.width(),
                         qMin(kRows, source.height() - y));
        p.drawPixmap(QPointF(target) + QPointF(0, y / ratio), picture, band);
    }
}

} // namespace

ScrollBarPicture::ScrollBarPicture(QScrollBar *bar) : QObject(bar), m_bar(bar)
{
    bar->installEventFilter(this);
}

bool ScrollBarPicture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar || event->type() != QEvent::Paint)
        return false;
    QScrollBar *bar = m_bar;
    QStyle *style = bar->style();
    // The hovered or pressed part is drawn from the bar's own state, which only it knows.
    if (bar->underMouse() || bar->isSliderDown() || QWidget::mouseGrabber() == bar ||
        style->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar)) {
        m_picture = QPixmap();
        return false;
    }
    // What QScrollBar::paintEvent draws with no part hovered or pressed.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (option.orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    // the style takes the scroll area's base colour for the bar's background
    const auto *area =
        bar->parentWidget()
            ? qobject_cast<const QAbstractScrollArea *>(bar->parentWidget()->parent())
            : nullptr;
    const Key key{option.rect,
                  int(option.state),
                  int(option.direction),
                  option.palette.cacheKey(),
                  (area ? area->palette() : option.palette).color(QPalette::Base).rgba(),
                  int(option.orientation),
                  option.minimum,
                  option.maximum,
                  option.sliderPosition,
                  option.sliderValue,
                  option.singleStep,
                  option.pageStep,
                  option.upsideDown,
                  bar->devicePixelRatio(),
                  style};
    if (m_picture.isNull() || !(key == m_key)) {
        QPixmap picture(bar->size() * key.ratio);
        picture.setDevicePixelRatio(key.ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, bar);
        p.end();
        m_picture = picture;
        m_key = key;
    }
    QPainter p(bar);
    drawInBands(p, QPoint(0, 0), m_picture, m_picture.rect());
    return true;
}

namespace {

// The frame's own drawing and option, which QFrame keeps to itself and its subclasses.
struct FrameAccess : QFrame
{
    using QFrame::drawFrame;
    using QFrame::initStyleOption;
};

} // namespace

FramePicture::FramePicture(QAbstractScrollArea *area) : QObject(area), m_area(area)
{
    area->installEventFilter(this);
}

bool FramePicture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area || event->type() != QEvent::Paint)
        return false;
    QAbstractScrollArea *area = m_area;
    // the corner between two bars is the area's own painting too
    if (area->horizontalScrollBar()->isVisibleTo(area) &&
        area->verticalScrollBar()->isVisibleTo(area)) {
        m_picture = QPixmap();
        return false;
    }
    QStyleOptionFrame option;
    (area->*&FrameAccess::initStyleOption)(&option);
    const Key key{option.rect,
                  area->contentsRect(),
                  int(option.state),
                  int(option.direction),
                  option.palette.cacheKey(),
                  int(option.frameShape),
                  option.lineWidth,
                  option.midLineWidth,
                  int(option.features),
                  area->devicePixelRatio(),
                  area->style()};
    if (m_picture.isNull() || !(key == m_key)) {
        QPixmap picture(area->size() * key.ratio);
        picture.setDevicePixelRatio(key.ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        (area->*&FrameAccess::drawFrame)(&p);
        p.end();
        m_picture = picture;
        m_key = key;
    }
    QPainter p(area);
    const QRegion edges = QRegion(area->rect()).subtracted(key.contents);
    for (const QRect &r : edges)
        drawInBands(
            p, r.topLeft(), m_picture,
            QRectF(QPointF(r.topLeft()) * key.ratio, QSizeF(r.size()) * key.ratio).toAlignedRect());
    return true;
}

} // namespace ui
