#pragma once

#include <framework/filters/C_Filter.h>
#include <invoice/header/context/services/justificativa.h>

namespace ui {
class Memo;
class MenuItem;
class PopupMenu;
} // namespace ui

/// The justification a discharge of divergences asks for: OK with any text, blanks and line
/// breaks too; only an empty memo is refused.
class TF_Consulta_Divergencia_Baixar : public TFilter, public header::JustificativaServices
{
    Q_OBJECT
public:
    explicit TF_Consulta_Divergencia_Baixar(QWidget *owner = nullptr);
    ~TF_Consulta_Divergencia_Baixar() override;

    ui::Memo *Memo1;
    ui::PopupMenu *PopupMenu1;
    /// The form's pop-up item of Esc.
    ui::MenuItem *Cancela1;

    void B_OKClick() override;
    void B_CancelaClick() override;

    ui::Form *form() override { return this; }
    QString justificativa() const override;
};

extern TF_Consulta_Divergencia_Baixar *F_Consulta_Divergencia_Baixar;

namespace subforms {
/// Registers the dialog with the header's discharge.
void registerConsultaDivergenciaBaixar();
} // namespace subforms
