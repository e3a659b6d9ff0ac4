#include "keydispatcher.h"

#include "control.h"
#include "form.h"
#include "guard.h"
#include "menuitem.h"
#include "popupmenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <memory>

namespace ui::detail {

namespace {

// The event being delivered after its key events ran (innermost first when they nest).
const QEvent *dispatchedKey = nullptr;

class DeliveryScope
{
public:
    explicit DeliveryScope(const QEvent *event) : m_previous(std::exchange(dispatchedKey, event)) {}
    ~DeliveryScope() { dispatchedKey = m_previous; }
    DeliveryScope(const DeliveryScope &) = delete;
    DeliveryScope &operator=(const DeliveryScope &) = delete;

private:
    const QEvent *m_previous;
};

// The Qt key that types ch, for a character a handler put in place of the typed one.
int keyOfCharacter(QChar ch)
{
    switch (ch.unicode()) {
    case '\r':
        return Qt::Key_Return;
    case '\t':
        return Qt::Key_Tab;
    case '\b':
        return Qt::Key_Backspace;
    case 0x1b:
        return Qt::Key_Escape;
    default:
        break;
    }
    const QChar upper = ch.toUpper();
    return upper.unicode() >= 0x20 && upper.unicode() < 0x7f ? int(upper.unicode())
                                                             : int(Qt::Key_unknown);
}

Form *previewingForm(QWidget *widget)
{
    auto *form = qobject_cast<Form *>(widget->window());
    return form && form->keyPreview() ? form : nullptr;
}

/// One key stroke as the original runs it: form OnKeyDown, control OnKeyDown, form OnKeyPress,
/// control OnKeyPress, then the control's own handling. A key set to 0 in OnKeyDown stops the
/// later OnKeyDown and the control's handling of the key, not the character; a character set
/// to #0 stops the later OnKeyPress and the typing. True when the original event is done with.
bool dispatchKeyPress(QWidget *widget, QKeyEvent *event)
{
    QPointer<Form> form = previewingForm(widget);
    Control *ctl = control(widget);
    const bool formHandles = form && (form->onKeyDown || form->onKeyPress);
    const bool controlHandles = ctl && (ctl->onKeyDown || ctl->onKeyPress);
    if (!formHandles && !controlHandles)
        return false;

    QPointer<QWidget> self(widget);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QChar typed = event->text().isEmpty() ? QChar() : event->text().at(0);
    int key = event->key();
    QChar ch = typed;
    // Handlers may close windows or move the focus; the key stays with the control it was for.
    if (form && form->onKeyDown)
        guard(form, [&] { form->onKeyDown(form, key, modifiers); });
    if (key != 0 && self && ctl && ctl->onKeyDown)
        guard(widget, [&] { ctl->onKeyDown(widget, key, modifiers); });
    if (!ch.isNull() && form && form->onKeyPress)
        guard(form, [&] { form->onKeyPress(form, ch); });
    if (!ch.isNull() && self && ctl && ctl->onKeyPress)
        guard(widget, [&] { ctl->onKeyPress(widget, ch); });

    event->accept();
    if (!self)
        return true;
    // Qt widgets type Enter, Tab or a letter from the key itself: a swallowed character takes
    // the key with it.
    if (!typed.isNull() && ch.isNull())
        return true;
    if (key == 0 && ch.isNull())
        return true;
    std::unique_ptr<QKeyEvent> delivered;
    if (key == event->key() && ch == typed) {
        delivered.reset(event->clone());
    } else {
        // The character alone when OnKeyDown took the key; the replacement when a handler
        // changed one of them.
        const int code = key != 0 ? key : keyOfCharacter(ch);
        delivered = std::make_unique<QKeyEvent>(
            QEvent::KeyPress, code, modifiers, event->nativeScanCode(), event->nativeVirtualKey(),
            event->nativeModifiers(), ch.isNull() ? QString() : QString(ch), event->isAutoRepeat(),
            event->count());
    }
    DeliveryScope scope(delivered.get());
    QCoreApplication::sendEvent(widget, delivered.get());
    return true;
}

/// Pop-up menu shortcuts and the key events of forms and controls, for every window of the
/// application.
class KeyDispatcher : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType() ||
            isDispatchedKey(event))
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *window = widget->window();
        // Only the first receiver: a key the control ignores travels on to its parents.
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        if (widget != target)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (type == QEvent::KeyRelease) {
            // OnKeyUp of the form, then (its hooks) of the control; 0 swallows it.
            Form *form = previewingForm(widget);
            if (!form || !form->onKeyUp)
                return false;
            int code = key->key();
            guard(form, [&] { form->onKeyUp(form, code, key->modifiers()); });
            return code == 0;
        }
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (PopupMenu *menu = popupMenuOf(w)) {
                if (MenuItem *item = menu->itemForKey(key->key(), key->modifiers())) {
                    item->click();
                    return true;
                }
            }
            if (w->isWindow())
                break;
        }
        return dispatchKeyPress(widget, key);
    }
};

QPointer<KeyDispatcher> &keyDispatcher()
{
    static QPointer<KeyDispatcher> dispatcher;
    return dispatcher;
}

} // namespace

void installKeyDispatcher()
{
    QPointer<KeyDispatcher> &dispatcher = keyDispatcher();
    if (!dispatcher && qApp) {
        dispatcher = new KeyDispatcher;
        dispatcher->setParent(qApp);
        qApp->installEventFilter(dispatcher);
    }
}

void releaseKeyDispatcher()
{
    delete keyDispatcher().data();
}

bool isDispatchedKey(const QEvent *event)
{
    return event && event == dispatchedKey;
}

} // namespace ui::detail
