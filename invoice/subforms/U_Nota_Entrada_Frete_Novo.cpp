/*
 * Gives the shared freight editor its unified form name and global pointer, which the destructor
 * clears if it still names this instance.
 */
#include "U_Nota_Entrada_Frete_Novo.h"

TF_Nota_Entrada_Frete_Novo *F_Nota_Entrada_Frete_Novo = nullptr;

TF_Nota_Entrada_Frete_Novo::TF_Nota_Entrada_Frete_Novo(header::HeaderContext &context,
                                                       QWidget *owner)
    : FreteEditor(context, owner, QStringLiteral("F_Nota_Entrada_Frete_Novo"))
{}

TF_Nota_Entrada_Frete_Novo::~TF_Nota_Entrada_Frete_Novo()
{
    if (F_Nota_Entrada_Frete_Novo == this)
        F_Nota_Entrada_Frete_Novo = nullptr;
}
