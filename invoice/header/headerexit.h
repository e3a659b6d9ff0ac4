#pragma once

// An edit's exit handler as a data-aware edit runs it: what was typed reaches the field before
// the handler reads it.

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

} // namespace header
