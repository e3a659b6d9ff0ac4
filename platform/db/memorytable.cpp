// The memory mode of Query and the MemoryTable that declares it.

#include "memorytable.h"

#include "error.h"
#include "queryprivate.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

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
        // the fields hold QStrings: compared in place, no copy
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return static_cast<const QString *>(a.constData())
                ->compare(*static_cast<const QString *>(b.constData()), Qt::CaseInsensitive);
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

// Appends the bytes of one value to a sort key, so that the bytes in order compare as
// compareValues does: a null first, then each kind's value (texts as their letters folded to one
// case, in UTF-8; numbers and instants as their bits, sign turned). Each value's bytes end where
// they tell that they end, so no key is the beginning of another. False when the bytes stop
// here: no room left, or a value whose order they cannot tell (a letter outside the basic plane,
// a blob, not a number); the values decide beyond. asFolded: false for a text that folding
// changes.
bool appendKey(detail::SortKey &key, FieldKind kind, const QVariant &v, bool &asFolded)
{
    asFolded = true;
    const auto put = [&key](unsigned b) {
        if (key.size == sizeof key.bytes)
            return false;
        key.bytes[key.size++] = static_cast<unsigned char>(b);
        return true;
    };
    const auto put64 = [&put](quint64 x) {
        for (int shift = 56; shift >= 0; shift -= 8)
            if (!put(unsigned(x >> shift) & 0xFF))
                return false;
        return true;
    };
    if (v.isNull())
        return put(0);
    if (!put(1))
        return false;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo: {
        const bool inPlace = v.typeId() == QMetaType::QString;
        const QString converted = inPlace ? QString() : v.toString();
        const QString &text = inPlace ? *static_cast<const QString *>(v.constData()) : converted;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (QChar::isSurrogate(u))
                return false;
            // what QString::compare ignoring case compares, letter by letter
            const char32_t f = u < 0x80
                                   ? (unsigned(u) - u'A' < 26u ? char32_t(u + 32) : char32_t(u))
                                   : QChar::toCaseFolded(char32_t(u));
            if (f == 0 || f > 0xFFFF || QChar::isSurrogate(f))
                return false;
            asFolded = asFolded && f == u;
            const bool written = f < 0x80 ? put(f)
                                 : f < 0x800
                                     ? put(0xC0 | f >> 6) && put(0x80 | (f & 0x3F))
                                     : put(0xE0 | f >> 12) && put(0x80 | ((f >> 6) & 0x3F)) &&
                                           put(0x80 | (f & 0x3F));
            if (!written)
                return false;
        }
        return put(0);
    }
    case FieldKind::Float:
    case FieldKind::Integer: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return false;
        const quint64 bits = std::bit_cast<quint64>(d == 0 ? 0.0 : d); // -0 is 0
        return put64(bits >> 63 ? ~bits : bits | quint64(1) << 63);
    }
    case FieldKind::DateTime: {
        const QDateTime t = v.toDateTime();
        if (!t.isValid()) // every invalid instant is equal, and before the valid ones
            return put(0);
        return put(1) && put64(quint64(t.toMSecsSinceEpoch()) ^ quint64(1) << 63);
    }
    case FieldKind::Boolean:
        return put(v.toBool() ? 1 : 0);
    case FieldKind::Blob:
        return false;
    }
    return false;
}

// The sign of memcmp over n bytes of two keys, eight at a time: a row's place is searched
// over some ten keys, each a call to the library's routine otherwise.
inline int compareKeyBytes(const unsigned char *a, const unsigned char *b, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            x = qFromBigEndian(x);
            y = qFromBigEndian(y);
            return x < y ? -1 : 1;
        }
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// The order of two keys by their bytes: true when it is told, in c.
inline bool keyOrder(const detail::SortKey &a, const detail::SortKey &b, int &c)
{
    c = compareKeyBytes(a.bytes, b.bytes, std::min(a.size, b.size));
    if (c != 0)
        return true;
    return a.exact && b.exact; // equal (no whole key begins another)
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
    m_fieldList.insert(m_fieldList.begin() + column, f);
    if (m_calcFields.empty() && m_fieldList.size() == m_columns.size()) {
        // the new field comes last and no other moves: one more name, not the whole index again
        // (a form declares dozens of fields one by one)
        m_fieldIndex.insert(f->lowerName(), column); // not there: findField was asked above
        m_fieldSetId = ++g_memoryGenerations;
    } else {
        m_fieldIndex.clear(); // the calculated fields after it are numbered and found again
        indexMemoryFields();
    }
    return *f;
}

void Query::indexMemoryFields()
{
    const std::vector<Field *> before = m_fieldList;
    m_fieldList.resize(m_columns.size()); // the declared fields lead
    for (Field *f : m_calcFields)
        m_fieldList.push_back(f);
    if (m_fieldList == before && !m_fieldIndex.isEmpty())
        return;
    m_fieldIndex.clear();
    m_spelledIndex.clear();
    for (size_t i = 0; i < m_fieldList.size(); ++i) {
        m_fieldList[i]->m_index = int(i);
        const QString key = m_fieldList[i]->fieldName().toLower();
        if (!m_fieldIndex.contains(key))
            m_fieldIndex.insert(key, int(i));
    }
    m_fieldSetId = ++g_memoryGenerations;
}

void Query::openInMemory()
{
    if (beforeOpen)
        beforeOpen(*this);
    indexMemoryFields(); // calculated fields may have come since the last open
    clearRecords();
    m_sortKeys.clear();
    m_sortUnplaced = false;
    m_unplaced.clear();
    m_all.clear();
    m_visible.clear();
    m_calc.assign(m_calcFields.size(), QVariant());
    m_generation = ++g_memoryGenerations;
    showOpened();
    // no row yet: while none is filtered out, the rows shown are all the rows
    m_allAsShown = !(m_filtered && m_filter);
}

void Query::keepSortKey(size_t record)
{
    if (record >= m_sortKeys.size()) // ahead of the rows to come (empty keys until kept)
        m_sortKeys.resize(std::max(m_records.size(), m_sortKeys.size() * 2));
    detail::SortKey &key = m_sortKeys[record];
    key.size = 0;
    key.exact = false;
    key.asFolded = 0;
    const std::vector<QVariant> &values = m_records[record]->cur;
    bool whole = true;
    for (size_t i = 0; i < m_sortColumns.size() && whole; ++i) {
        const size_t column = size_t(m_sortColumns[i]);
        bool asFolded = false;
        whole = appendKey(key, m_columns[column].kind, values[column], asFolded);
        if (whole && asFolded && i < 8)
            key.asFolded |= quint8(1u << i);
    }
    key.exact = whole;
    const qint32 ref = -qint32(record) - 1;
    if (!m_allAsShown)
        m_all.refreshKey(ref);
    m_visible.refreshKey(ref);
}

const detail::SortKey &Query::sortKeyOf(qint32 ref) const
{
    static const detail::SortKey none{};
    const size_t record = size_t(-qint64(ref) - 1);
    return record < m_sortKeys.size() ? m_sortKeys[record] : none;
}

bool Query::rowBefore(qint32 a, const detail::SortKey &aKey, qint32 b,
                      const detail::SortKey &bKey) const
{
    int c = 0;
    if (keyOrder(aKey, bKey, c))
        return c < 0;
    // the keys agree as far as they go: the values (every row of a memory table is a record)
    for (int column : m_sortColumns) {
        c = compareValues(m_columns[size_t(column)].kind, heldValue(size_t(-a - 1), size_t(column)),
                          heldValue(size_t(-b - 1), size_t(column)));
        if (c != 0)
            return c < 0;
    }
    return false;
}

bool Query::rowAhead(qint32 a, const detail::SortKey &aKey, qint32 b,
                     const detail::SortKey &bKey) const
{
    if (aKey.exact && bKey.exact)
        return compareKeyBytes(aKey.bytes, bKey.bytes, std::min(aKey.size, bKey.size)) < 0;
    return rowBefore(a, aKey, b, bKey);
}

void Query::placeSorted(bool wasPlaced, bool appended)
{
    if (m_sortColumns.empty() || m_current < 0)
        return;
    const int from = m_current;
    const qint32 ref = m_visible[size_t(from)];
    const bool filtered = m_filtered && m_filter;
    // a new row at the end, after those left there before it: it waits with them (no control
    // is told of a move while they are held back, and every reader of positions places them)
    if (appended && controlsDisabled() && !filtered && !m_sortUnplaced && !m_bof && !m_eof &&
        from + 1 == rowCount() && (m_allAsShown || m_all.size() == m_visible.size()) &&
        (m_unplaced.empty() || m_unplacedFrom + m_unplaced.size() == size_t(from))) {
        keepSortKey(size_t(-ref - 1));
        if (m_unplaced.empty())
            m_unplacedFrom = size_t(from);
        m_unplaced.push_back(ref);
        return;
    }
    placePending();
    moveToPlace(wasPlaced, ref);
}

void Query::moveToPlace(bool wasPlaced, qint32 ref)
{
    const int from = m_current;
    const detail::SortKey before = sortKeyOf(ref);
    keepSortKey(size_t(-ref - 1));
    const detail::SortKey &key = sortKeyOf(ref);
    if (wasPlaced && before.exact && key.exact && before.size == key.size &&
        std::memcmp(before.bytes, key.bytes, key.size) == 0)
        return; // the same whole key: its neighbours are still in order with it
    // in order with its neighbours among all the rows (those shown are then in order too)
    const bool filtered = m_filtered && m_filter;
    const detail::RowList &rows = filtered ? m_all : m_visible;
    const int at = filtered ? int(m_all.indexOf(ref)) : from;
    const int n = int(rows.size());
    const detail::SortKey *otherKey = nullptr;
    const auto beforeAt = [&](int row) { // the row at row before the posted one
        const qint32 other = rows.at(size_t(row), otherKey);
        return rowAhead(other, *otherKey, ref, key);
    };
    const auto afterAt = [&](int row) {
        const qint32 other = rows.at(size_t(row), otherKey);
        return rowAhead(ref, key, other, *otherKey);
    };
    if ((at == 0 || !afterAt(at - 1)) && (at + 1 >= n || !beforeAt(at + 1)))
        return; // in its place already
    // out and in again, each step told to the controls, so that grids follow it
    m_visible.erase(size_t(from));
    if (!m_allAsShown)
        m_all.erase(size_t(filtered ? at : from));
    m_current = -1;
    if (!controlsDisabled())
        Q_EMIT rowRemoved(from);
    const auto notAfter = [&](qint32 other, const detail::SortKey &k) {
        return !rowAhead(ref, key, other, k);
    };
    const size_t to = m_visible.countWhile(notAfter);
    // unfiltered, every row is shown: the same place in both
    if (!m_allAsShown)
        m_all.insert(filtered ? m_all.countWhile(notAfter) : to, ref);
    m_visible.insert(to, ref);
    m_current = int(to);
    m_bof = m_eof = false;
    if (!controlsDisabled()) {
        Q_EMIT rowInserted(m_current);
        Q_EMIT currentRowChanged(m_current);
    }
}

void Query::placeUnplaced()
{
    const std::vector<qint32> waiting = std::move(m_unplaced);
    m_unplaced.clear();
    const size_t from = m_unplacedFrom, count = waiting.size();
    const int oldCurrent = m_current;
    const qint32 current = m_current >= 0 ? refAt(m_current) : 0;
    if (count * 16 < from) {
        // a few among many: each searched for as its post would have (the row being inserted,
        // after them, comes back last); unfiltered, m_all holds the rows shown in their order
        // and takes the same steps
        const bool both = !m_allAsShown;
        std::vector<qint32> after;
        while (m_visible.size() > from + count) {
            after.push_back(m_visible[m_visible.size() - 1]);
            m_visible.erase(m_visible.size() - 1);
            if (both)
                m_all.erase(m_all.size() - 1);
        }
        for (size_t i = count; i-- > 0;) {
            m_visible.erase(from + i);
            if (both)
                m_all.erase(from + i);
        }
        for (const qint32 ref : waiting) {
            const detail::SortKey &key = sortKeyOf(ref);
            const size_t to = m_visible.countWhile([&](qint32 other, const detail::SortKey &k) {
                return !rowAhead(ref, key, other, k);
            });
            m_visible.insert(to, ref);
            if (both)
                m_all.insert(to, ref);
        }
        for (size_t i = after.size(); i-- > 0;) {
            m_visible.push_back(after[i]);
            if (both)
                m_all.push_back(after[i]);
        }
    } else {
        // placing each after the rows not after it is a stable sort of the rows in post order:
        // the new ones sorted among themselves, then merged after the equal ones already placed;
        // compared by their keys' first bytes as two words, the rest where those agree
        struct Entry
        {
            quint64 high = 0, low = 0;
            qint32 ref = 0;
            bool exact = false; // the words are a whole key's beginning
            bool whole = false; // the words are the whole key
        };
        std::vector<Entry> rows;
        rows.reserve(m_visible.size());
        for (const qint32 ref : m_visible.toVector()) {
            const detail::SortKey &key = sortKeyOf(ref);
            unsigned char bytes[16] = {};
            std::memcpy(bytes, key.bytes, std::min<size_t>(key.size, sizeof bytes));
            Entry e;
            std::memcpy(&e.high, bytes, 8);
            std::memcpy(&e.low, bytes + 8, 8);
            e.high = qFromBigEndian(e.high);
            e.low = qFromBigEndian(e.low);
            e.ref = ref;
            e.exact = key.exact;
            e.whole = key.exact && key.size <= sizeof bytes;
            rows.push_back(e);
        }
        const auto before = [this](const Entry &a, const Entry &b) {
            if (a.exact && b.exact) {
                if (a.high != b.high)
                    return a.high < b.high;
                if (a.low != b.low)
                    return a.low < b.low;
                if (a.whole && b.whole)
                    return false;
            }
            return rowAhead(a.ref, sortKeyOf(a.ref), b.ref, sortKeyOf(b.ref));
        };
        const auto first = rows.begin() + qint64(from), last = first + qint64(count);
        std::stable_sort(first, last, before);
        std::inplace_merge(rows.begin(), first, last, before);
        std::vector<qint32> refs;
        refs.reserve(rows.size());
        for (const Entry &e : rows)
            refs.push_back(e.ref);
        m_visible.assign(refs);
        if (!m_allAsShown) // unfiltered: the same rows in the same order
            m_all.assign(refs);
    }
    if (current != 0)
        m_current = int(m_visible.indexOf(current));
    // the calculated values and a row they are computed for follow the current row
    if (m_calcRow >= 0)
        m_calcRow = m_calcRow == oldCurrent ? m_current : -1;
    if (m_contextRow >= 0 && m_contextRow == oldCurrent)
        m_contextRow = m_current;
}

void Query::sortedRange(const std::vector<Field *> &fields, const QVariantList &values,
                        LocateOptions options, int &from, int &to, int &match) const
{
    if (options.testFlag(LocateOption::PartialKey) || fields.empty() ||
        fields.size() > m_sortColumns.size())
        return;
    QVariant keys[8]; // the sort's leading fields, as the sort compares them
    if (fields.size() > std::size(keys))
        return;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->index() != m_sortColumns[i] ||
            !sortKey(fields[i]->kind(), values[qsizetype(i)], keys[i]))
            return;
    detail::SortKey wanted;
    bool whole = true;
    // a row whose key begins with the wanted one holds what locate looks for when letter case
    // is ignored, or when neither has a letter that folding changes
    bool keysTell = true;
    for (size_t i = 0; i < fields.size() && whole; ++i) {
        bool asFolded = false;
        whole = appendKey(wanted, fields[i]->kind(), keys[i], asFolded);
        keysTell = keysTell && (options.testFlag(LocateOption::CaseInsensitive) || asFolded);
        if (asFolded)
            wanted.asFolded |= quint8(1u << i);
    }
    wanted.exact = whole;
    keysTell = keysTell && whole;
    const auto compare = [&](qint32 ref, const detail::SortKey &key) {
        const int c = std::memcmp(key.bytes, wanted.bytes, std::min(key.size, wanted.size));
        if (c != 0)
            return c;
        if (wanted.exact && key.size >= wanted.size)
            return 0; // the row's key begins with the whole of the wanted one
        for (size_t i = 0; i < fields.size(); ++i) {
            const int column = m_sortColumns[i];
            const int d = compareValues(m_columns[size_t(column)].kind,
                                        heldValue(size_t(-ref - 1), size_t(column)), keys[i]);
            if (d != 0)
                return d;
        }
        return 0;
    };
    const auto equalAt = [&](int row) {
        const detail::SortKey *key = nullptr;
        const qint32 ref = m_visible.at(size_t(row), key);
        return compare(ref, *key) == 0;
    };
    from = int(m_visible.countWhile(
        [&](qint32 ref, const detail::SortKey &key) { return compare(ref, key) < 0; }));
    if (keysTell && from < rowCount()) {
        const detail::SortKey *key = nullptr;
        m_visible.at(size_t(from), key); // the search's last step: no walk
        if (key->size >= wanted.size && std::memcmp(key->bytes, wanted.bytes, wanted.size) == 0 &&
            (options.testFlag(LocateOption::CaseInsensitive) ||
             (key->asFolded & wanted.asFolded) == wanted.asFolded)) {
            match = from;
            to = from + 1;
            return;
        }
    }
    // the end of the equal keys, near the first of them: row by row (each a step from the one
    // before), then steps doubling and halving
    const int n = rowCount();
    int known = from; // the rows before this one hold the key
    while (known < n && known < from + 4 && equalAt(known))
        ++known;
    if (known < from + 4) {
        to = known;
        return;
    }
    int step = 1;
    while (known + step - 1 < n && equalAt(known + step - 1)) {
        known += step;
        step *= 2;
    }
    int past = qMin(n, known + step - 1); // this row is past the key, or the end
    while (known < past) {
        const int mid = known + (past - known) / 2;
        if (equalAt(mid))
            known = mid + 1;
        else
            past = mid;
    }
    to = known;
}

// ---------------------------------------------------------------- MemoryTable

MemoryTable::MemoryTable(QObject *parent) : Query(parent)
{
    m_inMemory = true;
    m_all.setTree(true);
    m_visible.setTree(true);
    m_all.setKeys(&m_sortKeys);
    m_visible.setKeys(&m_sortKeys);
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
    m_sortKeys.clear();
    m_sortUnplaced = false;
    if (!isActive())
        return;
    for (size_t record = 0; record < m_records.size(); ++record)
        keepSortKey(record);
    if (m_sortColumns.empty())
        return;
    const qint32 current = m_current >= 0 ? refAt(m_current) : 0;
    keepAllRows();
    std::vector<qint32> rows = m_all.toVector();
    std::stable_sort(rows.begin(), rows.end(), [this](qint32 a, qint32 b) {
        return rowBefore(a, sortKeyOf(a), b, sortKeyOf(b));
    });
    m_all.assign(rows);
    rebuildVisible();
    const qint64 at = current != 0 ? m_visible.indexOf(current) : -1;
    showRebuiltRows(at >= 0 ? int(at) : 0);
}

} // namespace db
