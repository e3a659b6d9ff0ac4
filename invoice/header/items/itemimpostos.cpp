/*
 * Runs the tax checks of one item row against its document as a chain that stops at the first
 * refusal. Two filters come first: the document's country decides whether anything is checked at
 * all, and the CFOP read here is handed on to the credit checks. The rules themselves belong to
 * ItemServices, which gets each value together with the editor controls it concerns.
 */
#include "itemimpostos.h"
#include <invoice/header/context/services/subformservices.h>

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <shell/error.h>

namespace header {

bool validaImpostosItem(ItemServices &item, db::Query &itemRow, db::Query &documento,
                        double transferenciaICMS, bool multiCte)
{
    // A document of another country leaves here before any value of the item row is read.
    if (db::column(documento, "CODIGO_PAIS").asFloat() != 55)
        return true;
    const double cfop = db::column(itemRow, "CODIGO_NATUREZA_OPERACAO").asFloat();
    if (!multiCte && !item.ValidaCFOPEntrada(cfop))
        return false;
    const double diferido = db::column(itemRow, "ICMS_DIFERIDO").asFloat();
    // Both limits are accepted: 0 and 100 pass, 100.5 gets the "maior" message and -1 the "Menor"
    // one. The import throws instead, before any dialog opens.
    if (diferido > 100 || diferido < 0) {
        if (multiCte)
            throw shell::Error(QString::fromUtf8(kMultiCteInconsistente));
        ui::dialogs().message(
            ui::MessageKind::Error,
            diferido > 100 ? QStringLiteral("Atenção! O Porcentagem de ICMS Diferido não pode ser "
                                            "maior 100%. Por favor verifique!")
                           : QStringLiteral("Atenção! O Porcentagem de ICMS Diferido não pode ser "
                                            "Menor que 0(zero)%. Por favor verifique!"),
            ui::Buttons::Ok, QStringLiteral("Atenção"));
        return false;
    }
    const QString pis = db::column(itemRow, "SITUACAO_TRIBUTARIA_PIS").asString();
    // The && chain makes the order matter: a check runs only when those before it returned true,
    // so the user sees one refusal at a time.
    return item.ValidaBaseCreditoCFOP(item.DBText14,
                                      db::column(itemRow, "CODIGO_BASE_CREDITO").value(), cfop) &&
           item.ValidaTipoCreditoCFOP(item.DBText15,
                                      db::column(itemRow, "CODIGO_TIPO_CREDITO").value(), cfop) &&
           item.ValidaSituacaoICMS(db::column(itemRow, "CODIGO_SITUACAO_TRIBUTARIA").asString(), 1,
                                   item.DBEdit4, transferenciaICMS, item.DBEdit44, nullptr,
                                   db::column(documento, "SEQUENCIAL_CATEGORIA_ENTRADA").asString(),
                                   0) &&
           item.ValidaSituacaoIPI(db::column(itemRow, "SITUACAO_TRIBUTARIA_IPI").asString(), 1,
                                  item.DBEdit5, item.DBEdit48, nullptr) &&
           item.ValidaSituacaoPisCofins(pis, 1, item.DBEdit53, item.DBEdit56, item.DBEdit54,
                                        item.DBEdit57, nullptr, nullptr) &&
           item.ValidaPisCofinsPessoaFisica(pis,
                                            db::column(documento, "CODIGO_FORNECEDOR").asFloat());
}

} // namespace header
