/*
 * Builds the master list with its bands and columns, then a second list for the components, and
 * links the two by material code. Bands are addressed by position, so the band captions and the
 * table of measures must stay in the same order. The master is returned and the detail list comes
 * back through the reference parameter.
 */
#include "receptiongrid.h"
#include "headerlayout.h"

#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tuple>

ui::GridBandedTableView *header::layout::receptionGrid(QWidget *parent, db::DataSource *ds,
                                                       db::DataSource *detail,
                                                       ui::GridTableView *&detailView)
{
    auto *view = new ui::GridBandedTableView(parent, QStringLiteral("view_RecepcaoFisica"));
    view->setAlign(ui::Align::Client);
    view->setReadOnly(true);
    view->setDataSource(ds);
    // Ten bands, numbered from 0: the product's, then one for each row of the measures table
    // below. Adding or moving a band means doing the same in that table.
    for (const char *band :
         {"Produto", "Nota Fiscal", "Recepção", "Refaturamento", "Ajus.Entrada(-)", "Ajus.Saída(+)",
          "NF Saída", "NF Compl.", "NF Dev.", "Diferença"})
        view->addBand(QString::fromUtf8(band));
    // These three columns get no setBand call, unlike the measures, and belong to the first band.
    view->createColumn(QStringLiteral("view_RecepcaoFisicaPRODUTO"), QStringLiteral("PRODUTO"),
                       QStringLiteral("Produto"), 193);
    view->createColumn(QStringLiteral("view_RecepcaoFisicaUND"), QStringLiteral("UND"),
                       QStringLiteral("Und"), 40);
    view->createColumn(QStringLiteral("view_RecepcaoFisicaTOLERANCIA"),
                       QStringLiteral("TOLERANCIA_DESC"), QStringLiteral("Tolerância"), 60);
    // Pieces and weight in each band after the product's: the column's name, then its fields.
    const char *const medidas[][3] = {{"NOTA", "QTDE_NOTA", "PESO_NOTA"},
                                      {"RECEPCAO", "QTDE_RECEPCAO", "PESO_RECEPCAO"},
                                      {"REFATURAMENTO", "QTDE_REFATURAMENTO", "PESO_REFATURAMENTO"},
                                      {"AJUSTE_ENTRADA", "AJUSTE_ENTRADA_PC", "AJUSTE_ENTRADA"},
                                      {"AJUSTE_SAIDA", "AJUSTE_SAIDA_PC", "AJUSTE_SAIDA"},
                                      {"NF_SAIDA", "QUANTIDADE_SAIDA", "PESO_SAIDA"},
                                      {"NF_COMPL", "QTDE_NF_COMPLEMENTO", "PESO_NF_COMPLEMENTO"},
                                      {"NF_DEV", "QTDE_NF_DEVOLUCAO", "PESO_NF_DEVOLUCAO"},
                                      {"DIFERENCA", "DIFERENCA_QTDE", "DIFERENCA_PESO"}};
    // Starts at 1 to skip the product's band and rises once per measure, not per column. The
    // second row, RECEPCAO, therefore puts its two columns in band 2, captioned "Recepção".
    int band = 1;
    for (const auto &medida : medidas) {
        for (const auto &[prefixo, campo, titulo] :
             {std::tuple{"QTDE_", medida[1], "Pç"}, std::tuple{"PESO_", medida[2], "Kg"}}) {
            // The column name is built from the measure's name, not from its field:
            // QUANTIDADE_SAIDA is shown by view_RecepcaoFisicaQTDE_NF_SAIDA.
            view->createColumn(QStringLiteral("view_RecepcaoFisica") + QLatin1String(prefixo) +
                                   QLatin1String(medida[0]),
                               QLatin1String(campo), QString::fromUtf8(titulo), 60)
                ->setBand(band);
        }
        ++band;
    }
    // The components of a composed product, under its row.
    detailView = grid(parent, "view_RecepcaoFisicaDet", detail);
    // The grid builder aligns this list to the whole of parent, where the master already lies, so
    // it starts hidden.
    detailView->setVisible(false);
    // The detail's fields are not all named as in the master: adjustments are QTDE_AJUSTE_ENTRADA
    // here and AJUSTE_ENTRADA_PC there. The columns are created with an empty caption.
    for (const char *campo :
         {"PRODUTO", "UND", "QTDE_NOTA", "PESO_NOTA", "QTDE_RECEPCAO", "PESO_RECEPCAO",
          "QTDE_REFATURAMENTO", "PESO_REFATURAMENTO", "QTDE_AJUSTE_ENTRADA", "QTDE_AJUSTE_SAIDA",
          "QTDE_COMPLEMENTO", "PESO_COMPLEMENTO", "QTDE_DEVOLUCAO", "PESO_DEVOLUCAO"})
        detailView->createColumn(QStringLiteral("view_RecepcaoFisicaDet") + QLatin1String(campo),
                                 QLatin1String(campo), {}, 60);
    // A component belongs to the row whose CODIGO_MATERIAL equals its CODIGO_MATERIAL_PAI. No
    // column shows either field, yet both data sources must supply them.
    view->setDetailView(detailView, QStringLiteral("CODIGO_MATERIAL"),
                        QStringLiteral("CODIGO_MATERIAL_PAI"));
    return view;
}
