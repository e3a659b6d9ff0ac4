#pragma once

// The dialogs of a benchmark without a user: every message box gets the same answer at once, and
// every other dialog is cancelled.

#include <platform/ui/dialogs.h>

namespace bench {

class AnsweringDialogs : public ui::UnattendedDialogs
{
public:
    explicit AnsweringDialogs(ui::ModalResult answer) : m_answer(answer) {}

    ui::ModalResult message(ui::MessageKind, const QString &, ui::Buttons, const QString &) override
    {
        return m_answer;
    }

private:
    ui::ModalResult m_answer;
};

} // namespace bench
