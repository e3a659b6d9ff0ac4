#include "U_Nota_Entrada_Detalhe_Custo_Novo.h"

#include <invoice/items/formcontrols.h>

#include <platform/db/query.h>
#include <platform/uidata/dbedit.h>

TF_Nota_Entrada_Detalhe_Custo_Novo *F_Nota_Entrada_Detalhe_Custo_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Custo_Novo"))
{
    setCaption(QStringLiteral("Detalhes Distribuição Financeira"));
    DS_DistribuicaoCusto = context.dataSource(QStringLiteral("DS_DistribuicaoCusto"));
    Q_ContaContabil = new db::Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    QWidget *body = items::addClientPanel(this);
    DBEdit1 =
        items::addBound<ui::DBEdit>(body, QStringLiteral("DBEdit1"), QStringLiteral("Objeto Custo"),
                                    DS_DistribuicaoCusto, QStringLiteral("CODIGO_OBJETO_CUSTO"));
    DBEdit3 = items::addBound<ui::DBEdit>(body, QStringLiteral("DBEdit3"), QStringLiteral("Conta"),
                                          DS_DistribuicaoCusto, QStringLiteral("CONTA"));
}

TF_Nota_Entrada_Detalhe_Custo_Novo::~TF_Nota_Entrada_Detalhe_Custo_Novo()
{
    if (F_Nota_Entrada_Detalhe_Custo_Novo == this)
        F_Nota_Entrada_Detalhe_Custo_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::verifica_conta_contabil(double) {}
