/*
 * Extends the data-aware edit at three points: showing the field, writing it, and receiving focus.
 * A number that fails its check is refused before the base class writes it, and a flag then marks
 * the focus as on its way back until it arrives.
 */
#include "cpfcnpjedit.h"

#include <platform/db/error.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA_Texto.h>

#include <QEvent>

#include <algorithm>

namespace header {

QString DBEditCpfCnpj::fieldText(const db::Field &field, bool editing) const
{
    const QString texto = ui::DBEdit::fieldText(field, editing);
    // The formatting is for display only: while editing, or when the edit has a mask of its own,
    // the base text is kept.
    return editing || !mask().isEmpty() ? texto : MascaraCPFCNPJ(texto);
}

void DBEditCpfCnpj::writeText(db::Field &field, const QString &text)
{
    // a foreign id (letters) is no CPF or CNPJ to check
    const bool brasileiro = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || QStringLiteral(".-/ ").contains(c);
    });
    // Only 11 or 14 digits are checked; an empty text or one of 13 digits goes on to the base
    // class.
    const qsizetype digitos = SomenteNumeros(text).size();
    const char *invalido = !brasileiro                          ? nullptr
                           : digitos == 14 && !ValidaCNPJ(text) ? "CNPJ"
                           : digitos == 11 && !ValidaCPF(text)  ? "CPF"
                                                                : nullptr;
    if (invalido) {
        ui::refuse(ui::MessageKind::Error,
                   QString::fromLatin1(invalido) +
                       QStringLiteral(" inválido: dígito verificador não confere."),
                   [this] {
                       m_devolvendo = true; // the edit takes the focus back (FieldLink)
                   });
    }
    ui::DBEdit::writeText(field, text);
}

bool DBEditCpfCnpj::event(QEvent *event)
{
    // Cleared before the base handles the event, so code run by that handling already sees the
    // return as finished.
    if (event->type() == QEvent::FocusIn)
        m_devolvendo = false;
    return ui::DBEdit::event(event);
}

} // namespace header
