// The PIS/COFINS rate of an item row: the rate its CFOP's tax observation configures, cut by the
// material's presumed credit.

#include "itemeditor.h"
#include "itemtributossql.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

namespace items {

// --- the PIS/COFINS rate of an item row ---

long double ItemEditor::BuscaAliquotaPisCofins(db::Query &QueryItem, int Imposto)
{
    long double presumido = 0;
    try {
        const std::optional<QVariantMap> linha = QueryItem.database().optionalRow(
            QString::fromUtf8(tributossql::CreditoPresumidoMaterial),
            {{QStringLiteral("codigo_material"),
              QueryItem.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()}});
        if (linha)
            presumido =
                linha->value(QStringLiteral("credito_presumido_pis_cofins")).toDouble() / 100.0L;
    } catch (const db::Error &) {
        presumido = 0; // a failed read counts as no presumed credit
    }
    const long double aliquota =
        BuscaAliquotaObservacaoImposto(
            Imposto, QueryItem.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).asFloat(),
            QueryItem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()) /
        100.0L;
    return presumido > 0 ? aliquota * presumido : aliquota;
}

double ItemEditor::BuscaAliquotaObservacaoImposto(int Imposto, double cfop, double empresa)
{
    db::Query *nota = m_header.documento();
    if (!nota)
        return 0;
    try {
        const std::optional<QVariantMap> linha =
            nota->database().optionalRow(QString::fromUtf8(tributossql::AliquotaObservacaoImposto),
                                         {{QStringLiteral("cfop"), cfop},
                                          {QStringLiteral("codigo_tipo_imposto"), Imposto},
                                          {QStringLiteral("codigo_empresa"), empresa}});
        return linha ? linha->value(QStringLiteral("aliquota")).toDouble() : 0;
    } catch (const db::Error &) {
        return 0; // a failed read counts as no configured rate
    }
}

} // namespace items
