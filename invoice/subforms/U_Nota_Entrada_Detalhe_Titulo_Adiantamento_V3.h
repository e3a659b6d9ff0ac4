#pragma once

#include "tituloadiantamentov3.h"

#include <framework/forms/C_Form.h>

namespace ui {
class DBGrid;
class GridColumn;
class SpeedButton;
} // namespace ui

/// The supplier's open advances of the mapping form, several selectable: "Adiciona no
/// Vencimento" adds the selected settled ones to the document's payables and stages them so that
/// they leave the list.
class TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 : public TF_Single_Form
{
    Q_OBJECT
public:
    TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(const subforms::AdiantamentosDaNota &advances,
                                                   QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3() override;

    ui::DBGrid *DBGrid1;
    ui::SpeedButton *btnAdicionaVencimento;
    /// The total of the document being imported.
    double rVALOR_TOTAL = 0;

    void btnAdicionaVencimentoClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);
    /// No advance selected until the user picks one.
    void FormShow() override;
    /// The open values of the selected rows, each visited.
    double somaValorAbertoSelecionados();

private:
    subforms::AdiantamentosDaNota m_adiantamentos;
};

extern TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3
    *F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3;

namespace subforms {
/// Registers the picker with the mapping form's loader.
void registerTituloAdiantamentoV3();
} // namespace subforms
