#pragma once

#include "param.h"

#include <QStringList>

#include <vector>

namespace db {

/// An ordered list of parameters, found by position or by name (letter case ignored).
/// A query's list is rebuilt from its SQL text; a free-standing list (BuscaRegistro) is built
/// with add().
class Params
{
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    /// @throw UsageError when index is out of range.
    Param &operator[](int index);
    const Param &operator[](int index) const;
    /// @throw UsageError when no parameter has that name.
    Param &byName(const QString &name);
    const Param &byName(const QString &name) const;
    /// nullptr when no parameter has that name.
    Param *find(const QString &name);
    const Param *find(const QString &name) const;
    int indexOf(const QString &name) const;

    Param &add(const QString &name, DataType type = DataType::Unknown,
               ParamDirection direction = ParamDirection::Input, const QVariant &value = {});
    void clear() { m_items.clear(); }
    QStringList names() const;

    /// Replaces the list by one parameter per name; parameters that existed with the same name
    /// (letter case ignored) keep their type, direction and value.
    void rebuild(const QStringList &names);

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<Param> m_items;
};

} // namespace db
