#include "speedbutton.h"
#include "keptmeasures.h"
#include "toolbar.h"

#include <QMenu>
#include <QToolBar>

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

namespace {

/// What Qt's size hint of a tool button reads besides the style.
struct Measure
{
    QString text;
    QString font;
    int dpi;
    int form; // the tool-button style, with whether there is an icon or an arrow
    QSize iconSize;
    int state;
    bool operator==(const Measure &o) const
    {
        return text == o.text && font == o.font && dpi == o.dpi && form == o.form &&
               iconSize == o.iconSize && state == o.state;
    }
    friend size_t qHash(const Measure &m, size_t seed = 0)
    {
        return qHashMulti(seed, m.text, m.font, m.dpi, m.form, m.iconSize.width(),
                          m.iconSize.height(), m.state);
    }
};

} // namespace

QSize SpeedButton::sizeHint() const
{
    ensurePolished();
    // a menu, an action, a style's own button form or a Qt tool bar's icon size: as Qt measures
    if (menu() || popupMode() == MenuButtonPopup || defaultAction() ||
        toolButtonStyle() == Qt::ToolButtonFollowStyle ||
        qobject_cast<QToolBar *>(parentWidget()) || !measuredByTheApplicationStyle(this))
        return QToolButton::sizeHint();
    // the buttons of a screen share their font: its key is worked out once for them all
    static FontKey fontKey;
    const Measure key{text(),
                      fontKey.of(font()),
                      logicalDpiY(),
                      int(toolButtonStyle()) | (icon().isNull() ? 0 : 16) | (int(arrowType()) << 5),
                      iconSize(),
                      (autoRaise() ? 1 : 0) | (isChecked() ? 2 : 0) | (isDown() ? 4 : 0)};
    return KeptMeasures<Measure>::of(style(), key, [this] { return QToolButton::sizeHint(); });
}

void SpeedButton::click()
{
    fire(onClick);
}

} // namespace ui
