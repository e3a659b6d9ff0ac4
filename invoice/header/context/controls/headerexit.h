#pragma once

// An edit's exit handler as a data-aware edit runs it: what was typed reaches the field before
// the handler reads it; a container's exit; and the F3 key of an edit with a lookup button.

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

} // namespace header
