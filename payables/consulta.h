#pragma once

// The payables' own SQL texts opened with their values bound, on the shared connection.

#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace db {
class Query;
}

namespace payables {

/// Parameter name and value, bound by name.
using Binds = std::initializer_list<std::pair<const char *, QVariant>>;

/// The text opened with its values bound. @throw db::Error
std::unique_ptr<db::Query> abre(const char *sql, Binds binds);
/// The first column of the first row; Null without a row. @throw db::Error
QVariant primeiro(const char *sql, Binds binds);

} // namespace payables
