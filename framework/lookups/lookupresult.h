#pragma once

#include <QVariant>

namespace db {
class Query;
}

namespace framework {

/// Column n (1-based) of the current row; Null for an empty list or a column it does not have.
QVariant currentRowValue(const db::Query &q, int n);

} // namespace framework
