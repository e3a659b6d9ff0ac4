/*
 * Builds the item editor with the classic generation's settings. The constructor leaves the global
 * pointer alone; the destructor clears it only when it points to this object.
 */
#include "U_Nota_Entrada_Detalhe_Item.h"

TF_Nota_Entrada_Detalhe_Item *F_Nota_Entrada_Detalhe_Item = nullptr;

TF_Nota_Entrada_Detalhe_Item::TF_Nota_Entrada_Detalhe_Item(header::HeaderContext &context,
                                                           QWidget *owner)
    : items::ItemEditor(context, items::ItemGeneration::classicGeneration(), owner)
{}

TF_Nota_Entrada_Detalhe_Item::~TF_Nota_Entrada_Detalhe_Item()
{
    if (F_Nota_Entrada_Detalhe_Item == this)
        F_Nota_Entrada_Detalhe_Item = nullptr;
}
