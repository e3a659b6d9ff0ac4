// Neutral routines of the unified header (header fields, close, divergences, child rows): the
// showing and the tab change call them at their places and they leave the form as it is; the
// removal of an order link and the account check forward to their editors.
#include "U_Nota_Entrada_Detalhe_Novo.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>

void TF_Nota_Entrada_Detalhe_Novo::Edit1Exit() {}

void TF_Nota_Entrada_Detalhe_Novo::verifica_conta_contabil(double codigo_empenho)
{
    header::HeaderContext::verifica_conta_contabil(codigo_empenho);
}

void TF_Nota_Entrada_Detalhe_Novo::exibeHistoricoOrdemCompra() {}

bool TF_Nota_Entrada_Detalhe_Novo::boletimPedidoCartao()
{
    return false;
}

void TF_Nota_Entrada_Detalhe_Novo::edtParcelaExit() {}

void TF_Nota_Entrada_Detalhe_Novo::b_add_ordemClick() {}

void TF_Nota_Entrada_Detalhe_Novo::b_exclui_ordemClick()
{
    if (!ui::ownEnabled(b_exclui_ordem) || !Q_Ordem_Compra_Entregue->isActive() ||
        Q_Ordem_Compra_Entregue->isEmpty())
        return;
    if (header::OrdemServices *editor = m_subForms ? m_subForms->ordem() : nullptr)
        editor->editor()->ExcluiRegistro(Q_Ordem_Compra_Entregue);
}

void TF_Nota_Entrada_Detalhe_Novo::btnAdicionaOcClick() {}

void TF_Nota_Entrada_Detalhe_Novo::btnExcluiOcClick() {}

void TF_Nota_Entrada_Detalhe_Novo::validaDadosImportacao() {}

void TF_Nota_Entrada_Detalhe_Novo::verificaRegraFinanceira() {}
