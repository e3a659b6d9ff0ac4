/*
 * Builds the distribution line editor through its base's sizing constructor, giving its own object
 * name and widths and inheriting the behaviour.
 */
#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe.h"

TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe
    *F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe = nullptr;

// With groups 839 wide, the base gives each description 839 - 228 = 611.
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe::
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe(items::ItemEditor &item,
                                                      header::HeaderContext &context,
                                                      QWidget *owner)
    : TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
          item, context, owner, QStringLiteral("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe"),
          847, 839)
{}

TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe::
    ~TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe()
{
    // The base destructor then does the same for its own global.
    if (F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe == this)
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe = nullptr;
}
