/*
 * Opens a second session by copying four login parameters from Database1 into a new database
 * object, which the caller then owns.
 */
#include "ownconnection.h"

#include "U_DataModule_Library.h"
#include "error.h"

#include <platform/db/database.h>

namespace shell {

std::unique_ptr<db::Database> openOwnConnection(SessionSteps steps)
{
    if (!DataModule_Library || !DataModule_Library->Database1)
        throw Error(QStringLiteral("O módulo não foi carregado: não há conexão de origem."));
    const db::Database &origem = *DataModule_Library->Database1;
    QStringList params;
    for (const char *nome : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"}) {
        const QString n = QLatin1String(nome);
        params << n + QLatin1Char('=') + origem.param(n);
    }
    auto database = std::make_unique<db::Database>();
    database->setParams(params);
    // Must be set before open(), or the first connect would skip the steps. It captures `steps` by
    // value because the hook outlives this call.
    database->afterConnect = [steps](db::Database &d) {
        if (steps.testFlag(SessionStep::Role))
            enableRole(d);
        if (steps.testFlag(SessionStep::Nls))
            setNlsParameters(d);
        if (steps.testFlag(SessionStep::Company))
            setDefaultCompany(d);
    };
    // If this throws, the unique_ptr destroys the new database.
    database->open();
    return database;
}

} // namespace shell
