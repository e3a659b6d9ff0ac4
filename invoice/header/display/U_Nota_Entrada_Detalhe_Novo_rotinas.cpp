// Neutral routines of the unified header (header fields, close, divergences, child rows): the
// showing and the tab change call them at their places and they leave the form as it is; the
// account check forwards to its editor (the classic header's also gives the document the account's
// cost object).
#include "displayroom.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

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

bool header::DisplayRoom::boletimPedidoCartao()
{
    return false;
}

void header::DisplayRoom::edtParcelaExit() {}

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
