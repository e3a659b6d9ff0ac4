#pragma once

// The dialogs of a benchmark without a user: every message box gets the same answer at once, and
// every other dialog is cancelled.

#include <platform/ui/dialogs.h>

namespace bench {

class AnsweringDialogs : public ui::Dialogs
{
public:
    explicit AnsweringDialogs(ui::ModalResult answer) : m_answer(answer) {}

    ui::ModalResult message(ui::MessageKind, const QString &, ui::Buttons, const QString &) override
    {
        return m_answer;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    std::optional<int> print(int) override { return std::nullopt; }

private:
    ui::ModalResult m_answer;
};

} // namespace bench
