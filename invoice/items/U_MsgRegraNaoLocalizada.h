#pragma once

// The warning of the material exit when some tax family has no automatic entry-tax rule: which
// families miss one and the document's and item's data their rules are looked up by.

#include <platform/ui/form.h>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class Button;
class Edit;
class GroupBox;
} // namespace ui

class TF_MsgRegraNaoLocalizada : public ui::Form
{
    Q_OBJECT
public:
    /// Over the document row and the item row (both kept by their owners).
    TF_MsgRegraNaoLocalizada(QWidget *owner, db::Query &documento, db::Query &item);
    ~TF_MsgRegraNaoLocalizada() override;

    /// The groups of the families without a rule shown, the nature and framing as words, then
    /// the dialog modally.
    void ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS);

    ui::GroupBox *gbICMS = nullptr;
    ui::GroupBox *gbIPI = nullptr;
    ui::GroupBox *gbPISCOFINS = nullptr;
    ui::Edit *DBEdit6 = nullptr;  // the ICMS rule's nature
    ui::Edit *DBEdit7 = nullptr;  // the ICMS rule's framing
    ui::Edit *DBEdit15 = nullptr; // the PIS/COFINS rule's framing
    ui::Button *cxButton1 = nullptr;

private:
    db::Query &m_documento;
    db::DataSource *m_dsDocumento;
    db::DataSource *m_dsItem;
};

extern TF_MsgRegraNaoLocalizada *F_MsgRegraNaoLocalizada;

namespace items {
/// The words of a nature of the establishment (1 to 4) and of a framing (1, 2); other codes
/// empty.
QString descricaoNatureza(int natureza);
QString descricaoEnquadramento(int enquadramento);
} // namespace items
