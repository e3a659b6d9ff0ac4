#include "U_Nota_Entrada_Detalhe_Custo_Novo.h"

#include <invoice/items/formcontrols.h>

#include <invoice/header/context/headersql.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/dbedit.h>
#include <shell/U_NORVA.h>

TF_Nota_Entrada_Detalhe_Custo_Novo *F_Nota_Entrada_Detalhe_Custo_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Custo_Novo")), m_context(context)
{
    setCaption(QStringLiteral("Detalhes Distribuição Financeira"));
    DS_DistribuicaoCusto = context.dataSource(QStringLiteral("DS_DistribuicaoCusto"));
    Q_ContaContabil = new db::Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    // The chart as configured when the editor shows.
    onShow = [this] {
        plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
        FormShow();
    };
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

void TF_Nota_Entrada_Detalhe_Custo_Novo::verifica_conta_contabil(double codigo_empenho)
{
    db::Query *nota = m_context.documento();
    db::Query *linha = DS_DistribuicaoCusto ? DS_DistribuicaoCusto->dataSet() : nullptr;
    if (!nota || !linha)
        return;
    Q_ContaContabil->close();
    // On the document's session, known once a document is on the header.
    if (Q_ContaContabil->sql().isEmpty()) {
        Q_ContaContabil->setDatabase(&nota->database());
        Q_ContaContabil->setSql(QString::fromUtf8(header::sql::Q_ContaContabil));
    }
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    Q_ContaContabil->open();
    const QString situacao = nota->fieldByName(QStringLiteral("SITUACAO")).asString();
    if (situacao == QLatin1String("C") || situacao == QLatin1String("F") ||
        situacao == QLatin1String("R"))
        return;
    if (linha->state() != db::DataSetState::Insert && linha->state() != db::DataSetState::Edit)
        return;
    db::column(*linha, "CONTA").setValue(db::column(*linha, "CODIGO_EMPENHO").value());
    const bool umObjeto = !Q_ContaContabil->isEmpty() &&
                          db::column(*Q_ContaContabil, "possui_objeto_custo").asInteger() == 1;
    DBEdit1->setReadOnly(umObjeto);
    if (!umObjeto)
        return;
    db::column(*linha, "CODIGO_OBJETO_CUSTO")
        .setValue(db::column(*Q_ContaContabil, "codigo_objeto_custo").value());
    db::column(*linha, "DESCRICAO_OBJETO_CUSTO")
        .setValue(db::column(*Q_ContaContabil, "descricao").value());
}
