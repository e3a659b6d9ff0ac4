#pragma once

#include "event.h"
#include "vclcolor.h"

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QWidget>

namespace ui {

/// OnKeyDown and OnKeyUp: the key (a Qt::Key, set to 0 to swallow it) and the modifiers.
using KeyDownEvent = Event<QObject *, int &, Qt::KeyboardModifiers>;
/// OnKeyPress: the character typed ('\r' for Enter); set it to QChar() to swallow it.
using KeyPressEvent = Event<QObject *, QChar &>;

/// Docking inside the parent, as the original's Align.
enum class Align { None, Top, Bottom, Left, Right, Client };

/// What every visual component of the screens layer has, whatever its Qt widget: the original
/// class name, Tag, colours, tab stop, read-only, geometry and the run-time replaceable events
/// OnEnter, OnExit, OnClick, OnDblClick, OnKeyDown, OnKeyPress and OnKeyUp (each run through
/// ui::guard; the key events in the order the form's key preview takes part in, see ui::Form).
///
/// Derive a component from its Qt widget and from Control, and pass `this` and the original
/// class name: `class Edit : public QLineEdit, public Control`. Rules reach the mixin from any
/// QWidget with ui::control(widget).
class Control
{
public:
    Control(QWidget *self, const QByteArray &vclClass);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QWidget *controlWidget() const { return m_self; }
    QByteArray vclClass() const;

    NotifyEvent onEnter;
    NotifyEvent onExit;
    NotifyEvent onClick;
    NotifyEvent onDblClick;
    KeyDownEvent onKeyDown;
    KeyPressEvent onKeyPress;
    KeyDownEvent onKeyUp;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// Background colour, in the original encoding (clWindow, clMenu, 0x00BBGGRR, ...).
    /// A control that is not on screen keeps the colours it is given and paints them into its
    /// palette when it is polished, shown or rendered (a run of rules toggles many colours of a
    /// hidden editor); color() and fontColor() answer at once, QWidget::palette() once shown.
    int color() const { return m_color; }
    void setColor(int color);
    int fontColor() const { return m_fontColor; }
    void setFontColor(int color);
    /// Puts the colours still waiting into the palette (done on polish, show and paint).
    void applyPendingColors();
    bool fontBold() const;
    void setFontBold(bool bold);

    /// Whether Tab stops here (the control keeps taking the focus by click or code).
    bool tabStop() const;
    void setTabStop(bool tabStop);

    /// Read-only for the controls that have it (edits, memos, editors); others keep the flag only.
    virtual bool isReadOnly() const { return m_readOnly; }
    virtual void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    /// The caption for controls that show one (labels, buttons, boxes); empty otherwise.
    virtual QString caption() const { return {}; }
    virtual void setCaption(const QString &) {}

    QString hint() const;
    void setHint(const QString &hint);

    // Geometry in the original's terms (QWidget's x(), y(), width(), height() read it back).
    int left() const { return m_self->x(); }
    int top() const { return m_self->y(); }
    void setLeft(int left) { m_self->move(left, m_self->y()); }
    void setTop(int top) { m_self->move(m_self->x(), top); }
    void setWidth(int width) { m_self->resize(width, m_self->height()); }
    void setHeight(int height) { m_self->resize(m_self->width(), height); }
    void setBounds(int left, int top, int width, int height)
    {
        m_self->setGeometry(left, top, width, height);
    }

    void bringToFront() { m_self->raise(); }
    void sendToBack() { m_self->lower(); }

    Align align() const { return m_align; }
    /// Docks the control in its parent; the parent re-arranges its docked children on resize.
    void setAlign(Align align);

    /// True when the control is visible and enabled with all its parents (CanFocus).
    bool canFocus() const;

protected:
    /// Paints the background (the palette role set by setColorRole).
    virtual void applyColor(const QColor &color);
    /// Input controls colour their text area (QPalette::Base) instead of the window.
    void setColorRole(QPalette::ColorRole role) { m_colorRole = role; }
    virtual void applyFontColor(const QColor &color);

    /// Runs an event of this control through the guard, with the control as sender.
    void fire(const NotifyEvent &event);

private:
    friend class ControlHooks;
    QWidget *m_self;
    QObject *m_hooks;
    QPointer<QWidget> m_viewport; // a scroll area's, where its mouse events arrive
    int m_tag = 0;
    int m_color = clBtnFace;
    int m_fontColor = clWindowText;
    // Whether code set m_color and m_fontColor (the defaults are never applied), and whether
    // the palette still waits for them (set while not on screen).
    bool m_colorSet = false;
    bool m_fontColorSet = false;
    bool m_colorPending = false;
    bool m_fontColorPending = false;
    bool m_readOnly = false;
    Align m_align = Align::None;
    QPalette::ColorRole m_colorRole = QPalette::Window;
};

/// The Control of a widget of the screens layer; nullptr for other widgets.
Control *control(QObject *object);

/// The widget's own Enabled flag, as a form's code reads it: a control inside a disabled panel
/// keeps its own flag (QWidget::isEnabled() answers for the parents too).
bool ownEnabled(const QWidget *widget);

/// Re-arranges the docked children of parent (called on resize; call it after adding
/// docked children to a widget that is already shown).
void realignChildren(QWidget *parent);

} // namespace ui
