// The import save of the unified mapping form ("&Importar").
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_GravaClick()
{
    // Rows left half built by a failed engine run are never saved.
    if (!verificaItensMontados())
        return;
    // The rest of the import save comes with its own unit.
}
