#include "control.h"

#include <QHash>

#include "defaultfont.h"
#include "guard.h"
#include "keydispatcher.h"
#include "vclclass.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include <utility>

namespace ui {

/// Delivers the widget's Qt events to the Control's replaceable events, and keeps the docked
/// children of a parent arranged.
class ControlHooks : public QObject
{
public:
    // Not a child of the widget: every search of a form by name or type walks its children,
    // and a form has as many controls as hooks. The control deletes them.
    explicit ControlHooks(Control *control) : m_control(control) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A scroll area (grid, list, memo) gets its mouse events on its viewport.
        if (watched != m_control->controlWidget()) {
            if (event->type() == QEvent::MouseButtonDblClick && isViewport(watched))
                m_control->fire(m_control->onDblClick);
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn: {
            m_focused = true;
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_control->fire(m_control->onEnter);
            break;
        }
        case QEvent::FocusOut: {
            // An exit that takes the focus back while the focus moves on leaves the control the
            // focus was going to before it ever had it: that control was not left by the user.
            const bool focused = std::exchange(m_focused, false);
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (focused && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_control->fire(m_control->onExit);
            break;
        }
        case QEvent::MouseButtonDblClick:
            m_control->fire(m_control->onDblClick);
            break;
        case QEvent::Polish:
        case QEvent::Paint: // rendered while hidden (a grab)
            m_control->applyPendingColors();
            break;
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            return keyRelease(static_cast<QKeyEvent *>(event));
        case QEvent::Show:
            m_control->applyPendingColors();
            [[fallthrough]];
        case QEvent::Hide:
            if (m_control->align() != Align::None && m_control->controlWidget()->parentWidget())
                realignChildren(m_control->controlWidget()->parentWidget());
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isViewport(QObject *watched) const { return watched == m_control->m_viewport.data(); }

    // The key stroke of the focused control ran its events already (keydispatcher.cpp); these
    // are the keys sent to another widget or passed on by a child that ignored them.
    bool keyPress(QKeyEvent *event)
    {
        if (detail::isDispatchedKey(event))
            return false;
        QWidget *self = m_control->controlWidget();
        if (m_control->onKeyDown) {
            int key = event->key();
            guard(self, [&] { m_control->onKeyDown(self, key, event->modifiers()); });
            if (key == 0)
                return true;
        }
        if (m_control->onKeyPress && !event->text().isEmpty()) {
            QChar ch = event->text().at(0);
            guard(self, [&] { m_control->onKeyPress(self, ch); });
            if (ch.isNull())
                return true;
        }
        return false;
    }

    bool keyRelease(QKeyEvent *event)
    {
        if (!m_control->onKeyUp)
            return false;
        QWidget *self = m_control->controlWidget();
        int key = event->key();
        guard(self, [&] { m_control->onKeyUp(self, key, event->modifiers()); });
        return key == 0;
    }

    Control *m_control;
    /// The widget has had the focus since its last focus-out.
    bool m_focused = false;
};

namespace {

/// Keeps the docked children of one parent arranged when the parent changes size.
class AlignWatcher : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            realignChildren(static_cast<QWidget *>(watched));
        return false;
    }
};

constexpr const char *alignWatcherName = "ui_alignWatcher";

// Screens look their controls up at every field write; a property lookup by name costs more
// than the write itself.
QHash<const QObject *, Control *> &controlsByWidget()
{
    // Never destroyed: widgets can outlive the library's statics (a module unloaded, the
    // application torn down).
    static auto *controls = new QHash<const QObject *, Control *>;
    return *controls;
}

} // namespace

Control::Control(QWidget *self, const QByteArray &vclClass) : m_self(self)
{
    // Known as a control first: its class name is then forgotten with the control.
    controlsByWidget().insert(self, this);
    setVclClass(self, vclClass);
    m_hooks = new ControlHooks(this);
    self->installEventFilter(m_hooks);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(self)) {
        m_viewport = area->viewport();
        m_viewport->installEventFilter(m_hooks);
    }
    installDefaultFont();
    detail::installKeyDispatcher();
}

Control::~Control()
{
    // The hooks belong to the control; the widget part is destroyed after this mixin only when
    // the mixin is the first base, so detach explicitly.
    controlsByWidget().remove(m_self);
    detail::forgetVclClass(m_self);
    m_self->removeEventFilter(m_hooks);
    if (m_viewport)
        m_viewport->removeEventFilter(m_hooks);
    delete m_hooks;
}

QByteArray Control::vclClass() const
{
    return vclClassName(m_self);
}

void Control::setColor(int color)
{
    // A palette set again repaints the control and its children all the same.
    if (m_colorSet && m_color == color)
        return;
    m_color = color;
    m_colorSet = true;
    m_colorPending = true;
    // A background the widget fills itself is painted before its paint event: one already
    // polished and rendered while hidden (a grab) would show the old colour, so it takes it now.
    if (m_self->isVisible() ||
        (m_colorRole == QPalette::Window && m_self->testAttribute(Qt::WA_WState_Polished)))
        applyPendingColors();
}

void Control::setFontColor(int color)
{
    if (m_fontColorSet && m_fontColor == color)
        return;
    m_fontColor = color;
    m_fontColorSet = true;
    m_fontColorPending = true;
    if (m_self->isVisible())
        applyPendingColors();
}

void Control::applyPendingColors()
{
    if (m_colorPending) {
        m_colorPending = false;
        applyColor(colorFromVcl(m_color));
    }
    if (m_fontColorPending) {
        m_fontColorPending = false;
        applyFontColor(colorFromVcl(m_fontColor));
    }
}

bool Control::fontBold() const
{
    return m_self->font().bold();
}

void Control::setFontBold(bool bold)
{
    QFont f = m_self->font();
    f.setBold(bold);
    m_self->setFont(f);
}

bool Control::tabStop() const
{
    return m_self->focusPolicy() & Qt::TabFocus;
}

void Control::setTabStop(bool tabStop)
{
    const int policy = m_self->focusPolicy();
    m_self->setFocusPolicy(Qt::FocusPolicy(tabStop ? (policy | Qt::TabFocus | Qt::ClickFocus)
                                                   : (policy & ~Qt::TabFocus)));
}

QString Control::hint() const
{
    return m_self->toolTip();
}

void Control::setHint(const QString &hint)
{
    m_self->setToolTip(hint);
}

void Control::setAlign(Align align)
{
    m_align = align;
    QWidget *parent = m_self->parentWidget();
    if (!parent)
        return;
    if (!parent->findChild<AlignWatcher *>(QLatin1String(alignWatcherName),
                                           Qt::FindDirectChildrenOnly)) {
        auto *watcher = new AlignWatcher(parent);
        watcher->setObjectName(QLatin1String(alignWatcherName));
        parent->installEventFilter(watcher);
    }
    realignChildren(parent);
}

bool Control::canFocus() const
{
    for (const QWidget *w = m_self; w; w = w->parentWidget()) {
        if (!w->isEnabled() || w->isHidden())
            return false;
        if (w->isWindow())
            break;
    }
    return m_self->focusPolicy() != Qt::NoFocus;
}

void Control::applyColor(const QColor &color)
{
    QPalette p = m_self->palette();
    p.setColor(m_colorRole, color);
    m_self->setPalette(p);
    if (m_colorRole == QPalette::Window)
        m_self->setAutoFillBackground(true);
}

void Control::applyFontColor(const QColor &color)
{
    // Enabled looks only: a disabled control keeps the style's grey text.
    QPalette p = m_self->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, color);
        p.setColor(g, QPalette::Text, color);
        p.setColor(g, QPalette::ButtonText, color);
    }
    m_self->setPalette(p);
}

void Control::fire(const NotifyEvent &event)
{
    if (event)
        guard(m_self, [&] { event(m_self); });
}

bool ownEnabled(const QWidget *widget)
{
    return widget && !widget->testAttribute(Qt::WA_ForceDisabled);
}

Control *control(QObject *object)
{
    if (!object)
        return nullptr;
    return controlsByWidget().value(object);
}

void realignChildren(QWidget *parent)
{
    // A widget not yet shown takes every setGeometry as a pending move and resize, even to the
    // place it has; the resize re-arranges its own children again at the next show or render.
    // Placed where it is, it is marked as placed (Qt would otherwise size it at its show).
    auto place = [](QWidget *w, const QRect &r) {
        if (w->geometry() != r) {
            w->setGeometry(r);
        } else {
            w->setAttribute(Qt::WA_Resized);
            w->setAttribute(Qt::WA_Moved);
        }
    };
    QRect free = parent->contentsRect();
    QList<QWidget *> docked[int(Align::Client) + 1];
    for (QObject *child : parent->children()) {
        Control *c = child->isWidgetType() ? control(child) : nullptr;
        if (c && c->align() != Align::None && !c->controlWidget()->isHidden())
            docked[int(c->align())] << c->controlWidget();
    }
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (QWidget *w : std::as_const(docked[int(pass)])) {
            switch (pass) {
            case Align::Top:
                place(w, QRect(free.left(), free.top(), free.width(), w->height()));
                free.setTop(free.top() + w->height());
                break;
            case Align::Bottom:
                place(w, QRect(free.left(), free.bottom() + 1 - w->height(), free.width(),
                               w->height()));
                free.setBottom(free.bottom() - w->height());
                break;
            case Align::Left:
                place(w, QRect(free.left(), free.top(), w->width(), free.height()));
                free.setLeft(free.left() + w->width());
                break;
            case Align::Right:
                place(w,
                      QRect(free.right() + 1 - w->width(), free.top(), w->width(), free.height()));
                free.setRight(free.right() - w->width());
                break;
            case Align::Client:
                place(w, free);
                break;
            case Align::None:
                break;
            }
        }
    }
}

} // namespace ui
