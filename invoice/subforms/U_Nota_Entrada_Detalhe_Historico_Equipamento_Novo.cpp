#include "U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"

#include <invoice/items/formcontrols.h>

#include <platform/uidata/dbedit.h>

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    *F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(header::HeaderContext &context,
                                                       QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo"))
{
    setCaption(QStringLiteral("Detalhes Histórico do Equipamento"));
    DS_HistoricoEquip = context.dataSource(QStringLiteral("DS_HistoricoEquip"));
    QWidget *body = items::addClientPanel(this);
    DBEdit4 = items::addBound<ui::DBEdit>(body, QStringLiteral("DBEdit4"), QStringLiteral("Bem"),
                                          DS_HistoricoEquip, QStringLiteral("CODIGO_BEM"));
    onCreate = [this] { FormCreate(); };
}

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::
    ~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo()
{
    if (F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo == this)
        F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    FirstTabField = DBEdit4;
}
