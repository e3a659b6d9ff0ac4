#pragma once

// The read-only view of the automatic entry-tax rules an item took: one group per tax family,
// each showing its rule's one record as rows of caption and value.

#include <platform/ui/form.h>

#include <QPointer>

namespace db {
class DataSource;
class MemoryTable;
class Query;
} // namespace db
namespace ui {
class DBGrid;
class GroupBox;
class SpeedButton;
} // namespace ui

class TF_Nota_Entrada_Detalhe_Item_RegrasImposto : public ui::Form
{
    Q_OBJECT
public:
    explicit TF_Nota_Entrada_Detalhe_Item_RegrasImposto(QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Item_RegrasImposto() override;

    /// Keeps the ids, shows the view modally and closes it when it returns.
    void ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI, double ID_ParametroPISCOFINS);
    /// The three groups share the width: each (width - 100) / 3.
    void FormResize();
    /// The three rules read again with the ids held; an id of no rule leaves its view empty.
    void FormShow();

    db::Query *Q_ICMS = nullptr;
    db::Query *Q_IPI = nullptr;
    db::Query *Q_PISCOFINS = nullptr;
    ui::GroupBox *gbICMS = nullptr;
    ui::GroupBox *gbIPI = nullptr;
    ui::GroupBox *gbPISCOFINS = nullptr;
    /// The one-record views: caption and value per row.
    ui::DBGrid *grdICMS = nullptr;
    ui::DBGrid *grdIPI = nullptr;
    ui::DBGrid *grdPISCOFINS = nullptr;
    ui::SpeedButton *B_Sair = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Vista
    {
        db::Query *regra;
        db::MemoryTable *linhas;
        int familia;
    };
    void preenche(const Vista &v);
    Vista m_vistas[3] = {};
    double m_ids[3] = {0, 0, 0};
};

/// The shared view the item editors and the mapping forms show.
extern QPointer<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>
    F_Nota_Entrada_Detalhe_Item_RegrasImposto;

namespace items {
/// A new shared view (no owner) replacing, and releasing, the one before.
TF_Nota_Entrada_Detalhe_Item_RegrasImposto *criaRegrasImposto();
/// Frees the shared view: it has no owner, so the module frees it before its code goes.
void liberaRegrasImposto();
} // namespace items
