#pragma once

// The unified header's related-documents sub-form (the one sub-form of both headers, under the
// unified name and global instance).

#include "documentosform.h"

class TF_Nota_Entrada_Detalhe_Documentos_Novo : public subforms::DocumentosForm
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Documentos_Novo(header::HeaderContext &context,
                                                     QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Documentos_Novo() override;
};

extern TF_Nota_Entrada_Detalhe_Documentos_Novo *F_Nota_Entrada_Detalhe_Documentos_Novo;
