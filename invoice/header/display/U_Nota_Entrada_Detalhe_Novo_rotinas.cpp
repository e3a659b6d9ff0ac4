// Neutral routines of the unified header (header fields, close, divergences, child rows): the
// showing and the tab change call them at their places and they leave the form as it is.
#include "displayroom.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

bool header::DisplayRoom::boletimPedidoCartao()
{
    return false;
}

void header::DisplayRoom::validaDadosImportacao()
{
    if (policy().neutral(Routine::validaDadosImportacao))
        return;
}

void header::DisplayRoom::verificaRegraFinanceira()
{
    if (policy().neutral(Routine::verificaRegraFinanceira))
        return;
}
