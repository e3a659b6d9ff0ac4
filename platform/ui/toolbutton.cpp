/*
 * Shows a tool-bar separator as a QFrame: a sunken vertical line for Divider, no frame at all for
 * Separator.
 */
#include "toolbutton.h"

namespace ui {

ToolButton::ToolButton(QWidget *parent, const QString &name, Style style)
    : QFrame(parent), Control(this, "TToolButton"), m_style(style)
{
    setObjectName(name);
    setStyle(style);
    resize(8, 22);
}

void ToolButton::setStyle(Style style)
{
    m_style = style;
    setFrameShape(style == Style::Divider ? QFrame::VLine : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
}

} // namespace ui
