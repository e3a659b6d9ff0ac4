#include "itemimpostos.h"
#include <invoice/header/context/services/subformservices.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <shell/error.h>

namespace header {

bool validaImpostosItem(ItemServices &item, db::Query &itemRow, db::Query &documento,
                        double transferenciaICMS, bool multiCte)
{
    auto f = [&itemRow](const char *name) -> db::Field & {
        return itemRow.fieldByName(QLatin1String(name));
    };
    auto doc = [&documento](const char *name) -> db::Field & {
        return documento.fieldByName(QLatin1String(name));
    };
    if (doc("CODIGO_PAIS").asFloat() != 55)
        return true;
    const double cfop = f("CODIGO_NATUREZA_OPERACAO").asFloat();
    if (!multiCte && !item.ValidaCFOPEntrada(cfop))
        return false;
    const double diferido = f("ICMS_DIFERIDO").asFloat();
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
    const QString pis = f("SITUACAO_TRIBUTARIA_PIS").asString();
    return item.ValidaBaseCreditoCFOP(item.DBText14, f("CODIGO_BASE_CREDITO").value(), cfop) &&
           item.ValidaTipoCreditoCFOP(item.DBText15, f("CODIGO_TIPO_CREDITO").value(), cfop) &&
           item.ValidaSituacaoICMS(f("CODIGO_SITUACAO_TRIBUTARIA").asString(), 1, item.DBEdit4,
                                   transferenciaICMS, item.DBEdit44, nullptr,
                                   doc("SEQUENCIAL_CATEGORIA_ENTRADA").asString(), 0) &&
           item.ValidaSituacaoIPI(f("SITUACAO_TRIBUTARIA_IPI").asString(), 1, item.DBEdit5,
                                  item.DBEdit48, nullptr) &&
           item.ValidaSituacaoPisCofins(pis, 1, item.DBEdit53, item.DBEdit56, item.DBEdit54,
                                        item.DBEdit57, nullptr, nullptr) &&
           item.ValidaPisCofinsPessoaFisica(pis, doc("CODIGO_FORNECEDOR").asFloat());
}

} // namespace header
