// Whether the items' cost-object distribution matches their value before payables are added.
#include "distributionroom.h"

#include "rateioitem.h"
#include "rateiosql.h"
#include <invoice/header/items/itemchecksql.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>

// Works on the row Q_Item_Entrada is on, so the caller must place the cursor first. Returns true
// when the item's value and its distributed total disagree.
bool header::DistributionRoom::divergenciaRateioItem()
{
    db::Query &itens = *Q_Item_Entrada;
    header::ValorRateioItem v = header::ValorRateioItem::doItem(itens, *documento());
    // The payables' check leaves the retained ST out of the amount.
    v.valorIcmsStRetido = 0;
    const double rateado = itens.database()
                               .value(QString::fromUtf8(header::rateiosql::TotalRateio),
                                      {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                                        db::column(itens, "SEQUENCIAL_NOTA_ENTRADA").value()},
                                       {QStringLiteral("CODIGO_MATERIAL"),
                                        db::column(itens, "CODIGO_MATERIAL").value()},
                                       {QStringLiteral("CODIGO_ALMOXARIFADO"),
                                        db::column(itens, "CODIGO_ALMOXARIFADO").value()}})
                               .toDouble();
    return !v.confere(rateado);
}

void header::DistributionRoom::verificaDivergenciaRateioItem()
{
    db::Query &itens = *Q_Item_Entrada;
    // The items may still be closed here. An open set is read as it stands, without being opened
    // again.
    if (!itens.isActive())
        reabreItens();
    // Every item is of the document's category: its flag is read once.
    const std::optional<QVariantMap> categoria = itens.database().optionalRow(
        QString::fromUtf8(header::itemchecksql::CategoriaItem),
        {{QStringLiteral("sequencial_categoria_entrada"),
          documento()->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value()}});
    // Without a category row this is false and each item's own flag decides. With the category at
    // 0, an item with APLICACAO_DIRETA 1 is checked and one with 0 is skipped.
    const bool categoriaExige =
        categoria &&
        categoria->value(QStringLiteral("objeto_custo_item_nota_entrada")).toInt() == 1;

    QStringList divergentes;
    // The grid follows the rows once, at the end, not at every item.
    const db::ControlsDisabled reativa(itens);
    for (itens.first(); !itens.eof(); itens.next()) {
        const bool exige =
            categoriaExige || itens.fieldByName(QStringLiteral("APLICACAO_DIRETA")).asFloat() == 1;
        // The flag is tested first, so the total's query runs only for items that must be
        // distributed.
        if (exige && divergenciaRateioItem())
            divergentes << itens.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
    }
    // The loop ends past the last row. Going back comes before the refusal, so both outcomes leave
    // the cursor on the first item.
    itens.first();
    if (divergentes.isEmpty())
        return;
    // All divergent items are named in one message, e.g. "(10,25)". A material on two divergent
    // items appears twice.
    ui::refuse(ui::MessageKind::Information,
               QStringLiteral("Existem os itens (") + divergentes.join(QLatin1Char(',')) +
                   QStringLiteral(") com divergência de rateio de custo. Necessário "
                                  "ajustar antes de adicionar os títulos a pagar!"));
}
