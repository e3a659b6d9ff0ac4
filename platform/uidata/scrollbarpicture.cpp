#include "scrollbarpicture.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace ui {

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
    p.drawPixmap(0, 0, m_picture);
    return true;
}

} // namespace ui
