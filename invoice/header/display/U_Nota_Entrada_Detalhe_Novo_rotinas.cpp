// Neutral routines of the unified header (header fields, close, divergences, child rows): the
// showing and the tab change call them at their places and they leave the form as it is; the
// removal of an order link and the account check forward to their editors (the classic header's
// account check also gives the document the account's cost object).
#include "displayroom.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

void header::DisplayRoom::Edit1Exit()
{
    if (policy().neutral(Routine::Edit1Exit))
        return;
}

void header::DisplayRoom::verifica_conta_contabil(double codigo_empenho)
{
    HeaderContext::verifica_conta_contabil(codigo_empenho);
    if (!policy().accountGivesCostObject())
        return;
    db::Query *nota = documento();
    const bool temConta = !Q_ContaContabil->isEmpty();
    auto valor = [this, temConta](const char *coluna) {
        const db::Field *f =
            temConta ? Q_ContaContabil->findField(QString::fromLatin1(coluna)) : nullptr;
        return f ? f->value() : QVariant();
    };
    db::Field &objeto = nota->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    db::Field *descricao = nota->findField(QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    const bool centroCusto = valor("possui_centro_custo").toInt() == 1;
    if (centroCusto && valor("possui_objeto_custo").toInt() == 1) {
        objeto.setValue(valor("codigo_objeto_custo"));
        if (descricao)
            descricao->setValue(valor("descricao"));
        DBEdit24->setEnabled(false);
    } else if (!centroCusto) {
        objeto.clear();
        if (descricao)
            descricao->clear();
        DBEdit24->setEnabled(false);
    } else {
        DBEdit24->setEnabled(situacao() != QLatin1String("F"));
    }
}

void header::DisplayRoom::exibeHistoricoOrdemCompra()
{
    if (policy().neutral(Routine::exibeHistoricoOrdemCompra))
        return;
}

bool header::DisplayRoom::boletimPedidoCartao()
{
    return false;
}

void header::DisplayRoom::edtParcelaExit() {}

void header::DisplayRoom::b_add_ordemClick() {}

void header::DisplayRoom::b_exclui_ordemClick()
{
    if (!ui::ownEnabled(b_exclui_ordem) || !Q_Ordem_Compra_Entregue->isActive() ||
        Q_Ordem_Compra_Entregue->isEmpty())
        return;
    if (header::OrdemServices *editor = subForms() ? subForms()->ordem() : nullptr)
        editor->editor()->ExcluiRegistro(Q_Ordem_Compra_Entregue);
}

void header::DisplayRoom::btnAdicionaOcClick() {}

void header::DisplayRoom::btnExcluiOcClick() {}

void header::DisplayRoom::validaDadosImportacao()
{
    if (policy().neutral(Routine::validaDadosImportacao))
        return;
}

void header::DisplayRoom::verificaRegraFinanceira()
{
    if (policy().neutral(Routine::verificaRegraFinanceira))
        return;
}
