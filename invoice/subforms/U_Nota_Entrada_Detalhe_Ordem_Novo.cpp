#include "U_Nota_Entrada_Detalhe_Ordem_Novo.h"

TF_Nota_Entrada_Detalhe_Ordem_Novo *F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Ordem_Novo"))
{
    setCaption(QStringLiteral("Detalhes Ordem Compra"));
    DS_Ordem_Compra_Entregue = context.dataSource(QStringLiteral("DS_Ordem_Compra_Entregue"));
}

TF_Nota_Entrada_Detalhe_Ordem_Novo::~TF_Nota_Entrada_Detalhe_Ordem_Novo()
{
    if (F_Nota_Entrada_Detalhe_Ordem_Novo == this)
        F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;
}
