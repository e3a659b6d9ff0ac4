/*
 * Builds PlanoContas from one configuration column, read either through LeConfiguracao or from a
 * row already loaded.
 */
#include "planocontas.h"

#include <shell/U_NORVA.h>

#include <QString>
#include <QVariant>

namespace header {

namespace {
const char *const kColuna = "plano_contas_unificado";
} // namespace

PlanoContas PlanoContas::configurado()
{
    return PlanoContas(LeConfiguracao(QString::fromLatin1(kColuna)).toInt());
}

PlanoContas PlanoContas::daConfiguracao(const QVariantMap &linha)
{
    // A missing key yields 0; the key match is case-sensitive.
    return PlanoContas(linha.value(QString::fromLatin1(kColuna)).toInt());
}

} // namespace header
