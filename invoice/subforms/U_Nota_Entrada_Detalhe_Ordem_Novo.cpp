#include "U_Nota_Entrada_Detalhe_Ordem_Novo.h"

#include <invoice/header/context/headerfields.h>
#include <invoice/items/formcontrols.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/refusal.h>
#include <platform/uidata/dbedit.h>

TF_Nota_Entrada_Detalhe_Ordem_Novo *F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;

namespace {

const char *const kGeraItemEntrada =
    "CALL pkg_item_entrada.gera_item_entrada(:sequencial_nota, :ano, :ordem)";

} // namespace

TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Ordem_Novo")), m_header(context)
{
    setCaption(QStringLiteral("Detalhes Ordem Compra"));
    DS_Ordem_Compra_Entregue = context.dataSource(QStringLiteral("DS_Ordem_Compra_Entregue"));
    QWidget *body = items::addClientPanel(this);
    DBEdit1 = items::addBound<ui::DBEdit>(body, QStringLiteral("DBEdit1"),
                                          QStringLiteral("Ordem de Compra"),
                                          DS_Ordem_Compra_Entregue, QStringLiteral("NUMERO_ORDEM"));
    FirstTabField = DBEdit1;
}

TF_Nota_Entrada_Detalhe_Ordem_Novo::~TF_Nota_Entrada_Detalhe_Ordem_Novo()
{
    if (F_Nota_Entrada_Detalhe_Ordem_Novo == this)
        F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::Grava()
{
    ExecutaOnExit();
    if (MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM")).asString().trimmed().isEmpty())
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Ordem de Compra inválida!"));
    m_geraItens = m_header.fields().GERAR_ITEM_ENTRADA == 1 && m_header.itemsTabVisible();
    const framework::CommitHook antes = OnCommit;
    if (m_geraItens)
        OnCommit = geraItensDaOrdem;
    try {
        TF_DetailGrid2::Grava();
    } catch (...) {
        OnCommit = antes;
        throw;
    }
    OnCommit = antes;
    if (m_geraItens)
        m_header.reabreItens();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::geraItensDaOrdem(bool deleting)
{
    TF_Nota_Entrada_Detalhe_Ordem_Novo *self = F_Nota_Entrada_Detalhe_Ordem_Novo;
    if (deleting || !self || !self->m_geraItens)
        return;
    db::Query &linha = *self->MainTable;
    linha.database().exec(
        QString::fromLatin1(kGeraItemEntrada),
        {{QStringLiteral("sequencial_nota"),
          linha.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()},
         {QStringLiteral("ano"), linha.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value()},
         {QStringLiteral("ordem"),
          linha.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value()}});
}
