/*
 * Declares a thin subclass of items::ItemEditor that differs from its base only in construction
 * and destruction.
 */
#pragma once

// The unified item editor: the unified header's F_Nota_Entrada_Detalhe_Item_Novo.

#include <invoice/items/itemeditor.h>

class TF_Nota_Entrada_Detalhe_Item_Novo : public items::ItemEditor
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Item_Novo(header::HeaderContext &context,
                                               QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Item_Novo() override;
};

// Starts null; the destructor of the instance it names resets it.
extern TF_Nota_Entrada_Detalhe_Item_Novo *F_Nota_Entrada_Detalhe_Item_Novo;
