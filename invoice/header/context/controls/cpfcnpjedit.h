#pragma once

#include <platform/uidata/dbedit.h>

namespace header {

/// The party's tax id: read with its mask, typed as digits. A CPF or CNPJ whose check digits are
/// wrong is refused where it was typed (looked up, it would find no party and be cleared): it
/// says why, and the text and the focus stay in the edit.
class DBEditCpfCnpj : public ui::DBEdit
{
public:
    using ui::DBEdit::DBEdit;

    /// True from a refusal until the focus is back in the edit: the controls the focus passes
    /// through meanwhile were not left by the user.
    bool devolvendoFoco() const { return m_devolvendo; }

protected:
    QString fieldText(const db::Field &field, bool editing) const override;
    void writeText(db::Field &field, const QString &text) override;
    bool event(QEvent *event) override;

private:
    bool m_devolvendo = false;
};

} // namespace header
