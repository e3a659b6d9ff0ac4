// The memory mode of Query and the MemoryTable that declares it.

#include "memorytable.h"

#include "error.h"
#include "queryprivate.h"

#include <algorithm>
#include <atomic>

namespace db {

namespace {

// Numbers apart from those of the tables read from the server (bookmarks and field sets are
// told apart by them).
std::atomic<quint64> g_memoryGenerations{quint64(1) << 62};

int compareValues(FieldKind kind, const QVariant &a, const QVariant &b)
{
    const bool aNull = a.isNull(), bNull = b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    case FieldKind::Float:
    case FieldKind::Integer: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldKind::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldKind::Boolean:
        return int(a.toBool()) - int(b.toBool());
    case FieldKind::Blob: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
    return 0;
}

// The wanted value of a locate as the sort compares it; false when locate's own comparison
// would not agree with the sort's (the rows are then read in order).
bool sortKey(FieldKind kind, const QVariant &wanted, QVariant &key)
{
    if (wanted.isNull()) {
        key = QVariant();
        return true;
    }
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        if (wanted.typeId() != QMetaType::QString)
            return false;
        key = wanted.toString().isEmpty() ? QVariant() : wanted;
        return true;
    case FieldKind::Float:
    case FieldKind::Integer: {
        bool ok = false;
        const double d = wanted.toDouble(&ok);
        key = d;
        return ok;
    }
    case FieldKind::DateTime:
        key = wanted.typeId() == QMetaType::QDate ? QVariant(wanted.toDate().startOfDay())
                                                  : QVariant(wanted.toDateTime());
        return key.toDateTime().isValid();
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- the memory mode of Query

Field &Query::declareField(const QString &name, FieldKind kind, int size,
                           const QString &displayFormat)
{
    if (isActive())
        throw UsageError(
            QStringLiteral("%1: campos são declarados com a tabela fechada").arg(objectName()));
    if (name.trimmed().isEmpty() || findField(name))
        throw UsageError(QStringLiteral("%1: campo '%2' declarado duas vezes ou sem nome")
                             .arg(objectName(), name));
    const int column = int(m_columns.size());
    m_owned.push_back(std::make_unique<Field>(this, name, kind, column));
    Field *f = m_owned.back().get();
    f->m_size = qMax(0, size);
    f->m_displayFormat = displayFormat;
    m_columns.push_back(Column{kind, 0, -1, name.toUtf8()});
    // data fields first, then the calculated ones
    m_fieldList.insert(m_fieldList.begin() + column, f);
    m_fieldIndex.clear();
    m_spelledIndex.clear();
    for (size_t i = 0; i < m_fieldList.size(); ++i) {
        m_fieldList[i]->m_index = int(i);
        const QString key = m_fieldList[i]->fieldName().toLower();
        if (!m_fieldIndex.contains(key))
            m_fieldIndex.insert(key, int(i));
    }
    m_fieldSetId = ++g_memoryGenerations;
    return *f;
}

void Query::openInMemory()
{
    if (beforeOpen)
        beforeOpen(*this);
    m_records.clear();
    m_all.clear();
    m_visible.clear();
    m_calc.assign(m_calcFields.size(), QVariant());
    m_generation = ++g_memoryGenerations;
    showOpened();
}

bool Query::rowBefore(qint32 a, qint32 b) const
{
    for (int column : m_sortColumns) {
        const int c =
            compareValues(m_columns[size_t(column)].kind, refValue(a, column), refValue(b, column));
        if (c != 0)
            return c < 0;
    }
    return false;
}

void Query::placeSorted()
{
    if (m_sortColumns.empty() || m_current < 0)
        return;
    const int from = m_current;
    const qint32 ref = m_visible[size_t(from)];
    const int n = rowCount();
    if ((from == 0 || !rowBefore(ref, m_visible[size_t(from - 1)])) &&
        (from + 1 >= n || !rowBefore(m_visible[size_t(from + 1)], ref)))
        return; // in its place already
    // out and in again, each step told to the controls, so that grids follow it
    m_visible.erase(size_t(from));
    m_all.erase(size_t(m_all.indexOf(ref)));
    m_current = -1;
    if (!controlsDisabled())
        Q_EMIT rowRemoved(from);
    const auto notAfter = [&](qint32 other) { return !rowBefore(ref, other); };
    m_all.insert(m_all.countWhile(notAfter), ref);
    const size_t to = m_visible.countWhile(notAfter);
    m_visible.insert(to, ref);
    m_current = int(to);
    m_bof = m_eof = false;
    if (!controlsDisabled()) {
        Q_EMIT rowInserted(m_current);
        Q_EMIT currentRowChanged(m_current);
    }
}

void Query::sortedRange(const std::vector<Field *> &fields, const QVariantList &values,
                        LocateOptions options, int &from, int &to) const
{
    if (options.testFlag(LocateOption::PartialKey) || fields.empty() ||
        fields.size() > m_sortColumns.size())
        return;
    std::vector<QVariant> keys(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->index() != m_sortColumns[i] ||
            !sortKey(fields[i]->kind(), values[qsizetype(i)], keys[i]))
            return;
    const auto compare = [&](qint32 ref) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const int column = m_sortColumns[i];
            const int c =
                compareValues(m_columns[size_t(column)].kind, refValue(ref, column), keys[i]);
            if (c != 0)
                return c;
        }
        return 0;
    };
    from = int(m_visible.countWhile([&](qint32 ref) { return compare(ref) < 0; }));
    to = int(m_visible.countWhile([&](qint32 ref) { return compare(ref) <= 0; }));
}

// ---------------------------------------------------------------- MemoryTable

MemoryTable::MemoryTable(QObject *parent) : Query(parent)
{
    m_inMemory = true;
    m_all.setTree(true);
    m_visible.setTree(true);
}

Field &MemoryTable::addField(const QString &name, FieldKind kind, int size,
                             const QString &displayFormat)
{
    if (size < 0)
        size = kind == FieldKind::String ? 20 : 0;
    return declareField(name, kind, size, displayFormat);
}

void MemoryTable::emptyTable()
{
    close();
    open();
}

void MemoryTable::setSortFields(const QString &names)
{
    std::vector<int> columns;
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (name.trimmed().isEmpty())
            continue;
        Field &f = fieldByName(name.trimmed());
        if (f.isCalculated())
            throw UsageError(QStringLiteral("%1: o campo calculado '%2' não ordena a tabela")
                                 .arg(objectName(), f.fieldName()));
        columns.push_back(f.index());
    }
    if (isActive())
        checkBrowse();
    m_sortColumns = std::move(columns);
    m_sortText = names;
    if (!isActive() || m_sortColumns.empty())
        return;
    const qint32 current = m_current >= 0 ? refAt(m_current) : 0;
    std::vector<qint32> rows = m_all.toVector();
    std::stable_sort(rows.begin(), rows.end(),
                     [this](qint32 a, qint32 b) { return rowBefore(a, b); });
    m_all.assign(rows);
    rebuildVisible();
    const qint64 at = current != 0 ? m_visible.indexOf(current) : -1;
    showRebuiltRows(at >= 0 ? int(at) : 0);
}

} // namespace db
