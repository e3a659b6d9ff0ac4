/*
 * Both forms show the message with an Ok button and then throw, so control never returns to the
 * caller.
 */
#include "refusal.h"

#include <platform/db/error.h>

namespace ui {

void refuse(MessageKind kind, const QString &text, const QString &title)
{
    dialogs().message(kind, text, Buttons::Ok, title);
    throw db::Abort();
}

void refuse(MessageKind kind, const QString &text, const std::function<void()> &afterMessage,
            const QString &title)
{
    dialogs().message(kind, text, Buttons::Ok, title);
    // Calling an empty std::function would throw bad_function_call in place of the abort.
    if (afterMessage)
        afterMessage();
    throw db::Abort();
}

} // namespace ui
