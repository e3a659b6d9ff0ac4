// Neutral routines of the unified header (header fields, close, divergences, child rows): the
// showing and the tab change call them at their places and they leave the form as it is; the
// account check forwards to its editor.
#include "displayroom.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>

void header::DisplayRoom::Edit1Exit() {}

void header::DisplayRoom::verifica_conta_contabil(double codigo_empenho)
{
    HeaderContext::verifica_conta_contabil(codigo_empenho);
}

bool header::DisplayRoom::boletimPedidoCartao()
{
    return false;
}

void header::DisplayRoom::edtParcelaExit() {}

void header::DisplayRoom::validaDadosImportacao() {}

void header::DisplayRoom::verificaRegraFinanceira() {}
