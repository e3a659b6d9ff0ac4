#pragma once

// The classic header's referenced-documents editor: the unified one under the classic form's
// name and global instance.

#include "U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"
#include "classicsubforms.h"

class TF_Nota_entrada_Detalhe_Documento_Referenciados;
extern TF_Nota_entrada_Detalhe_Documento_Referenciados
    *F_Nota_entrada_Detalhe_Documento_Referenciados;

/// "Detalhes Documentos Relacionados".
class TF_Nota_entrada_Detalhe_Documento_Referenciados final
    : public subforms::ClassicTwin<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo,
                                   TF_Nota_entrada_Detalhe_Documento_Referenciados>
{
public:
    explicit TF_Nota_entrada_Detalhe_Documento_Referenciados(header::HeaderContext &context)
        : ClassicTwin(context, F_Nota_entrada_Detalhe_Documento_Referenciados,
                      "F_Nota_entrada_Detalhe_Documento_Referenciados")
    {}
};
