/*
 * Runs the small database reads and switches behind the browses, with the statements going through
 * the one connection registered as "Data_Base". Nothing is cached, so each call sees the current
 * configuration. generationAllowed and generationRefusal belong together: the first decides
 * whether a screen may run, the second words the refusal for the same generation.
 */
#include "browseparameters.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/params.h>
#include <platform/ui/vclcolor.h>
#include <shell/U_NORVA.h>

namespace browse {

namespace {

// Looked up by name at each call. A missing registration throws here, so the functions below can
// use the result without a null check.
db::Database &dataBase()
{
    db::Database *d = db::Database::byName(QStringLiteral("Data_Base"));
    if (!d)
        throw db::UsageError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado"));
    return *d;
}

} // namespace

// A configuration that is null lets both generations run. With 1 only the unified one passes and
// with 0 only the classic one; another number, such as 2, passes both tests.
bool generationAllowed(Generation generation)
{
    const QVariant ativa = LeConfiguracao(QStringLiteral("ATIVA_NOTA_ENTRADA_UNIFICADA"));
    if (ativa.isNull())
        return true;
    return generation == Generation::Unified ? ativa.toDouble() != 0 : ativa.toDouble() != 1;
}

QString generationRefusal(Generation generation)
{
    return QStringLiteral("É necessário configurar o sistema para ativar a utilização da tela! ") +
           (generation == Generation::Unified ? QStringLiteral("Ative")
                                              : QStringLiteral("Desative")) +
           QStringLiteral(
               " o parâmetro \"Ativa Nota de Entrada Unificada\" nas Configurações do Sistema!\" ");
}

// Only the unified query selects the Multi-CTe switch. The company comes from the database session
// through GET_EMPRESA, unlike readFluxoEntrada, which takes it as an argument.
NfeParameters readNfeParameters(Generation generation)
{
    const QString sql =
        generation == Generation::Unified
            ? QStringLiteral(
                  "SELECT /*PRG#1753*/ UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR, "
                  "NVL(ATIVAR_INTEGRACAO_MULTI_CTE,0) ATIVAR_INTEGRACAO_MULTI_CTE\n"
                  "  FROM NORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = PKG_NORVA.GET_EMPRESA()")
            : QStringLiteral(
                  "SELECT /*PRG#1753*/ UTILIZA_NFE, IDENTIFICACAO_AMBIENTE_NFE, TIPO_EMISSOR\n"
                  "  FROM NORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = PKG_NORVA.GET_EMPRESA()");
    NfeParameters p;
    if (const auto row = dataBase().optionalRow(sql)) {
        p.utilizaNfe = row->value(QStringLiteral("utiliza_nfe")).toInt();
        p.tipoAmbiente = row->value(QStringLiteral("identificacao_ambiente_nfe")).toInt();
        p.tipoEmissor = row->value(QStringLiteral("tipo_emissor")).toInt();
        p.ativarIntegracaoMultiCte =
            row->value(QStringLiteral("ativar_integracao_multi_cte")).toInt();
    }
    return p;
}

QString readFluxoEntrada(double company)
{
    const auto row = dataBase().optionalRow(
        QStringLiteral("SELECT /*PRG #1753*/ fluxo_entrada FROM NORVA_VEN.PARAMETROS WHERE "
                       "codigo_empresa = :p_codigo_empresa"),
        {{QStringLiteral("p_codigo_empresa"), company}});
    return row ? row->value(QStringLiteral("fluxo_entrada")).toString() : QString();
}

void setSupplyMode(bool on)
{
    dataBase().runBlock(
        on ? QStringLiteral("CALL pkg_nota_entrada.set_nota_suprimento(1);\ncommit;")
           : QStringLiteral("CALL pkg_nota_entrada.set_nota_suprimento(0);\ncommit;"));
}

// SITUACAO works in both directions: the letter goes in and the caption comes back in the same
// parameter. The colour returns as a name and is converted here, with black for a name the
// conversion does not know.
SituationCaption situationCaption(const QString &letter)
{
    db::Params params;
    db::Param &situacao = params.add(QStringLiteral("SITUACAO"), db::DataType::String,
                                     db::ParamDirection::InputOutput);
    situacao.setValue(letter);
    db::Param &cor = params.add(QStringLiteral("COR_LABEL"), db::DataType::String,
                                db::ParamDirection::InputOutput);
    cor.clear();
    dataBase().runBlock(
        QStringLiteral("CALL NORVA_NFE.DESCRICAO_SITUACAO_TELAS(:SITUACAO, :COR_LABEL)"), &params);
    return {params.byName(QStringLiteral("SITUACAO")).value().toString(),
            ui::vclColorFromName(params.byName(QStringLiteral("COR_LABEL")).value().toString())
                .value_or(ui::clBlack)};
}

} // namespace browse
