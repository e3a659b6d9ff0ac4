#pragma once

// An edit's exit handler as a data-aware edit runs it: what was typed reaches the field before
// the handler reads it; a container's exit; and the F3 key of an edit with a lookup button.

#include <platform/ui/guard.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

#include <QApplication>
#include <QPointer>

#include <functional>

namespace header {

inline void aoSair(ui::DBEdit *edit, std::function<void()> exit)
{
    edit->onExit = [edit, exit = std::move(exit)] {
        edit->updateRecord();
        exit();
    };
}

/// F3 in the edit clicks its lookup button, while the button is enabled.
inline void teclaF3(ui::DBEdit *edit, ui::SpeedButton *button, std::function<void()> click)
{
    edit->onKeyDown = [button, click = std::move(click)](QObject *, int &key,
                                                         Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && button->isEnabled())
            click();
    };
}

/// A container's exit: the focus moved from a control inside panel to one outside it in the same
/// window (after the control's own exit). Another window taking the focus is no exit.
inline void aoSairDoPainel(QWidget *panel, std::function<void()> exit)
{
    QObject::connect(qApp, &QApplication::focusChanged, panel,
                     [panel, exit = std::move(exit)](QWidget *antes, QWidget *agora) {
                         if (antes && agora && panel->isAncestorOf(antes) &&
                             !panel->isAncestorOf(agora) && agora->window() == panel->window())
                             exit();
                     });
}

/// A container's enter: the focus moved into panel from a control outside it in the same window,
/// before the control's own enter (as a page's enter comes before its edit's). Focus coming back
/// from another window is no enter.
inline void aoEntrarNoPainel(QWidget *panel, std::function<void()> enter)
{
    class Filtro : public QObject
    {
    public:
        Filtro(QWidget *panel, std::function<void()> enter)
            : QObject(panel), m_panel(panel), m_enter(std::move(enter))
        {
            qApp->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
                return false;
            auto *w = static_cast<QWidget *>(watched);
            if (w->window() != m_panel->window())
                return false;
            const bool dentro = m_panel->isAncestorOf(w);
            if (dentro && !m_dentro) {
                m_dentro = true;
                ui::guard(m_panel, m_enter);
            } else if (!dentro) {
                m_dentro = false;
            }
            return false;
        }

    private:
        QWidget *m_panel;
        std::function<void()> m_enter;
        bool m_dentro = false;
    };
    new Filtro(panel, std::move(enter));
}

} // namespace header
