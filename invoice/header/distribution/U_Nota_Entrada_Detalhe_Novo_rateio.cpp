// The items' apportionment and average cost on the unified header: the distribution check of an
// item, the remainder of the document's discount and expenses after the items' shares were
// re-apportioned, and the unit-cost re-posts of an imported document.
#include "distributionroom.h"

#include "rateioitem.h"
#include "rateiosql.h"
#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>

#include <QScopeGuard>

#include <optional>

namespace rsql = header::rateiosql;

bool header::DistributionRoom::Verifica_RateioItem()
{
    return header::verificaRateioItem(*this, itemServices());
}

void header::DistributionRoom::AjustaDiferencaRateioNota(double descontos, double despesas,
                                                         double sequencial_nota)
{
    db::Query *nota = browseContext()->notaEntrada();
    db::Database &database = nota->database();
    // The item that takes the rounding difference of discounts and expenses.
    const std::optional<QVariantMap> item =
        database.optionalRow(QString::fromUtf8(rsql::ItemDiferencaRateio),
                             {{QStringLiteral("descontos"), descontos},
                              {QStringLiteral("despesas"), despesas},
                              {QStringLiteral("sequencial_nota_entrada"), sequencial_nota}});
    if (item) {
        const QVariant chaveItem = item->value(QStringLiteral("sequencial_item_entrada"));
        const double diferencaDesconto =
            item->value(QStringLiteral("diferenca_desconto")).toDouble();
        const double diferencaDespesas =
            item->value(QStringLiteral("diferenca_despesas_acessorias")).toDouble();
        // The blocks' COMMIT is the reprocessing unit's.
        if (diferencaDesconto != 0 || diferencaDespesas != 0)
            database.runBlock(
                QString::fromUtf8(rsql::AjustaItemRateio),
                db::Binds{{QStringLiteral("diferenca_desconto"), diferencaDesconto},
                          {QStringLiteral("diferenca_acrescimo"), diferencaDespesas},
                          {QStringLiteral("sequencial_item_entrada"), chaveItem},
                          {QStringLiteral("sequencial_nota_entrada"), sequencial_nota}});
        // Its cost objects take their own difference.
        const std::optional<QVariantMap> objeto = database.optionalRow(
            QString::fromUtf8(rsql::DiferencaObjetoCusto),
            {{QStringLiteral("sequencial_item_entrada"), chaveItem},
             {QStringLiteral("com_st_retido"), policy().remainderCostHasRetainedSt() ? 1 : 0}});
        if (objeto && objeto->value(QStringLiteral("diferenca")).toDouble() != 0)
            database.runBlock(
                QString::fromUtf8(rsql::AjustaObjetoCusto),
                db::Binds{{QStringLiteral("diferenca"),
                           objeto->value(QStringLiteral("diferenca")).toDouble()},
                          {QStringLiteral("id_objeto_custo_item_entrada"),
                           objeto->value(QStringLiteral("id_objeto_custo_item_entrada"))}});
    }
    // The document's discount on each item's corrected unit value.
    const double descontosNota = nota->fieldByName(QStringLiteral("DESCONTOS")).asFloat();
    if (descontosNota <= 0)
        return;
    Q_ItemNota->close();
    Q_ItemNota->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(sequencial_nota);
    Q_ItemNota->paramByName(QStringLiteral("DESCONTO_NOTA")).setValue(descontosNota);
    Q_ItemNota->paramByName(QStringLiteral("TOTAL_PRODUTOS"))
        .setValue(nota->fieldByName(QStringLiteral("TOTAL_PRODUTOS")).asFloat());
    Q_ItemNota->open();
    const QString atualiza = QString::fromUtf8(rsql::AtualizaValorUnitario);
    for (Q_ItemNota->first(); !Q_ItemNota->eof(); Q_ItemNota->next())
        database.exec(
            atualiza,
            {{QStringLiteral("VALOR_UNITARIO"),
              Q_ItemNota->fieldByName(QStringLiteral("VALOR_UNITARIO_CORRIGIDO")).value()},
             {QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"),
              Q_ItemNota->fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value()}});
    Q_ItemNota->close();
}

void header::DistributionRoom::atualizaDadosCustoMedioUnitario()
{
    if (policy().neutral(Routine::atualizaDadosCustoMedioUnitario))
        return;
    db::Query &itens = *Q_Item_Entrada;
    // Nothing to do without items.
    reabreItens();
    if (itens.isEmpty())
        return;
    // The first item's codes decide whether the average cost is computed again.
    itens.first();
    const QVariant recalcula = itens.database().value(
        QString::fromUtf8(rsql::RecalculaCustoMedio),
        {{QStringLiteral("situacao_ipi"), db::column(itens, "SITUACAO_TRIBUTARIA_IPI").value()},
         {QStringLiteral("situacao_icms"), db::column(itens, "CODIGO_SITUACAO_TRIBUTARIA").value()},
         {QStringLiteral("situacao_pis_cofins"),
          db::column(itens, "SITUACAO_TRIBUTARIA_PIS").value()}});
    if (recalcula.toInt() != 1)
        return;
    // By key, since an item's post may open the items again.
    reabreItens();
    solicita_boletim_ocorrencia = 0;
    repostaItensPeloValorUnitario(headerForm());
}

void header::DistributionRoom::repostaItensPeloValorUnitario(QObject *Sender)
{
    db::Query &itens = *Q_Item_Entrada;
    header::ItemServices *item = itemServices();
    if (!item || itens.isEmpty())
        return;
    const QString kChave = QStringLiteral("SEQUENCIAL_ITEM_ENTRADA");
    QList<QVariant> chaves;
    for (itens.first(); !itens.eof(); itens.next())
        chaves << itens.fieldByName(kChave).value();
    // The grid and the hidden item editor follow the rows once, at the end, not at every post;
    // so does the item's serial and plate list, opened again after each item's write.
    const db::ControlsDisabled reativa(itens);
    std::optional<db::ControlsDisabled> series;
    if (item->Q_SeriePlaca)
        series.emplace(*item->Q_SeriePlaca);
    // Every re-post writes the item and the document twice: a savepoint each would leave the
    // server a thousand subtransactions to look through. A failure here fails the close anyway.
    db::AllOrNothing inteiro(itens.database());
    // Each post would sum every item into the document and make its tax lines again: a thousand
    // items would do that a thousand times over a thousand items. It is done before the first, so
    // that every item's cost reads the document's totals as the items give them, and after the
    // last.
    refazNotaDosItens();
    m_notaRefeitaNoFim = true;
    const auto aoFim = qScopeGuard([this] { m_notaRefeitaNoFim = false; });
    bool postou = false;
    for (const QVariant &chave : chaves) {
        item->editor()->MainTable = &itens;
        editor().MainTable = browseContext()->notaEntrada();
        // The keys were read in the rows' order: the next item is most often the next row, and
        // a search from the first row for each of a thousand items is a million compares.
        const int seguinte = itens.currentRow() + 1;
        if (seguinte > 0 && seguinte < itens.rowCount() &&
            itens.valueAt(seguinte, itens.fieldByName(kChave).index()) == chave)
            itens.setCurrentRow(seguinte);
        else if (!itens.locate(kChave, chave))
            continue;
        itens.edit();
        try {
            item->Valor_Unitario(Sender);
            itens.post();
            postou = true;
        } catch (...) {
            if (itens.state() == db::DataSetState::Edit)
                itens.cancel();
            throw;
        }
    }
    m_notaRefeitaNoFim = false;
    if (postou)
        refazNotaDosItens();
    if (itens.afterScroll && !itens.isEmpty())
        itens.afterScroll(itens);
}
