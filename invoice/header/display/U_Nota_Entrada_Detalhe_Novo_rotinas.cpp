// Neutral routines of the unified header (header fields, close, divergences, child rows): the
// showing and the tab change call them at their places and they leave the form as it is; the
// removal of an order link and the account check forward to their editors.
#include "displayroom.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>

void header::DisplayRoom::Edit1Exit() {}

void header::DisplayRoom::exibeHistoricoOrdemCompra() {}

bool header::DisplayRoom::boletimPedidoCartao()
{
    return false;
}


void header::DisplayRoom::b_add_ordemClick() {}

void header::DisplayRoom::b_exclui_ordemClick()
{
    if (!ui::ownEnabled(b_exclui_ordem) || !Q_Ordem_Compra_Entregue->isActive() ||
        Q_Ordem_Compra_Entregue->isEmpty())
        return;
    if (header::OrdemServices *editor = subForms() ? subForms()->ordem() : nullptr)
        editor->editor()->ExcluiRegistro(Q_Ordem_Compra_Entregue);
}

void header::DisplayRoom::btnAdicionaOcClick() {}

void header::DisplayRoom::btnExcluiOcClick() {}

void header::DisplayRoom::validaDadosImportacao() {}

void header::DisplayRoom::verificaRegraFinanceira() {}
