/*
 * Keeps a statement's parameters in one ordered vector. Name lookups go through indexOf, so find
 * and byName share its rule that the first match wins whatever the letter case; they differ in how
 * a missing name is told, a null pointer against a UsageError. rebuild swaps the whole list for
 * that of a new text.
 */
#include "params.h"

#include "error.h"

namespace db {

int Params::indexOf(const QString &name) const
{
    // Asked for every parameter of every run: names of another length never match, and the
    // spelling of the text is the usual one, so the letter case is only folded when needed.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const QString &n = m_items[i].name();
        if (n.size() == name.size() && (n == name || n.compare(name, Qt::CaseInsensitive) == 0))
            return int(i);
    }
    return -1;
}

Param *Params::find(const QString &name)
{
    int i = indexOf(name);
    return i < 0 ? nullptr : &m_items[size_t(i)];
}

const Param *Params::find(const QString &name) const
{
    int i = indexOf(name);
    return i < 0 ? nullptr : &m_items[size_t(i)];
}

Param &Params::byName(const QString &name)
{
    if (Param *p = find(name))
        return *p;
    throw UsageError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

const Param &Params::byName(const QString &name) const
{
    if (const Param *p = find(name))
        return *p;
    throw UsageError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

Param &Params::operator[](int index)
{
    if (index < 0 || index >= count())
        throw UsageError(QStringLiteral("Índice de parâmetro fora do limite: %1").arg(index));
    return m_items[size_t(index)];
}

const Param &Params::operator[](int index) const
{
    if (index < 0 || index >= count())
        throw UsageError(QStringLiteral("Índice de parâmetro fora do limite: %1").arg(index));
    return m_items[size_t(index)];
}

// The reference points into the vector, so a later add or rebuild may leave it dangling. A name
// already present is accepted; lookups then find the earlier one.
Param &Params::add(const QString &name, DataType type, ParamDirection direction,
                   const QVariant &value)
{
    m_items.emplace_back(name, type, direction, value);
    return m_items.back();
}

QStringList Params::names() const
{
    QStringList out;
    for (const Param &p : m_items)
        out << p.name();
    return out;
}

void Params::rebuild(const QStringList &names)
{
    std::vector<Param> next;
    next.reserve(size_t(names.size()));
    for (const QString &n : names) {
        // Looked up in the old list, which stays whole until the loop ends: a name listed twice
        // takes the same old value both times.
        if (const Param *old = find(n)) {
            Param p = *old;
            next.push_back(Param(n, p.dataType(), p.direction(), p.value()));
        } else {
            next.emplace_back(n);
        }
    }
    m_items = std::move(next);
}

} // namespace db
