#include "U_Nota_Entrada_Detalhe_Outra_Tributacao_Novo.h"

#include <invoice/items/formcontrols.h>

#include <platform/ui/panel.h>
#include <platform/uidata/dbedit.h>

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo *F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo =
    nullptr;

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo"))
{
    setCaption(QStringLiteral("Detalhes Imposto"));
    DS_Outra_Tributacao = context.dataSource(QStringLiteral("DS_Outra_Tributacao"));
    QWidget *body = items::addClientPanel(this);
    DBEdit4 =
        items::addBound<ui::DBEdit>(body, QStringLiteral("DBEdit4"), QStringLiteral("Imposto"),
                                    DS_Outra_Tributacao, QStringLiteral("CODIGO_TIPO_IMPOSTO"));
    DBEdit1 =
        items::addBound<ui::DBEdit>(body, QStringLiteral("DBEdit1"), QStringLiteral("Base Cálculo"),
                                    DS_Outra_Tributacao, QStringLiteral("BASE_CALCULO"));
    // shown for the taxes that need a retention code
    PanelCodigoRetencao = new ui::Panel(body, QStringLiteral("PanelCodigoRetencao"));
    items::addRow(body, {}, PanelCodigoRetencao);
    PanelCodigoRetencao->setVisible(false);
}

TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo::~TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo()
{
    if (F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo == this)
        F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo = nullptr;
}
