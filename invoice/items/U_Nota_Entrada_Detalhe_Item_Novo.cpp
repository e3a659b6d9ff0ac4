/*
 * Runs the shared item editor with the unified generation, adding no behaviour of its own.
 */
#include "U_Nota_Entrada_Detalhe_Item_Novo.h"

TF_Nota_Entrada_Detalhe_Item_Novo *F_Nota_Entrada_Detalhe_Item_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Item_Novo::TF_Nota_Entrada_Detalhe_Item_Novo(header::HeaderContext &context,
                                                                     QWidget *owner)
    : items::ItemEditor(context, items::ItemGeneration::unifiedGeneration(), owner)
{}

TF_Nota_Entrada_Detalhe_Item_Novo::~TF_Nota_Entrada_Detalhe_Item_Novo()
{
    // Another instance may hold the pointer by now, so only its own is cleared.
    if (F_Nota_Entrada_Detalhe_Item_Novo == this)
        F_Nota_Entrada_Detalhe_Item_Novo = nullptr;
}
