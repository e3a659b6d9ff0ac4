/*
 * Declares a subclass that changes only the name and widths handed to its base, so a change to the
 * base's fields or checks reaches this editor too.
 */
#pragma once

// The classic generation's distribution line editor: the unified one, wider.

#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe
    : public TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo
{
    Q_OBJECT

public:
    // The base keeps using item after construction, so item must outlive the dialog.
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe(items::ItemEditor &item,
                                                      header::HeaderContext &context,
                                                      QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe() override;
};

extern TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe
    *F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
