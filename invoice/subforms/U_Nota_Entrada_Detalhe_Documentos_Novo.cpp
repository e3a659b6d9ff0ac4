/*
 * Defines the related-documents form by handing its global name to subforms::DocumentosForm, which
 * supplies the behaviour, and keeps the global instance pointer from outliving the form.
 */
#include "U_Nota_Entrada_Detalhe_Documentos_Novo.h"

TF_Nota_Entrada_Detalhe_Documentos_Novo *F_Nota_Entrada_Detalhe_Documentos_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Documentos_Novo::TF_Nota_Entrada_Detalhe_Documentos_Novo(
    header::HeaderContext &context, QWidget *owner)
    : DocumentosForm(context, owner, QStringLiteral("F_Nota_Entrada_Detalhe_Documentos_Novo"))
{}

TF_Nota_Entrada_Detalhe_Documentos_Novo::~TF_Nota_Entrada_Detalhe_Documentos_Novo()
{
    if (F_Nota_Entrada_Detalhe_Documentos_Novo == this)
        F_Nota_Entrada_Detalhe_Documentos_Novo = nullptr;
}
