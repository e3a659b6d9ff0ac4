#pragma once

#include <QString>

#include <memory>

namespace ui {
class Dialogs;
}

namespace shell {

/// Nobody sits at a screen the module renders offscreen: while alive, every message is answered
/// at once and an input or file dialog is cancelled. Opening, a question is answered No (Cancel
/// to Ok/Cancel); leaving, Yes to a Yes/No question ("Deseja realmente sair?") and No to
/// Yes/No/Cancel ("Deseja gravar?"), so that the screen closes and writes nothing. The last message
/// is kept for the failure it may explain. It lives here, inside a static library, so that its
/// shared_ptr's standard types stay hidden in the module and no other library can pin the module in
/// memory by binding to them.
class Unattended
{
public:
    Unattended();
    ~Unattended();
    Unattended(const Unattended &) = delete;
    Unattended &operator=(const Unattended &) = delete;

    /// " Mensagem: " and the message shown last, or empty when none was.
    QString said() const;
    /// From now on the screens are being closed.
    void leaving() const;

private:
    class Answers;
    std::shared_ptr<Answers> m_answers;
    std::shared_ptr<ui::Dialogs> m_previous;
};

} // namespace shell
