#pragma once

// Helpers of the filter tests.

#include <framework/filters/sqlrewrite.h>

#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QStringList>

namespace filtertest {

/// Appends one row to a criteria query.
inline void addCriterion(db::Query &q, const framework::Criterion &c)
{
    q.append();
    q.fieldByName(QStringLiteral("CONECTOR")).setAsString(c.conector);
    q.fieldByName(QStringLiteral("CAMPO")).setAsString(c.campo);
    q.fieldByName(QStringLiteral("OPERADOR")).setAsString(c.operador);
    q.fieldByName(QStringLiteral("VALOR1")).setAsString(c.valor1);
    q.fieldByName(QStringLiteral("VALOR2")).setAsString(c.valor2);
    q.post();
}

/// The first column of every row, as "1,2,3".
inline QString firstColumn(const db::Query &q)
{
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << q.valueAt(r, 0).toString();
    return out.join(QLatin1Char(','));
}

} // namespace filtertest
