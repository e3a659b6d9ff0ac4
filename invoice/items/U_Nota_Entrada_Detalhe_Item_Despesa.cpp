/*
 * Runs the trip-expense dialog under its classic name, which keeps the base constructor from
 * setting its own global. This constructor sets the classic one, and the destructor clears it if
 * still its own.
 */
#include "U_Nota_Entrada_Detalhe_Item_Despesa.h"

TF_Nota_Entrada_Detalhe_Item_Despesa *F_Nota_Entrada_Detalhe_Item_Despesa = nullptr;

TF_Nota_Entrada_Detalhe_Item_Despesa::TF_Nota_Entrada_Detalhe_Item_Despesa(
    const items::ItemDaDespesa &item, QWidget *owner)
    : TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(
          item, owner, QStringLiteral("F_Nota_Entrada_Detalhe_Item_Despesa"))
{
    F_Nota_Entrada_Detalhe_Item_Despesa = this;
}

TF_Nota_Entrada_Detalhe_Item_Despesa::~TF_Nota_Entrada_Detalhe_Item_Despesa()
{
    if (F_Nota_Entrada_Detalhe_Item_Despesa == this)
        F_Nota_Entrada_Detalhe_Item_Despesa = nullptr;
}
