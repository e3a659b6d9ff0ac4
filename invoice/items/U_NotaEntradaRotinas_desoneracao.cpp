/*
 * Splits an item's ICMS into due and relieved parts, and reads a supplier's injunction flag.
 */
#include "U_NotaEntradaRotinas.h"
#include "itemsituacaosql.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>

void CalculaValorIcmsDesonerado(double base, double aliquota, double aliquotaDesoneracao,
                                double &valorIcms, double &valorDesonerado)
{
    // Base 1000, rate 18 and relief 10 give 162 due; the full ICMS is 180, so 18 is relieved.
    const double devido = (base - base * aliquotaDesoneracao / 100) * aliquota / 100;
    valorIcms = ArredondaDecimais(2, devido);
    valorDesonerado = ArredondaDecimais(2, base * aliquota / 100 - devido);
}

int LiminarExcluirIcmsBasePis(double fornecedor)
{
    auto q = shell::novaQuery(QString::fromUtf8(items::situacaosql::LiminarExcluirIcmsBasePis));
    q->paramByName(QStringLiteral("codigo_fornecedor")).setAsFloat(fornecedor);
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}
