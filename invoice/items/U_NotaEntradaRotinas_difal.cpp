/*
 * Finds the DIFAL form of calculation and has the database work out the rate difference, the base
 * and the value. No tax arithmetic is done in C++: the functions send named binds to the
 * statements of items::difalsql, and the numeric ones read their single result through
 * numeroOuZero. CalculaDifAliquota chains two of them, the base first and then the value of that
 * base.
 */
#include "U_NotaEntradaRotinas.h"
#include "notaentradadifalsql.h"

#include <platform/db/database.h>
#include <shell/U_NORVA.h>

#include <QDate>
#include <QVariant>

#include <optional>

namespace {

/// The first column of the statement's row; 0 without a row (or for a null). Each item's post
/// asks these twice: a kept statement of the session, not a dataset made and destroyed each time.
double numeroOuZero(const QString &sql, const db::Binds &binds)
{
    return shell::baseDeDados().firstValue(sql, binds).toDouble();
}

} // namespace

QString BuscaFormaCalculoDifal(const QString &situacaoTributaria, const QString &ufOrigem,
                               const QString &ufDestino, double fornecedor, double material,
                               double categoria, double naturezaEstabelecimento,
                               double enquadramento, double classificacaoFiscal, double cfop,
                               const QDate &dataEntrada)
{
    // Static, so the text is decoded on the first call only and reused by the later ones.
    static const QString sql = QString::fromUtf8(items::difalsql::FormaCalculoDifal);
    // The bind names must match the parameters of the statement. A valid entry date goes in as the
    // start of its day.
    const std::optional<QVariantMap> regra = shell::baseDeDados().optionalRow(
        sql, {{QStringLiteral("situacao"), situacaoTributaria},
              {QStringLiteral("uf_origem"), ufOrigem},
              {QStringLiteral("uf_destino"), ufDestino},
              {QStringLiteral("codigo_fornecedor"), fornecedor},
              {QStringLiteral("codigo_material"), material},
              {QStringLiteral("categoria"), categoria},
              {QStringLiteral("natureza"), naturezaEstabelecimento},
              {QStringLiteral("enquadramento"), enquadramento},
              {QStringLiteral("id_classificacao_fiscal"), classificacaoFiscal},
              {QStringLiteral("cfop"), cfop},
              // an empty entry date is bound as null: no rule is valid on it
              {QStringLiteral("data_entrada"),
               dataEntrada.isValid() ? QVariant(dataEntrada.startOfDay()) : QVariant()}});
    // No row at all means "U", while a row whose column is null goes on to the return below and
    // gives an empty string.
    if (!regra)
        return QStringLiteral("U");
    return regra->value(QStringLiteral("difal_forma_calculo")).toString();
}

// The rates come as QVariant because a double could not carry a null to the database. Rates 18 and
// 12 give 6; a null and 12 give 12.
double CalculaDiferencaAliquota(const QVariant &aliquota, const QVariant &aliquotaOrigem)
{
    static const QString sql = QString::fromUtf8(items::difalsql::DiferencaAliquota);
    return numeroOuZero(sql, {{QStringLiteral("ALIQUOTA_ICMS"), aliquota},
                              {QStringLiteral("ALIQUOTA_ICMS_ORIGEM"), aliquotaOrigem}});
}

double CalculaBaseDifAliquota(const QString &formaCalculo, double valorMercadoria,
                              double diferencialAliquota, double aliquotaOrigem,
                              double aliquotaInterna, int liberaBase, double baseDigitada)
{
    static const QString sql = QString::fromUtf8(items::difalsql::BaseDifAliquota);
    // liberaBase and baseDigitada are both sent whatever they hold: no choice between a typed and
    // a computed base is made here.
    return numeroOuZero(sql, {{QStringLiteral("p_forma_calculo_difal"), formaCalculo},
                              {QStringLiteral("p_valor_mercadoria"), valorMercadoria},
                              {QStringLiteral("p_diferencial_aliquota"), diferencialAliquota},
                              {QStringLiteral("p_aliquota_estado_origem"), aliquotaOrigem},
                              {QStringLiteral("p_aliquota_icms_interno"), aliquotaInterna},
                              {QStringLiteral("p_libera_base_dif_aliquota"), double(liberaBase)},
                              {QStringLiteral("p_base_diferencial_aliquota"), baseDigitada}});
}

// The order of the parameters differs from CalculaBaseDifAliquota: the base comes third and the
// internal rate before the origin one. All are doubles, so swapped arguments still compile.
double CalculaValorDifAliquota(const QString &formaCalculo, double valorMercadoria, double base,
                               double diferencialAliquota, double aliquotaInterna,
                               double aliquotaOrigem)
{
    static const QString sql = QString::fromUtf8(items::difalsql::ValorDifAliquota);
    return numeroOuZero(sql, {{QStringLiteral("p_forma_calculo_difal"), formaCalculo},
                              {QStringLiteral("p_valor_mercadoria"), valorMercadoria},
                              {QStringLiteral("p_base_diferencial_aliquota"), base},
                              {QStringLiteral("p_diferencial_aliquota"), diferencialAliquota},
                              {QStringLiteral("p_aliquota_icms_interno"), aliquotaInterna},
                              {QStringLiteral("p_aliquota_estado_origem"), aliquotaOrigem}});
}

void CalculaDifAliquota(const QString &formaCalculo, double valorMercadoria,
                        double diferencialAliquota, double aliquotaOrigem, double aliquotaInterna,
                        int liberaBase, double baseDigitada, double &valorDifal, double &baseDifal)
{
    // Zeroed before the first statement, so a database error leaves no figures of an earlier item
    // in the outputs. If only the second statement fails, the new base stays with a value of 0.
    valorDifal = 0;
    baseDifal = 0;
    baseDifal = CalculaBaseDifAliquota(formaCalculo, valorMercadoria, diferencialAliquota,
                                       aliquotaOrigem, aliquotaInterna, liberaBase, baseDigitada);
    // Takes the base just computed, not baseDigitada, so this call has to come second.
    valorDifal = CalculaValorDifAliquota(formaCalculo, valorMercadoria, baseDifal,
                                         diferencialAliquota, aliquotaInterna, aliquotaOrigem);
}
