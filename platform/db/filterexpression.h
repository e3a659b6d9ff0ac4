#pragma once

// Internal to platform/db: the client-side filter of a dataset.

#include "types.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

namespace db {

/// A parsed Filter text: comparisons of a field with a text, number or NULL, joined by AND/OR/NOT
/// and parentheses. A text ending in * matches a prefix.
class FilterExpression
{
public:
    using ValueOf = std::function<std::pair<QVariant, FieldKind>(const QString &field)>;

    virtual ~FilterExpression() = default;
    /// @throw UsageError (Portuguese) for a text that is no valid filter.
    static std::unique_ptr<FilterExpression> parse(const QString &text);
    virtual bool matches(const ValueOf &valueOf) const = 0;
};

} // namespace db
