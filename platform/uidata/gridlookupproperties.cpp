/*
 * Resolves a stored key to the text of a row in a list dataset. Every query starts from list(),
 * which yields null unless the source is enabled and its dataset active, so a closed list acts as
 * an empty one. Fields are looked up by name on each call, and nothing is cached between calls.
 */
#include "gridlookupproperties.h"

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

namespace ui {

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    // A null key matches only another null, never 0 or an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Compares across numeric types, so an Int 7 in the field finds a Double 7.0 in the list.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

} // namespace

GridLookupProperties::GridLookupProperties(QObject *parent, const QString &name)
    : GridEditProperties(parent, name, Kind::Lookup)
{}

db::Query *GridLookupProperties::list() const
{
    if (!m_listSource || !m_listSource->isEnabled())
        return nullptr;
    db::Query *q = m_listSource->dataSet();
    return q && q->isActive() ? q : nullptr;
}

int GridLookupProperties::rowCount() const
{
    db::Query *q = list();
    return q ? q->rowCount() : 0;
}

QVariant GridLookupProperties::keyAt(int row) const
{
    db::Query *q = list();
    db::Field *key = q ? q->findField(m_keyField) : nullptr;
    return key && row >= 0 && row < q->rowCount() ? q->valueAt(row, key->index()) : QVariant();
}

QString GridLookupProperties::textAt(int row) const
{
    db::Query *q = list();
    db::Field *text = q ? q->findField(m_listField) : nullptr;
    return text && row >= 0 && row < q->rowCount() ? q->displayTextAt(row, text->index())
                                                   : QString();
}

// Scans from the top and returns the first match, so with duplicate keys the earliest row wins.
// The cost grows with the length of the list.
int GridLookupProperties::rowOfKey(const QVariant &key) const
{
    db::Query *q = list();
    db::Field *k = q ? q->findField(m_keyField) : nullptr;
    if (!k)
        return -1;
    for (int r = 0; r < q->rowCount(); ++r)
        if (sameKey(q->valueAt(r, k->index()), key))
            return r;
    return -1;
}

QString GridLookupProperties::textOf(const QVariant &key) const
{
    // An unknown key gives row -1, which textAt turns into an empty text.
    return textAt(rowOfKey(key));
}

} // namespace ui
