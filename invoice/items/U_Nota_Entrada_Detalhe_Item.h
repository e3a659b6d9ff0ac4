#pragma once

// The classic item editor: the classic header's F_Nota_Entrada_Detalhe_Item.

#include <invoice/items/itemeditor.h>

class TF_Nota_Entrada_Detalhe_Item : public items::ItemEditor
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Item(header::HeaderContext &context, QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Item() override;
};

extern TF_Nota_Entrada_Detalhe_Item *F_Nota_Entrada_Detalhe_Item;
