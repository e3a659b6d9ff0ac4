/*
 * Builds a captioned form on the TF_DetailGrid5 base, and on destruction clears the global pointer
 * only while it still points at that same instance.
 */
#include "U_Titulo_Pagar_Detalhe_Anexos.h"

TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos = nullptr;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(QWidget *owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"))
{
    setCaption(QStringLiteral("Título Pagar Detalhe Anexos"));
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos()
{
    if (F_Titulo_Pagar_Detalhe_Anexos == this)
        F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}
