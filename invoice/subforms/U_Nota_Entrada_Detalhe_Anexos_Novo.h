#pragma once

// The unified header's attachment editor (the one editor of both headers, under the unified name
// and global instance).

#include "anexoeditor.h"

class TF_Nota_Entrada_Detalhe_Anexos_Novo : public subforms::AnexoEditor
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Anexos_Novo(header::HeaderContext &context,
                                                 QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Anexos_Novo() override;
};

extern TF_Nota_Entrada_Detalhe_Anexos_Novo *F_Nota_Entrada_Detalhe_Anexos_Novo;
