/*
 * Gives the shared attachment editor its unified form name and global pointer; the behaviour comes
 * from AnexoEditor, and the destructor clears the global only while it points to this form.
 */
#include "U_Nota_Entrada_Detalhe_Anexos_Novo.h"

TF_Nota_Entrada_Detalhe_Anexos_Novo *F_Nota_Entrada_Detalhe_Anexos_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Anexos_Novo::TF_Nota_Entrada_Detalhe_Anexos_Novo(
    header::HeaderContext &context, QWidget *owner)
    : AnexoEditor(context, owner, QStringLiteral("F_Nota_Entrada_Detalhe_Anexos_Novo"))
{}

TF_Nota_Entrada_Detalhe_Anexos_Novo::~TF_Nota_Entrada_Detalhe_Anexos_Novo()
{
    if (F_Nota_Entrada_Detalhe_Anexos_Novo == this)
        F_Nota_Entrada_Detalhe_Anexos_Novo = nullptr;
}
