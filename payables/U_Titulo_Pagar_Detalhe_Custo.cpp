#include "U_Titulo_Pagar_Detalhe_Custo.h"

TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo = nullptr;

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"))
{
    setCaption(QStringLiteral("Distribuição Financeira"));
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo()
{
    if (F_Titulo_Pagar_Detalhe_Custo == this)
        F_Titulo_Pagar_Detalhe_Custo = nullptr;
}
