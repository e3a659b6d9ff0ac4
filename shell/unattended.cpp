/*
 * Swaps in a dialog handler that answers at once and puts the former one back on destruction.
 * Overlapping instances must therefore be destroyed in reverse order of creation.
 */
#include "unattended.h"

#include <platform/ui/dialogs.h>

namespace shell {

class Unattended::Answers : public ui::UnattendedDialogs
{
public:
    QString lastMessage;
    bool leaving = false;

    ui::ModalResult message(ui::MessageKind, const QString &text, ui::Buttons buttons,
                            const QString &) override
    {
        lastMessage = text;
        switch (buttons) {
        case ui::Buttons::Ok:
            return ui::ModalResult::Ok;
        case ui::Buttons::OkCancel:
            return ui::ModalResult::Cancel;
        case ui::Buttons::YesNo:
            return leaving ? ui::ModalResult::Yes : ui::ModalResult::No;
        // Yes/No/Cancel gets No in both phases; `leaving` changes only the Yes/No answer.
        default:
            return ui::ModalResult::No;
        }
    }
};

// `m_answers` is declared before `m_previous`, so it exists when setDialogs receives it.
Unattended::Unattended()
    : m_answers(std::make_shared<Answers>()), m_previous(ui::setDialogs(m_answers))
{}

Unattended::~Unattended()
{
    ui::setDialogs(m_previous);
}

void Unattended::leaving() const
{
    m_answers->leaving = true;
}

QString Unattended::said() const
{
    return m_answers->lastMessage.isEmpty()
               ? QString()
               : QStringLiteral(" Mensagem: ") + m_answers->lastMessage;
}

} // namespace shell
