// The CT-e component parameters learned by the import save, for both mapping forms.

#include "deparaform.h"
#include "gravacaosql.h"

#include <invoice/browse/importcontext.h>
#include <platform/db/query.h>

namespace xmlimport {

// Stores what the user mapped for one CT-e component under the current entry category, unless the
// mapping is already known. Two tests guard the insert: the state left in the shared query and
// import context, then a fresh read for this item's own description.
void DeParaForm::gravaParametrosCte(const ItemCteGravado &item)
{
    browse::ImportContext &importacao = browse::importContext();
    db::Query &parametros = *Q_parametros_cte;
    // As the engine left it: a row there means the component was known.
    if (importacao.ParametroCteGravado || (parametros.isActive() && !parametros.isEmpty()))
        return;
    // An empty result may answer an earlier question, so the query is closed and asked again with
    // this item's keys before anything is written.
    parametros.close();
    parametros.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .setValue(FSeqCategoriaEntrada);
    parametros.paramByName(QStringLiteral("MATERIAL_DESCRICAO_DE"))
        .setValue(item.descricao.toUpper());
    parametros.open();
    // A row found for this category and description is kept as it is; the values in the item do
    // not update it.
    if (!parametros.isEmpty())
        return;
    parametros.database().exec(
        QString::fromUtf8(gravacaosql::InsereParametroCte),
        {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), FSeqCategoriaEntrada},
         {QStringLiteral("MATERIAL_DESCRICAO_DE"), item.descricao},
         {QStringLiteral("CODIGO_MATERIAL"), item.material},
         {QStringLiteral("UNIDADE_MEDIDA"), item.unidade},
         {QStringLiteral("CST_ICMS"), item.cstIcms},
         {QStringLiteral("ALIQUOTA_ICMS"), item.aliquotaIcms},
         {QStringLiteral("CST_IPI"), item.cstIpi},
         {QStringLiteral("ALIQUOTA_IPI"), item.aliquotaIpi},
         {QStringLiteral("CST_PIS_COFINS"), item.cstPisCofins},
         {QStringLiteral("ALIQUOTA_PIS"), item.aliquotaPis},
         {QStringLiteral("ALIQUOTA_COFINS"), item.aliquotaCofins}});
    // Set only once the insert has returned, so an error raised there leaves it unset. While it
    // stays set, later calls return at the first test, whatever their component.
    importacao.ParametroCteGravado = true;
}

} // namespace xmlimport
