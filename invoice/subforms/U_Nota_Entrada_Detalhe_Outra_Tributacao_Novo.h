#pragma once

// The unified header's other-tax editor (the one editor of both headers, under the unified name
// and global instance).

#include "outratributacaoeditor.h"

class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo : public subforms::OutraTributacaoEditor
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(header::HeaderContext &context,
                                                           QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo() override;
};

extern TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo *F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
