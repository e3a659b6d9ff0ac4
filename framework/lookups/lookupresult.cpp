/*
 * Reads one field of a query's current row by position, after checking the bounds.
 */
#include <framework/lookups/lookupresult.h>

#include <platform/db/query.h>

namespace framework {

QVariant currentRowValue(const db::Query &q, int n)
{
    if (!q.isActive() || q.isEmpty() || n < 1 || n > q.fieldCount())
        return {};
    return q.field(n - 1).value();
}

} // namespace framework
