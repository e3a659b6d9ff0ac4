// The classic header's panels over the rooms' routines: the expense contract and the commission
// closings of "&Dados", the origin document, the rural property and the stamped paper of Panel1.

#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/context/controls/headerexit.h>

#include <platform/uidata/dbedit.h>

void TF_Nota_Entrada_Detalhe::wirePaineis()
{
    // The contract, the instalment, its due date and both commission closings, as the unified
    // header's.
    wireContratos();
    wireFechamentoEntidade();
    // Leaving the origin document checks nothing (the save does).
    wireOrigemPropriedade();
    header::aoSair(DBETimbrado, [this] { DBETimbradoExit(); });
}
