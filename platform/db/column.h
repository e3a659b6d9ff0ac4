#pragma once

// A column of a dataset's current row by the name the code writes (an ASCII literal): the one
// way code reads a field by name, instead of a lambda per routine.

#include "field.h"
#include "query.h"

#include <QLatin1String>

namespace db {

/// The field of that name (letter case ignored). @throw UsageError when the dataset has none.
inline Field &column(const Query &q, const char *name)
{
    return q.fieldByLiteral(name);
}

} // namespace db
