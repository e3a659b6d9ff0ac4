#pragma once

// The classic item editor's trip-expense dialog: the unified one under its classic name.

#include "U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"

class TF_Nota_Entrada_Detalhe_Item_Despesa : public TF_Nota_Entrada_Detalhe_Item_Despesa_Novo
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Item_Despesa(const items::ItemDaDespesa &item,
                                                  QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Item_Despesa() override;
};

extern TF_Nota_Entrada_Detalhe_Item_Despesa *F_Nota_Entrada_Detalhe_Item_Despesa;
