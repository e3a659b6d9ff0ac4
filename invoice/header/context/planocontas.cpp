#include "planocontas.h"

#include <shell/U_NORVA.h>

#include <QString>
#include <QVariant>

namespace header {

PlanoContas PlanoContas::configurado()
{
    return PlanoContas(LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt());
}

} // namespace header
