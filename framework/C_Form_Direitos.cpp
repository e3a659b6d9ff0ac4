/*
 * Reads three denial flags from a database package with one query on DUAL. NVL turns an unset flag
 * into 0, so a null counts as not denied, as does any value other than 1.
 */
#include "C_Form_Direitos.h"

#include <platform/db/query.h>

namespace framework {

Direitos leDireitos()
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("SELECT NVL(pkg_norva.get_NO_INSERT(),0) NO_INSERT, "
                            "NVL(pkg_norva.get_NO_UPDATE(),0) NO_UPDATE, "
                            "NVL(pkg_norva.get_NO_DELETE(),0) NO_DELETE from DUAL"));
    q.open();
    Direitos d;
    d.NO_Insert = q.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    d.NO_Update = q.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    d.NO_Delete = q.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return d;
}

} // namespace framework
