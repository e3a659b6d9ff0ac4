/*
 * Shows, in one modal window, the order items the header already holds and, below them, the entry
 * documents linked to one order and material. The upper grid and the description read the header's
 * DS_ItensOrdemCompra directly, while the lower grid reads Q_Notas, which the form owns. The
 * constructor only prepares that query; abre() binds the order and material and opens it, so it
 * has to run before mostra() for the lower grid to have rows. registerHistoricoOrdem() gives the
 * header a factory for the form.
 */
#include "U_Nota_Entrada_Detalhe_OC_Novo.h"

#include <invoice/header/orders/ordenssql.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/panel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbtext.h>

TF_Nota_Entrada_Detalhe_OC_Novo::TF_Nota_Entrada_Detalhe_OC_Novo(header::HeaderContext &context,
                                                                 QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Nota_Entrada_Detalhe_OC_Novo"))
{
    setCaption(QStringLiteral("Notas de Entrada vinculadas ao Item da Ordem de Compra"));
    DS_ItensOrdemCompra = context.dataSource(QStringLiteral("DS_ItensOrdemCompra"));
    // The query runs on the document's own database, so context.documento() must already be
    // non-null when the form is built.
    Q_Notas = new db::Query(context.documento()->database(), this);
    Q_Notas->setObjectName(QStringLiteral("Q_Notas"));
    Q_Notas->setSql(QString::fromUtf8(header::ordenssql::Q_Notas));
    DS_Notas = new db::DataSource(this);
    DS_Notas->setObjectName(QStringLiteral("DS_Notas"));
    DS_Notas->setDataSet(Q_Notas);

    auto *topo = new ui::Panel(this, QStringLiteral("Panel1"));
    topo->setAlign(ui::Align::Top);
    topo->setHeight(24);
    DBText3 = new ui::DBText(topo, QStringLiteral("DBText3"));
    DBText3->setBounds(8, 4, 600, 17);
    DBText3->setDataSource(DS_ItensOrdemCompra);
    DBText3->setDataField(QStringLiteral("CODIGO_DESCRICAO_MATERIAL"));

    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Top);
    DBGrid1->setHeight(140);
    // Both grids are read-only; the upper one shows the header's live data set, so an edit here
    // would change the header's items.
    DBGrid1->setReadOnly(true);
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } itens[] = {{"ANO_NUMERO_ORDEM_COMPRA", "Ordem Compra", 90},
                 {"QUANTIDADE", "Quantidade", 110},
                 {"QUANTIDADE_RECEBIDA", "Recebida", 110},
                 {"QUANTIDADE_SALDO", "Saldo", 110},
                 {"CODIGO_UNIDADE_MEDIDA", "Unidade", 60},
                 {"VALOR_UNITARIO", "Valor Unitário", 90},
                 {"FRETE", "Frete", 80},
                 {"VALOR_IMPOSTOS", "Impostos", 80},
                 {"DESCONTO_VALOR", "Desconto", 80},
                 {"ACRESCIMO_VALOR", "Acréscimo", 80},
                 {"VALOR_TOTAL", "Valor Total", 90}};
    for (const auto &c : itens)
        DBGrid1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    DBGrid1->setDataSource(DS_ItensOrdemCompra);

    DBGrid2 = new ui::DBGrid(this, QStringLiteral("DBGrid2"));
    // Client alignment takes what the two top-aligned parts leave: of the 420 set below, 24 and
    // 140 are used, so about 256 remain.
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setReadOnly(true);
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } notas[] = {{"NOTA_ENTRADA", "Nota", 90},
                 {"SERIE", "Série", 50},
                 {"DATA_ENTRADA", "Data Entrada", 100},
                 {"QUANTIDADE", "Quantidade", 110},
                 {"VALOR_TOTAL", "Valor", 100}};
    for (const auto &c : notas)
        DBGrid2->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    DBGrid2->setDataSource(DS_Notas);
    resize(900, 420);
}

void TF_Nota_Entrada_Detalhe_OC_Novo::abre(const QVariant &ano, const QVariant &numero,
                                           const QVariant &material)
{
    // Closing first makes the open below run the query again with the new values instead of
    // keeping the previous order's rows.
    Q_Notas->close();
    Q_Notas->setParamValues({{QStringLiteral("ANO_ORDEM_COMPRA"), ano},
                             {QStringLiteral("NUMERO_ORDEM_COMPRA"), numero},
                             {QStringLiteral("CODIGO_MATERIAL"), material}});
    Q_Notas->open();
}

void TF_Nota_Entrada_Detalhe_OC_Novo::mostra()
{
    showModal();
}

namespace subforms {

void registerHistoricoOrdem()
{
    header::registerHistoricoOrdemFactory(
        [](header::HeaderContext &header) -> header::HistoricoOrdemServices * {
            // No owner widget is passed, so no parent will delete the form.
            return new TF_Nota_Entrada_Detalhe_OC_Novo(header);
        });
}

} // namespace subforms
