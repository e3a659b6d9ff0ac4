#pragma once

// The unified header's freight apportionment editor (the one editor of both headers, under the
// unified name and global instance).

#include "freteeditor.h"

class TF_Nota_Entrada_Frete_Novo : public subforms::FreteEditor
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Frete_Novo(header::HeaderContext &context, QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Frete_Novo() override;
};

extern TF_Nota_Entrada_Frete_Novo *F_Nota_Entrada_Frete_Novo;
