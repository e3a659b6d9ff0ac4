/*
 * Creates an occurrence form that adds only its name and caption to the base, and on destruction
 * clears the global pointer if it still names this instance.
 */
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"

TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"))
{
    setCaption(QStringLiteral("Detalhes Ocorrências"));
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::~TF_Titulo_Pagar_Detalhe_Ocorrencia()
{
    if (F_Titulo_Pagar_Detalhe_Ocorrencia == this)
        F_Titulo_Pagar_Detalhe_Ocorrencia = nullptr;
}
