#pragma once

// Rows of a dataset as JSON for the outside receivers: one pair per column, named by the column in
// lower case, in the dataset's column order, each value written by the rule of its field's kind.

#include <platform/net/json.h>

namespace db {
class Field;
class Query;
} // namespace db

namespace webhooks {

struct DataSetJsonOptions
{
    /// Booleans as the numbers 0/1 instead of false/true.
    bool booleanAsNumber = false;
};

/// One field's value: texts as strings (NULL ""), numbers as numbers (NULL 0), date-times as
/// "yyyy-mm-dd hh:nn:ss" (NULL null), booleans, blobs as arrays of their bytes (NULL []).
/// @throw shell::Error "Cannot find type for field \"name\"" for a kind without a rule.
net::JsonValue fieldToJson(const db::Field &field, const DataSetJsonOptions &options = {});

/// The current row as an object.
net::JsonObject rowToJson(const db::Query &query, const DataSetJsonOptions &options = {});

/// Every row from the first, each as an object; the dataset is left after its last row.
net::JsonArray rowsToJson(db::Query &query, const DataSetJsonOptions &options = {});

} // namespace webhooks
