#pragma once

// The tax-line editor of both headers: one ICMS or IPI line typed by hand into the header's
// Q_Grid_Tributacao. Only an exempt or other amount is recorded, with its base, the
// corresponding rate and an observation; rate and tax value stay display-only. The header
// enables the tax-type choice and shows PnlTributacao before it opens the editor on a new line.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace db {
class Field;
}
namespace ui {
class DBEdit;
class DBRadioGroup;
} // namespace ui

namespace subforms {

class TributacaoEditor : public TF_DetailGrid2, public header::TributacaoServices
{
    Q_OBJECT

public:
    /// Bound to the header's ds_grid_tributacao; the document is the header's.
    TributacaoEditor(
        header::HeaderContext &context, QWidget *owner,
        const QString &name = QStringLiteral("F_Nota_Entrada_Detalhe_Tributacao_Novo"));

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source of the lines (not owned; nullptr when the header has none).
    db::DataSource *ds_grid_tributacao = nullptr;
    ui::DBEdit *DBEdit1 = nullptr; // base
    ui::DBEdit *DBEdit2 = nullptr; // rate
    ui::DBEdit *DBEdit3 = nullptr; // tax value
    ui::DBEdit *DBEdit4 = nullptr; // corresponding ICMS rate
    ui::DBEdit *DBEdit5 = nullptr; // observation

    /// The base first; a line of no ICMS or IPI type becomes taxed ICMS; then the enabling rule.
    void FormShow();
    /// Open to typing only off freight documents, on a new line or on one typed by hand: then
    /// only "Isentas" and "Outras" can be chosen, a new line starts on "Isentas", rate and tax
    /// value stay locked. Otherwise everything but the observation is locked.
    void HabilitaDesabilita();
    void rtipoimpostoClick();
    /// A new line's observation from the header's fixed observations (whatever was typed).
    void cxExit();
    /// The framework's save and new; the tax-type choice stays open even on a freight document.
    void B_NovoClick();

private:
    db::Field &campo(const char *name);

    header::HeaderContext &m_context;
};

} // namespace subforms
