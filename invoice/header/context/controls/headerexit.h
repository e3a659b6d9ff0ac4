#pragma once

// An edit's exit handler as a data-aware edit runs it: what was typed reaches the field before
// the handler reads it; and the F3 key of an edit with a lookup button.

#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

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

} // namespace header
