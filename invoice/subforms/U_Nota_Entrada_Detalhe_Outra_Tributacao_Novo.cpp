/*
 * Gives the shared other-tax editor its unified form name and global pointer; the rest of its
 * behaviour comes from the base class.
 */
#include "U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo *F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo =
    nullptr;

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(
    header::HeaderContext &context, QWidget *owner)
    : OutraTributacaoEditor(context, owner,
                            QStringLiteral("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo"))
{}

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::~TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo()
{
    // The global may name another instance by now, and that one must stay reachable.
    if (F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo == this)
        F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo = nullptr;
}
