// The asset page of the item editor and the asset routines the header's item save calls: the
// intermediate post the asset and CIAP actions store the item with.
#include "itemeditor.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/parkedevents.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/formats.h>
#include <platform/ui/refusal.h>

namespace items {

namespace {

/// A figure of the CIAP refusal: thousands grouped, two decimals.
QString numeroCiap(double valor)
{
    return ui::formatFloat(QStringLiteral("#,##0.00"), valor);
}

} // namespace

void ItemEditor::gravaItemSemEventos(bool)
{
    const double unitario = item("VALOR_UNITARIO_ITEM").asFloat();
    const double ciap = item("VALOR_BASE_CIAP_BEM").asFloat();
    if (ciap >= unitario)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("ATENÇÃO! O valor ICMS unitário do CIAP ") + numeroCiap(ciap) +
                       QStringLiteral(" (Aba Patrimônio) deve ser menor que o valor unitário do "
                                      "item ") +
                       numeroCiap(unitario));
    gravaItemIntermediario(db::ParkedPostEvents::Parks::BeforeAndAfter, [](db::Query &q) {
        db::SaveScope unidade(q.database());
        if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
            q.post();
        q.applyUpdates();
        unidade.commit();
        q.commitUpdates();
    });
}

void ItemEditor::gravaItemIntermediario(db::ParkedPostEvents::Parks estacionados,
                                        const std::function<void(db::Query &)> &grava)
{
    db::Query &q = *MainTable;
    auto devolve = [this] {
        eventoBefore = {};
        eventoAfter = {};
        voltaParaEdicao();
    };
    try {
        db::ParkedPostEvents semEventos(q, estacionados);
        eventoBefore = semEventos.eventoBefore();
        eventoAfter = semEventos.eventoAfter();
        m_header.BeforePostItemEntrada();
        grava(q);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

} // namespace items
