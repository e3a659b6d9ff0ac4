/*
 * Draws a frameless container whose caption is painted by hand over the frame's own painting,
 * since QFrame has no text; changing the caption therefore has to ask for a repaint.
 */
#include "panel.h"

#include <QPainter>

namespace ui {

Panel::Panel(QWidget *parent, const QString &name, const QString &caption)
    : QFrame(parent), Control(this, "TPanel"), m_caption(caption)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setColor(clBtnFace);
}

void Panel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void Panel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

} // namespace ui
