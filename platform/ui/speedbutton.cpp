#include "speedbutton.h"

namespace ui {

SpeedButton::SpeedButton(QWidget *parent, const QString &name, const QString &caption)
    : QToolButton(parent), Control(this, "TSpeedButton")
{
    setObjectName(name);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
    setCaption(caption);
    connect(this, &QToolButton::clicked, this, [this] { click(); });
}

void SpeedButton::setCaption(const QString &caption)
{
    setText(caption);
    adjustSize();
}

void SpeedButton::click()
{
    fire(onClick);
}

} // namespace ui
