#include "speedbutton.h"
#include "toolbar.h"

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
    // on a tool bar the new width moves the buttons after it, and the height stays the bar's
    if (auto *bar = qobject_cast<ToolBar *>(parentWidget()))
        bar->relayout();
}

void SpeedButton::click()
{
    fire(onClick);
}

} // namespace ui
