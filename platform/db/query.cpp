/*
 * Runs an SQL text and serves its rows as a navigable, editable dataset. Opening binds the
 * parameters, keeps the PGresult, matches fields to its columns and ends in Browse; close drops
 * the rows but not the fields. Rows are named by refs: zero or more is a row of the result,
 * decoded when read, and a negative one is a record held in m_records. m_all lists the refs,
 * m_visible those that are shown, and m_current is a position in m_visible. Writes go to m_buffer,
 * and moving the cursor first posts or cancels them through checkBrowse.
 */
#include "query.h"

#include <QVarLengthArray>

#include "database.h"
#include "datasource.h"
#include "error.h"
#include "filterexpression.h"
#include "queryprivate.h"
#include "sqlparser.h"
#include "statement.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace db {

namespace {

// Both counters are shared by the queries of the process. A generation marks one open, so a
// bookmark from an earlier open or another query does not match; a field set id marks one list of
// fields, so that literal slots cached for an older list lapse.
std::atomic<quint64> g_generation{0};
std::atomic<quint64> g_fieldSets{0};

} // namespace

void Query::ResultDeleter::operator()(PGresult *r) const
{
    PQclear(r);
}

Query::Query(QObject *parent) : QObject(parent), m_fieldSetId(++g_fieldSets)
{
    // The handler closes the dataset and rebuilds the parameter list, so parameters can be set
    // right after the text.
    m_sql.setChangeHandler([this] { reparse(); });
}

Query::Query(Database &db, QObject *parent) : Query(parent)
{
    m_db = &db;
    // Remembers that an object was given and not a name: once that object is destroyed, database()
    // throws instead of quietly looking up a database by name.
    m_bound = true;
}

Query::~Query()
{
    m_state = DataSetState::Inactive; // no events while destroyed
    // The lookup by name serves queries that were not bound to an object; a bound one whose
    // database is gone has nowhere to unregister from.
    if (Database *d = m_db ? m_db.data() : m_bound ? nullptr : Database::byName(m_databaseName))
        d->unregisterDataSet(this);
    // The sources may live on, and their pointer back to this query would dangle.
    for (DataSource *s : m_sources)
        s->m_dataSet = nullptr;
}

void Query::setDatabaseName(const QString &name)
{
    // Closed while the old database is still set, because close() unregisters the dataset from it.
    close();
    m_databaseName = name;
    m_db = nullptr;
    m_bound = false;
}

void Query::setDatabase(Database *db)
{
    close();
    m_db = db;
    m_bound = db != nullptr;
}

Database &Query::database() const
{
    if (m_db)
        return *m_db;
    if (m_bound)
        throw UsageError(
            QStringLiteral("%1: o banco de dados da consulta não existe mais").arg(objectName()));
    if (Database *d = Database::byName(m_databaseName))
        return *d;
    throw UsageError(QStringLiteral("Banco de dados '%1' não encontrado").arg(m_databaseName));
}

void Query::reparse()
{
    close();
    // an echoed bind variable gets its column name here: the filter lists the fields by name
    const std::shared_ptr<const detail::ParsedStatement> parsed = detail::parsedQuery(m_sql.text());
    m_parsedSql = parsed->sql;
    m_statement = parsed->sent;
    m_params.rebuild(parsed->names);
    m_parsed = true;
}

void Query::checkActive() const
{
    if (m_state == DataSetState::Inactive)
        throw UsageError(QStringLiteral("%1: operação não permitida num conjunto de dados fechado")
                             .arg(objectName()));
}

// ---------------------------------------------------------------- open / close

void Query::open(std::source_location loc)
{
    if (isActive())
        return;
    if (m_inMemory)
        return openInMemory();
    run(false, loc);
}

void Query::openEmpty(std::source_location loc)
{
    if (isActive())
        return;
    if (m_inMemory)
        return openInMemory();
    run(true, loc);
}

void Query::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

// The common way of open and openEmpty. beforeOpen comes ahead of parsing and binding, so it may
// still change the text or the parameters. The dataset is registered and shown after the result
// has been accepted and the fields built; an exception before that leaves the state Inactive.
void Query::run(bool describeOnly, std::source_location loc)
{
    Database &d = database();
    if (beforeOpen)
        beforeOpen(*this);
    if (!m_parsed)
        reparse();
    detail::Binder b;
    b.addParams(m_params);
    detail::Result r = m_readOnlyOpen && !describeOnly
                           ? detail::executeReadOnly(d, m_statement, b, m_sql.text(), loc)
                           : detail::execute(d, m_statement, b, m_sql.text(), loc, describeOnly);
    // A describe answers PGRES_COMMAND_OK even for a SELECT, so the number of columns tells
    // whether rows would come back. An UPDATE without RETURNING has none and is refused.
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_TUPLES_OK &&
        !(describeOnly && status == PGRES_COMMAND_OK && PQnfields(r.get()) > 0))
        throw UsageError(QStringLiteral("%1: o comando não retorna linhas").arg(objectName()));
    m_result.reset(r.release());
    if (m_dateTimes)
        m_dateTimes->clear(); // the zone may have changed since the last open
    buildFields();
    const int n = describeOnly ? 0 : PQntuples(m_result.get());
    clearRecords();
    // Refs 0 to n - 1 stand for the result's rows; no cell is decoded here.
    m_all.assignSequence(size_t(n));
    m_generation = ++g_generation;
    d.registerDataSet(this);
    showOpened();
}

void Query::showOpened()
{
    // The state is set first so that handlers and slots find an open dataset. The signals depend
    // on the controls being enabled, while afterOpen and afterScroll run either way. With no rows,
    // m_current is -1 and both bof and eof are true.
    m_state = DataSetState::Browse;
    rebuildVisible();
    m_current = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    m_calcRow = -1;
    m_modified = false;
    notifyState();
    if (!controlsDisabled()) {
        Q_EMIT rowsReset();
        Q_EMIT currentRowChanged(m_current);
    }
    notifyData(nullptr);
    if (afterOpen)
        afterOpen(*this);
    if (!m_visible.empty() && afterScroll)
        afterScroll(*this);
}

namespace {

using MemoColumns = QHash<quint32, QList<int>>; // table oid -> its columns of the clob domain

// The kind of a result column: the columns of the clob domain, which the result reports as
// text, are memos.
FieldKind columnKind(PGresult *r, int column, const MemoColumns &memos)
{
    const FieldKind kind = detail::kindOfType(PQftype(r, column));
    const quint32 table = PQftable(r, column);
    // A column computed by an expression belongs to no table, so it cannot be looked up among the
    // memos and stays a String.
    if (kind != FieldKind::String || table == InvalidOid)
        return kind;
    const auto it = memos.constFind(table);
    return it != memos.constEnd() && it->contains(PQftablecol(r, column)) ? FieldKind::Memo : kind;
}

} // namespace

// True when r has the columns of the last build (names, types, modifiers, kinds) and no
// calculated field came since. A text column of a table whose memo columns are not known (a
// session made again) counts as changed.
bool Query::sameColumns(PGresult *r) const
{
    const int n = PQnfields(r);
    // The field list holds the result's fields followed by the calculated ones. A calculated field
    // added since the last build is not in it yet, so the sizes differ and a full build follows.
    if (size_t(n) != m_columns.size() ||
        m_fieldList.size() != m_columns.size() + m_calcFields.size())
        return false;
    const MemoColumns &memos = database().m_memoColumns;
    for (int c = 0; c < n; ++c) {
        const Column &column = m_columns[size_t(c)];
        if (column.type != PQftype(r, c) || column.modifier != PQfmod(r, c) ||
            std::strcmp(column.name.constData(), PQfname(r, c)) != 0)
            return false;
        if (column.kind != FieldKind::String && column.kind != FieldKind::Memo)
            continue; // the same type: the same kind
        const quint32 table = PQftable(r, c);
        if (table == InvalidOid) {
            if (column.kind != FieldKind::String)
                return false;
            continue;
        }
        // A table absent from the cache forces the full build, which asks the catalog about it.
        const auto memo = memos.constFind(table);
        if (memo == memos.constEnd() ||
            column.kind !=
                (memo->contains(PQftablecol(r, c)) ? FieldKind::Memo : FieldKind::String))
            return false;
    }
    return true;
}

// Matches Field objects to the result's columns. A column takes back the former field of its name,
// so references held by callers keep working across opens; a field left without a column stays
// allocated in m_owned. Calculated fields follow the result's columns, and the rest of the class
// relies on this: an index of columnCount() or more means a calculated field.
void Query::buildFields()
{
    PGresult *r = m_result.get();
    const int n = PQnfields(r);
    Database &d = database();

    // The modifier is 4 more than what it encodes. For a text, 24 gives size 20. For a number,
    // 983046 less 4 is 15 * 65536 + 2, which gives size 15 and scale 2. A modifier of -1 leaves
    // size 0 and scale -1.
    auto resetSize = [](Field &f, const Column &column) {
        f.m_size = 0;
        f.m_scale = -1;
        const int mod = column.modifier;
        if (column.type == 1043 || column.type == 1042) {
            if (mod >= 4)
                f.m_size = mod - 4;
        } else if (column.type == 1700 && mod >= 4) {
            f.m_size = ((mod - 4) >> 16) & 0xffff;
            f.m_scale = (mod - 4) & 0xffff;
        }
    };
    if (sameColumns(r)) {
        // a reopen of the same columns keeps its fields; only what an open resets is reset
        for (int c = 0; c < n; ++c)
            resetSize(*m_fieldList[size_t(c)], m_columns[size_t(c)]);
        m_calc.assign(m_calcFields.size(), QVariant());
        return;
    }

    // columns of the clob domain are memos; the result reports the base type text
    QList<quint32> unknownTables;
    // Gathers, once each, the tables of text columns that this database has not been asked about.
    for (int c = 0; c < n; ++c) {
        const quint32 table = PQftable(r, c);
        if (table != InvalidOid && detail::kindOfType(PQftype(r, c)) == FieldKind::String &&
            !d.m_memoColumns.contains(table) && !unknownTables.contains(table))
            unknownTables << table;
    }
    if (!unknownTables.isEmpty()) {
        QStringList oids;
        for (quint32 t : unknownTables) {
            oids << QString::number(t);
            // The entry stays even when the catalog finds no such column, so a table without memos
            // is not asked about again at the next open.
            d.m_memoColumns.insert(t, {});
        }
        detail::Binder b;
        // The oids travel as one array literal, such as {16401,16420}, so the statement text is
        // the same for one table or twenty.
        b.add(QStringLiteral("{%1}").arg(oids.join(QLatin1Char(','))), DataType::String);
        static const QString sql =
            QStringLiteral("SELECT a.attrelid, a.attnum FROM pg_catalog.pg_attribute a "
                           "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
                           "WHERE a.attrelid = ANY (CAST($1 AS pg_catalog.oid[])) AND t.typname = "
                           "'clob' AND t.typtype = 'd'");
        detail::Result m = detail::execute(d, sql, b, sql, std::source_location::current());
        for (int i = 0; i < PQntuples(m.get()); ++i)
            d.m_memoColumns[quint32(atoll(PQgetvalue(m.get(), i, 0)))]
                << atoi(PQgetvalue(m.get(), i, 1));
    }

    std::vector<Field *> previous = m_fieldList;
    std::vector<bool> reused(previous.size(), false);
    auto reusable = [&](size_t i, const QString &name) {
        return !reused[i] && !previous[i]->isCalculated() && previous[i]->fieldName() == name;
    };
    m_fieldList.clear();
    m_columns.clear();
    m_fieldIndex.clear();
    m_spelledIndex.clear();
    // A new id voids the slots that fieldByLiteral filled for the former list.
    m_fieldSetId = ++g_fieldSets;
    size_t firstFree = 0;
    for (int c = 0; c < n; ++c) {
        const QByteArray rawName(PQfname(r, c));
        const QString name = QString::fromUtf8(rawName);
        const Column column{columnKind(r, c, d.m_memoColumns), PQftype(r, c), PQfmod(r, c),
                            rawName};
        // the first field of that name not taken yet; taken ones lead when the order stays
        while (firstFree < previous.size() && reused[firstFree])
            ++firstFree;
        // Repeated names are paired in order. With former fields id, nome, id and new columns id,
        // id, the second column skips nome and takes the field at position 2; nome drops out of
        // the list.
        size_t at = firstFree;
        while (at < previous.size() && !reusable(at, name))
            ++at;
        Field *f = nullptr;
        if (at < previous.size()) {
            reused[at] = true;
            f = previous[at];
        } else {
            m_owned.push_back(std::make_unique<Field>(this, name, column.kind, c));
            f = m_owned.back().get();
        }
        f->m_kind = column.kind;
        f->m_index = c;
        resetSize(*f, column);
        m_columns.push_back(column);
        m_fieldList.push_back(f);
    }
    for (Field *f : m_calcFields) {
        f->m_index = int(m_fieldList.size());
        m_fieldList.push_back(f);
    }
    for (size_t i = 0; i < m_fieldList.size(); ++i) {
        // The first field of a name wins: a later column or calculated field with the same name is
        // reached by its index.
        const QString &key = m_fieldList[i]->lowerName();
        if (!m_fieldIndex.contains(key))
            m_fieldIndex.insert(key, int(i));
    }
    m_calc.assign(m_calcFields.size(), QVariant());
}

// beforeClose still finds the rows readable. The state then turns Inactive before the result is
// freed, so that current-row reads answer null from there on. An edit still open at that point is
// dropped, not posted. The fields are kept for the next open to reuse.
void Query::close()
{
    if (m_state == DataSetState::Inactive)
        return;
    if (beforeClose)
        beforeClose(*this);
    m_state = DataSetState::Inactive;
    m_result.reset();
    clearRecords();
    m_allAsShown = false;
    m_all.clear();
    m_visible.clear();
    m_unplaced.clear();
    m_buffer.clear();
    m_nullRow.clear();
    m_modifiedFlags.clear();
    m_editRecord = -1;
    m_editOld.clear();
    m_modified = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_calcRow = -1;
    if (Database *d = m_db ? m_db.data() : m_bound ? nullptr : Database::byName(m_databaseName))
        d->unregisterDataSet(this);
    notifyState();
    if (!controlsDisabled())
        Q_EMIT rowsReset();
    notifyData(nullptr);
    if (afterClose)
        afterClose(*this);
}

// Runs the statement without opening the dataset: the state, the rows and the fields stay as they
// are, and only the parameters and the affected-row count take something from the result.
void Query::execSql(std::source_location loc)
{
    Database &d = database();
    if (!m_parsed)
        reparse();
    detail::Binder b;
    // One list of names serves both the binding and the reading back, so both see the same order.
    const QStringList names = m_params.names();
    b.addParams(m_params, names);
    detail::Result r = detail::execute(d, m_statement, b, m_sql.text(), loc);
    // PQcmdTuples gives text: "3" after an UPDATE of three rows, and an empty text for a command
    // that has no count, which becomes 0.
    m_rowsAffected = QByteArray(PQcmdTuples(r.get())).toInt();
    detail::readOutParams(r.get(), m_params, names);
}

// ---------------------------------------------------------------- values

QVariant Query::fetchedValue(int source, int column) const
{
    PGresult *r = m_result.get();
    if (PQgetisnull(r, source, column))
        return QVariant();
    const FieldKind kind = m_columns[size_t(column)].kind;
    // The converter is made at the first date-time cell, so a result without one does not pay for
    // it.
    if (kind == FieldKind::DateTime && !m_dateTimes)
        m_dateTimes = std::make_unique<detail::LocalDateTimes>();
    return detail::decode(kind, PQgetvalue(r, source, column), PQgetlength(r, source, column),
                          m_dateTimes.get());
}

int Query::columnCount() const
{
    return int(m_columns.size());
}

// Negative refs count held records from -1: ref -1 is record 0 and ref -3 is record 2. The shift
// by one leaves ref 0 free for the first row of the result.
QVariant Query::refValue(qint32 ref, int column) const
{
    if (ref >= 0)
        return fetchedValue(ref, column);
    return heldValue(size_t(-ref - 1), size_t(column));
}

// The value of a held record as last posted, even during its edit. For the record being edited, a
// column not written yet still has its posted value in m_buffer, and a written one has it in
// m_editOld, which kOldKept marks. The reference points into that storage, so use it before the
// next write.
const QVariant &Query::heldValue(size_t record, size_t column) const
{
    if (qint64(record) != m_editRecord)
        return m_records[record]->cur[column];
    if (m_modifiedFlags[column] & kOldKept)
        for (const auto &[c, old] : m_editOld)
            if (size_t(c) == column)
                return old;
    return m_buffer[column];
}

std::vector<QVariant> Query::refValues(qint32 ref) const
{
    // A record whose cur does not have every column is read cell by cell instead; that way passes
    // through heldValue, which knows where an edit in progress has put the values.
    if (ref < 0 && m_records[size_t(-ref - 1)]->cur.size() == size_t(columnCount()))
        return m_records[size_t(-ref - 1)]->cur;
    std::vector<QVariant> out(static_cast<size_t>(columnCount()));
    for (int c = 0; c < columnCount(); ++c)
        out[size_t(c)] = refValue(ref, c);
    return out;
}

// The value to compare pending changes with. A fetched row is its own base; a held record uses its
// base copy if it has one, else the result row it came from. A record with neither has no former
// value, hence null.
QVariant Query::baseValue(qint32 ref, int column) const
{
    if (ref >= 0)
        return fetchedValue(ref, column);
    const Record &rec = *m_records[size_t(-ref - 1)];
    if (!rec.base.empty())
        return rec.base[size_t(column)];
    if (rec.source >= 0)
        return fetchedValue(rec.source, column);
    return QVariant();
}

// Fills m_calc by running onCalcFields with m_contextRow set to the row, so the handler's field
// reads see that row while the cursor stays put. m_calcRow remembers whose values these are:
// repeated reads run nothing until a write or a move resets it to -1.
void Query::computeCalc(int row) const
{
    if (m_calcFields.empty())
        return;
    // m_inCalc stops recursion: a handler that reads a calculated field gets what it has set so
    // far instead of starting itself again.
    if (m_calcRow == row || m_inCalc)
        return;
    const int savedContext = m_contextRow;
    m_contextRow = row;
    m_inCalc = true;
    std::fill(m_calc.begin(), m_calc.end(), QVariant());
    // Restored by a destructor, so that a throwing handler does not leave later reads pointed at
    // another row.
    struct Restore
    {
        const Query *q;
        int saved;
        ~Restore()
        {
            q->m_inCalc = false;
            q->m_contextRow = saved;
        }
    } restore{this, savedContext};
    if (onCalcFields && row >= 0)
        onCalcFields(const_cast<Query &>(*this));
    m_calcRow = row;
}

QVariant Query::currentValue(int column) const
{
    // While calculated fields are being worked out, the context row comes before the cursor.
    const int row = m_contextRow >= 0 ? m_contextRow : m_current;
    if (column >= columnCount()) {
        if (m_state == DataSetState::Inactive)
            return QVariant();
        computeCalc(row);
        return m_calc[size_t(column - columnCount())];
    }
    if (m_state == DataSetState::Inactive || row < 0)
        return QVariant();
    // The buffer belongs to the current row alone; a calculation for another row during an edit
    // must read that row's posted values.
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer[size_t(column)];
    return refValue(refAt(row), column);
}

// currentValue(column).isNull() without converting the value.
bool Query::currentIsNull(int column) const
{
    const int row = m_contextRow >= 0 ? m_contextRow : m_current;
    if (column >= columnCount()) {
        if (m_state == DataSetState::Inactive)
            return true;
        computeCalc(row);
        return m_calc[size_t(column - columnCount())].isNull();
    }
    if (m_state == DataSetState::Inactive || row < 0)
        return true;
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer[size_t(column)].isNull();
    const qint32 ref = refAt(row);
    if (ref >= 0)
        return PQgetisnull(m_result.get(), ref, column) != 0;
    return heldValue(size_t(-ref - 1), size_t(column)).isNull();
}

// Lends the stored QVariant without a copy. A null pointer means that no such object is at hand (a
// fetched row, a calculated column, no row), not that the value is null. The pointer must not be
// kept across a write, a move or a close.
const QVariant *Query::currentHeld(int column) const
{
    const int row = m_contextRow >= 0 ? m_contextRow : m_current;
    if (column >= columnCount() || m_state == DataSetState::Inactive || row < 0)
        return nullptr;
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return &m_buffer[size_t(column)];
    const qint32 ref = refAt(row);
    return ref >= 0 ? nullptr : &heldValue(size_t(-ref - 1), size_t(column));
}

// Finds a cell without decoding it: the address of a QVariant where one is held, else libpq's own
// bytes and their length, which live as long as m_result. An empty Cell stands for a null in the
// result, for no row and for a closed dataset alike.
Query::Cell Query::cellElsewhere(int column) const
{
    const int row = m_contextRow >= 0 ? m_contextRow : m_current;
    if (m_state == DataSetState::Inactive)
        return {};
    if (column >= columnCount()) {
        computeCalc(row);
        return {&m_calc[size_t(column - columnCount())]};
    }
    if (row < 0)
        return {};
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return {&m_buffer[size_t(column)]};
    const qint32 ref = refAt(row);
    if (ref < 0)
        return {&heldValue(size_t(-ref - 1), size_t(column))};
    PGresult *r = m_result.get();
    if (PQgetisnull(r, ref, column))
        return {};
    return {nullptr, PQgetvalue(r, ref, column), PQgetlength(r, ref, column)};
}

QVariant Query::oldValueOf(int column) const
{
    if (column >= columnCount() || m_current < 0 || m_state == DataSetState::Inactive)
        return QVariant();
    if (m_state == DataSetState::Insert)
        return QVariant();
    if (m_inMemory) // rows written at once: the row as posted
        return refValue(refAt(m_current), column);
    // Reads the base and passes over the record's posted values, so the answer does not change
    // when a pending row is posted again.
    return baseValue(refAt(m_current), column);
}

QVariant Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= fieldCount())
        throw UsageError(QStringLiteral("%1: linha %2, coluna %3 fora do limite")
                             .arg(objectName())
                             .arg(row)
                             .arg(column));
    // Rows posted to a sorted memory table while the controls were disabled may still await their
    // place, and until then a position can name the wrong row.
    placePending();
    if (column >= columnCount()) {
        // Replaces the contents of m_calc. If this is not the current row, the next read of the
        // current row's calculated fields computes them again, because m_calcRow differs.
        computeCalc(row);
        QVariant v = m_calc[size_t(column - columnCount())];
        return v;
    }
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer[size_t(column)];
    return refValue(refAt(row), column);
}

QString Query::displayTextAt(int row, int column) const
{
    return field(column).format(valueAt(row, column), true);
}

namespace {

// A write's refusals, out of its way.
[[noreturn, gnu::cold, gnu::noinline]] void refuseClosed(const QString &dataset)
{
    throw UsageError(QStringLiteral("%1: conjunto de dados fechado").arg(dataset));
}

[[noreturn, gnu::cold, gnu::noinline]] void refuseNotEditing(const QString &dataset,
                                                             const QString &field)
{
    throw UsageError(QStringLiteral("%1: o conjunto de dados não está em edição (campo %2)")
                         .arg(dataset, field));
}

[[noreturn, gnu::cold, gnu::noinline]] void refuseReadOnly(const QString &field)
{
    throw UsageError(QStringLiteral("O campo '%1' não pode ser modificado").arg(field));
}

} // namespace

void Query::setCurrentValue(Field &f, const QVariant &v)
{
    // The moving overload swaps values with its argument, so it is given a copy and the caller's
    // value stays whole.
    setCurrentValue(f, QVariant(v));
}

// The short way for a write that nobody has to hear of: controls disabled, no onValidate or
// onChange, an edit in progress and a value the field takes unconverted. False means that nothing
// was written and writeValue must do the work. After true, v holds the value that was replaced.
[[gnu::always_inline]] inline bool Query::writtenPlainly(Field &f, QVariant &v)
{
    const int column = f.index();
    // The stamps are sized by the first write through writeValue, so until that has happened the
    // short way declines.
    if (!controlsDisabled() || f.isCalculated() || f.isReadOnly() || f.onValidate || f.onChange ||
        (m_state != DataSetState::Edit && m_state != DataSetState::Insert) ||
        size_t(column) >= m_valueStamps.size())
        return false;
    char &flags = m_modifiedFlags[size_t(column)];
    if (m_editRecord >= 0 && !(flags & kOldKept))
        return false; // the value as posted is kept aside first
    const int type = detail::heldTypeId(v);
    if (!detail::takesAsItIs(f, v, type))
        return false;
    if (m_inMemory && f.kind() == FieldKind::String && f.size() > 0 && type == QMetaType::QString &&
        static_cast<const QString *>(v.constData())->size() > f.size())
        return false; // cut to the field's size
    m_buffer[size_t(column)].swap(v);
    markWritten(size_t(column), flags);
    return true;
}

void Query::setCurrentNumber(Field &f, double d)
{
    const size_t column = size_t(f.index());
    // Infinities, NaN and fields with a usable size and scale are left to setCurrentValue, as is
    // whatever needs a check, an event or a signal.
    if (controlsDisabled() && f.kind() == FieldKind::Float && !f.isCalculated() &&
        !f.isReadOnly() && !f.onValidate && !f.onChange &&
        (m_state == DataSetState::Edit || m_state == DataSetState::Insert) &&
        column < m_valueStamps.size() && std::isfinite(d) &&
        !(f.size() > 0 && f.scale() >= 0 && f.scale() <= f.size())) {
        char &flags = m_modifiedFlags[column];
        QVariant &cell = m_buffer[column];
        if ((m_editRecord < 0 || (flags & kOldKept)) && !cell.data_ptr().typeInterface()) {
            // a cell of no value (nor shared data) has nothing to drop: the number made in it
            new (&cell) QVariant(d);
            markWritten(column, flags);
            return;
        }
    }
    setCurrentValue(f, QVariant(d));
}

void Query::setCurrentValue(Field &f, QVariant &&v)
{
    // most of a run's writes need none of the whole way's calls: no frame of its own for them
    if (!writtenPlainly(f, v))
        writeValue(f, std::move(v));
}

// The full way of a write: coerce, cut, validate, and only then touch the row. An exception from
// onValidate therefore leaves the buffer, the flags and the stamps as they were. The signals and
// onChange come after the value is in place, so an exception from them does not take it back.
void Query::writeValue(Field &f, QVariant &&v)
{
    const int column = f.index();
    if (f.isCalculated()) {
        if (m_state == DataSetState::Inactive)
            refuseClosed(objectName());
        // Computed first, because a later run would clear m_calc and wipe the value written here.
        // Inside onCalcFields the call returns at once.
        computeCalc(m_contextRow >= 0 ? m_contextRow : m_current);
        m_calc[size_t(column - columnCount())] = f.coerce(std::move(v));
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        refuseNotEditing(objectName(), f.fieldName());
    if (f.isReadOnly())
        refuseReadOnly(f.fieldName());
    // the value given away is coerced and kept in its own place: what it replaces goes back in it
    QVariant &value = v;
    f.coerceInPlace(value);
    if (m_inMemory && f.kind() == FieldKind::String && f.size() > 0 &&
        value.data_ptr().typeId() == QMetaType::QString) {
        // a memory table keeps what its field holds
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.size() > f.size())
            value = text.left(f.size());
    }
    if (f.onValidate)
        f.onValidate(f, value);
    char &flags = m_modifiedFlags[size_t(column)];
    // Only the first write to a column of a held record saves the old value. With 5 posted, then 7
    // and 9 written, m_editOld keeps 5 and the buffer ends with 9.
    if (m_editRecord >= 0 && !(flags & kOldKept)) {
        m_editOld.emplace_back(column, std::move(m_buffer[size_t(column)]));
        flags |= kOldKept;
    }
    // swapped: the value left behind is dropped once, by the one who gave the new one
    m_buffer[size_t(column)].swap(value);
    if (m_valueStamps.size() <= size_t(column))
        m_valueStamps.resize(size_t(columnCount()));
    // Column stamps and m_recordStamp draw on the same counter, so they can be compared to see
    // which changed later.
    m_valueStamps[size_t(column)] = ++m_lastStamp;
    flags |= kModified;
    m_modified = true;
    // Calculated fields may depend on the column just written, so their next read runs the handler
    // again.
    m_calcRow = -1;
    if (!controlsDisabled()) {
        Q_EMIT fieldChanged(&f);
        Q_EMIT rowChanged(m_current);
    }
    // notifyData(&f), in place: with the controls held back (a run building rows) it only
    // clears the kept record's telling
    m_tellingKept = false;
    if (!controlsDisabled())
        Q_EMIT dataChanged(&f);
    if (f.onChange)
        f.onChange(f);
}

bool Query::fieldModified(int column) const
{
    if (column < 0 || size_t(column) >= m_modifiedFlags.size())
        return false;
    return (m_modifiedFlags[size_t(column)] & kModified) != 0;
}

// kOldKept survives either way: without it the next write would save the already changed value as
// the posted one.
void Query::setFieldModified(int column, bool modified)
{
    if (column >= 0 && size_t(column) < m_modifiedFlags.size())
        m_modifiedFlags[size_t(column)] =
            char((m_modifiedFlags[size_t(column)] & kOldKept) | (modified ? kModified : 0));
}

// ---------------------------------------------------------------- fields

Field &Query::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw UsageError(
            QStringLiteral("%1: campo %2 fora do limite").arg(objectName()).arg(index));
    return *m_fieldList[size_t(index)];
}

Field *Query::findField(const QString &name) const
{
    // code asks for the same few names, spelled its way, at every write and read
    auto spelled = m_spelledIndex.constFind(name);
    if (spelled != m_spelledIndex.constEnd())
        return m_fieldList[size_t(*spelled)];
    auto it = m_fieldIndex.constFind(name.toLower());
    if (it != m_fieldIndex.constEnd()) {
        // With 10 distinct field names the cache grows to 104 spellings (4 * 10 + 64) before it is
        // emptied and starts over.
        if (m_spelledIndex.size() >= 4 * m_fieldIndex.size() + 64)
            m_spelledIndex.clear(); // names typed by users (filters) do not pile up
        m_spelledIndex.insert(name, *it);
        return m_fieldList[size_t(*it)];
    }
    // A calculated field added while closed enters the index at the next build; until then it is
    // found here, so that code can set it up before opening.
    if (m_state == DataSetState::Inactive)
        for (Field *f : m_calcFields)
            if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
                return f;
    return nullptr;
}

namespace {

// name (ASCII, any letter case) spells lower, a field's name in lower case.
bool spells(const char *name, const QString &lower)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(lower.constData());
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The zero check stops at a name shorter than the field's, before reading past its end,
        // and the last line refuses a longer one: "Id" spells id, "Ids" does not. Bytes beyond
        // ASCII are refused and left to the full lookup.
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == 0 || c >= 0x80)
            return false;
        if (char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != p[i])
            return false;
    }
    return name[n] == '\0';
}

} // namespace

// Caches lookups by the address of the name, which spares building a QString for each call. The
// shift by 58 leaves six bits, so the slot is one of 0 to 63, and two names that share a slot
// simply replace each other. An address can come to hold another text, which is why a hit is still
// compared with the field's name.
Field &Query::fieldByLiteral(const char *name) const
{
    LiteralSlot &slot = m_literals[size_t((quint64(quintptr(name)) * 0x9E3779B97F4A7C15ull) >> 58)];
    if (slot.name == name && slot.fieldSet == m_fieldSetId &&
        size_t(slot.index) < m_fieldList.size()) {
        Field *f = m_fieldList[size_t(slot.index)];
        if (spells(name, f->lowerName()))
            return *f;
    }
    Field &f = fieldByName(QLatin1String(name));
    // A calculated field that is not in the list yet has index -1, which turns into a huge size_t
    // here and keeps it out of the cache.
    if (size_t(f.index()) < m_fieldList.size() && m_fieldList[size_t(f.index())] == &f)
        slot = {name, m_fieldSetId, f.index()};
    return f;
}

Field &Query::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw UsageError(QStringLiteral("%1: campo '%2' não encontrado").arg(objectName(), name));
}

QStringList Query::fieldNames() const
{
    QStringList out;
    for (Field *f : m_fieldList)
        out << f->fieldName();
    return out;
}

Field &Query::addCalculatedField(const QString &name, FieldKind kind, int size)
{
    if (isActive())
        throw UsageError(QStringLiteral("%1: campos calculados são criados com o conjunto fechado")
                             .arg(objectName()));
    // The index stays -1 until the next build puts the field behind the result's columns.
    m_owned.push_back(std::make_unique<Field>(this, name, kind, -1, true));
    Field *f = m_owned.back().get();
    f->m_size = size;
    m_calcFields.push_back(f);
    m_fieldSetId = ++g_fieldSets;
    return *f;
}

// ---------------------------------------------------------------- notifications

void Query::notifyData(Field *f)
{
    // No field means the whole record changed. The stamp moves even while the controls are
    // disabled, so the change can still be noticed afterwards.
    if (!f)
        m_recordStamp = ++m_lastStamp;
    m_tellingKept = false;
    if (controlsDisabled())
        return;
    Q_EMIT dataChanged(f);
}

// Tells listeners about a record whose values are the same: the record stamp does not move, and
// m_tellingKept is raised just for the emission so that slots can tell the difference.
void Query::notifyKeptRecord()
{
    if (controlsDisabled())
        return;
    m_tellingKept = true;
    Q_EMIT dataChanged(nullptr);
    m_tellingKept = false;
}

void Query::notifyState()
{
    if (controlsDisabled())
        return;
    Q_EMIT stateChanged();
}

void Query::disableControls()
{
    ++m_disableCount;
}

void Query::enableControls()
{
    // Calls nest, so only the one that brings the count to zero goes on; a call without a matching
    // disableControls does nothing.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // Rows take their final places before any listener reads them. All the signals then go out,
    // since the changes made meanwhile were not announced.
    placePending();
    m_recordStamp = ++m_lastStamp;
    m_tellingKept = false;
    Q_EMIT rowsReset();
    Q_EMIT stateChanged();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChanged(nullptr);
}

void Query::requestUpdateData()
{
    // a handler may add or remove sources: the ones of the call's start, kept off the heap (every
    // post asks)
    const QVarLengthArray<DataSource *, 8> sources(m_sources.begin(), m_sources.end());
    for (DataSource *s : sources)
        s->updateData();
    Q_EMIT updateDataRequested();
}

// ---------------------------------------------------------------- navigation

void Query::checkBrowse()
{
    // The edit ends first, because its post may itself leave a row waiting to be placed.
    leaveEdit();
    placePending();
}

void Query::leaveEdit()
{
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        // The controls hand in their text before m_modified is tested, since that may be the
        // edit's only change. An edit in which nothing was written is cancelled, so it posts
        // nothing.
        requestUpdateData();
        if (m_modified)
            post();
        else
            cancel();
    }
}

// The common end of the navigation calls. Any edit is finished first, then beforeScroll runs, and
// an exception from either leaves the cursor where it was. The two scroll events run even when the
// row stays the same, whereas the signals need a real move. The row is taken as given, so it must
// already be valid for m_visible.
void Query::scrollTo(int row, bool bofFlag, bool eofFlag)
{
    checkActive();
    checkBrowse();
    if (beforeScroll)
        beforeScroll(*this);
    const bool moved = row != m_current;
    m_current = row;
    m_bof = bofFlag;
    m_eof = eofFlag;
    if (moved) {
        m_calcRow = -1;
        if (!controlsDisabled())
            Q_EMIT currentRowChanged(m_current);
        notifyData(nullptr);
    }
    if (afterScroll)
        afterScroll(*this);
}

void Query::first()
{
    checkActive();
    scrollTo(rowCount() > 0 ? 0 : -1, true, rowCount() == 0);
}

void Query::last()
{
    checkActive();
    scrollTo(rowCount() - 1, rowCount() == 0, true);
}

void Query::next()
{
    checkActive();
    // Ended before the target is worked out: a post may move the row and a cancel may remove it,
    // and m_current + 1 would then name the wrong neighbour.
    if (m_state != DataSetState::Browse)
        checkBrowse();
    placePending();
    // On the last row the cursor stays and only eof is raised, so a loop that calls next() until
    // eof handles the last row before it stops.
    if (m_current < 0 || m_current >= rowCount() - 1)
        scrollTo(m_current, rowCount() == 0, true);
    else
        scrollTo(m_current + 1, false, false);
}

void Query::prior()
{
    checkActive();
    if (m_state != DataSetState::Browse)
        checkBrowse();
    placePending();
    if (m_current <= 0)
        scrollTo(m_current, true, rowCount() == 0);
    else
        scrollTo(m_current - 1, false, false);
}

int Query::moveBy(int n)
{
    checkActive();
    if (m_state != DataSetState::Browse)
        checkBrowse();
    placePending();
    if (rowCount() == 0) {
        scrollTo(-1, true, true);
        return 0;
    }
    // With 10 rows and the cursor at 8, moveBy(5) stops at 9, returns 1 and raises eof. moveBy(1)
    // also reaches 9 but leaves eof false, as the full distance was covered.
    const int target = qBound(0, m_current + n, rowCount() - 1);
    const int moved = target - m_current;
    const bool bofFlag = n < 0 && moved != n;
    const bool eofFlag = n > 0 && moved != n;
    scrollTo(target, bofFlag, eofFlag);
    return moved;
}

void Query::setRecNo(int recNo)
{
    checkActive();
    // Record numbers start at 1. One out of range is ignored here, whereas setCurrentRow throws.
    if (recNo < 1 || recNo > rowCount())
        return;
    setCurrentRow(recNo - 1);
}

void Query::setCurrentRow(int row)
{
    checkActive();
    if (row < 0 || row >= rowCount())
        throw UsageError(QStringLiteral("%1: linha %2 fora do limite").arg(objectName()).arg(row));
    placePending();
    if (m_state != DataSetState::Browse) {
        const qint32 target = refAt(row);
        checkBrowse();
        // A post may have moved rows (a sorted memory table), the cancel of an empty new row
        // removed one: the row asked for, where it is now.
        const qint64 at = m_visible.indexOf(target);
        row = at >= 0 ? int(at) : qMin(row, rowCount() - 1);
        if (row < 0)
            return;
    }
    scrollTo(row, false, false);
}

namespace {

// Tells whether a cell matches a value given to locate. A null cell matches a wanted null and also
// an empty text, so searching for "" finds rows with nothing in that column.
bool sameValue(const Field &f, const QVariant &have, const QVariant &want, LocateOptions options)
{
    if (have.isNull() || want.isNull()) {
        if (want.typeId() == QMetaType::QString && want.toString().isEmpty())
            return have.isNull();
        return have.isNull() && want.isNull();
    }
    switch (f.kind()) {
    case FieldKind::Float:
    case FieldKind::Integer: {
        bool ok = false;
        // Numbers compare by value, so the text "10" finds 10.00; a text that is no number matches
        // nothing. The options have no effect outside the text comparison below.
        double w = want.toDouble(&ok);
        if (!ok)
            return false;
        return have.toDouble() == w;
    }
    case FieldKind::DateTime: {
        // A plain date stands for the start of its day, so it does not match a cell of the same
        // day at 08:30.
        QDateTime w =
            want.typeId() == QMetaType::QDate ? want.toDate().startOfDay() : want.toDateTime();
        return have.toDateTime() == w;
    }
    default: {
        const QString h = have.toString(), w = want.toString();
        const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive)
                                           ? Qt::CaseInsensitive
                                           : Qt::CaseSensitive;
        if (options.testFlag(LocateOption::PartialKey))
            return h.startsWith(w, cs);
        return h.compare(w, cs) == 0;
    }
    }
}

} // namespace

bool Query::locate(const QString &fieldNames, const QVariant &values, LocateOptions options)
{
    checkActive();
    // The edit ends even if nothing is found afterwards; a search without a match otherwise leaves
    // the cursor alone.
    checkBrowse();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVariantList wanted;
    // A list supplies one value per field name; anything else counts as a single value and so fits
    // a single name.
    if (values.typeId() == QMetaType::QVariantList || values.typeId() == QMetaType::QStringList)
        wanted = values.toList();
    else
        wanted << values;
    if (wanted.size() != names.size())
        throw UsageError(
            QStringLiteral("Locate: %1 campos e %2 valores").arg(names.size()).arg(wanted.size()));
    std::vector<Field *> fs;
    for (const QString &n : names)
        fs.push_back(&fieldByName(n.trimmed()));
    // All rows are scanned unless sortedRange narrows the bounds or names the match itself. The
    // scan runs downwards, so the first of several matching rows wins.
    int from = 0, to = rowCount(), match = -1;
    if (m_inMemory)
        sortedRange(fs, wanted, options, from, to, match);
    if (match >= 0) {
        scrollTo(match, false, false);
        return true;
    }
    for (int row = from; row < to; ++row) {
        bool all = true;
        for (size_t i = 0; i < fs.size() && all; ++i)
            all = sameValue(*fs[i], valueAt(row, fs[i]->index()), wanted[qsizetype(i)], options);
        if (all) {
            scrollTo(row, false, false);
            return true;
        }
    }
    return false;
}

Bookmark Query::bookmark() const
{
    if (m_current < 0 || !isActive())
        return Bookmark();
    // Holds the row's ref and not its position, so it still finds the row after others were
    // inserted, removed or sorted around it.
    return Bookmark{m_generation, refAt(m_current)};
}

bool Query::bookmarkValid(const Bookmark &b) const
{
    if (b.isNull() || b.generation != m_generation || !isActive())
        return false;
    return m_visible.contains(b.row);
}

void Query::gotoBookmark(const Bookmark &b)
{
    if (!bookmarkValid(b))
        throw UsageError(QStringLiteral("%1: marcador inválido").arg(objectName()));
    checkBrowse();
    // Looked up again because ending the edit can remove the row, as when an untouched new row is
    // cancelled.
    const qint64 row = m_visible.indexOf(b.row);
    if (row < 0)
        throw UsageError(QStringLiteral("%1: marcador inválido").arg(objectName()));
    scrollTo(int(row), false, false);
}

Bookmark Query::bookmarkAt(int row) const
{
    if (!isActive() || row < 0 || row >= rowCount())
        return Bookmark();
    placePending();
    return Bookmark{m_generation, refAt(row)};
}

// ---------------------------------------------------------------- filter

void Query::setFilter(const QString &text)
{
    // Parsed before anything is stored, so an exception from the parser leaves the former filter
    // in force. A blank text leaves no expression, which lets the rows through.
    std::unique_ptr<FilterExpression> parsed;
    if (!text.trimmed().isEmpty())
        parsed = FilterExpression::parse(text);
    m_filterText = text;
    m_filter = std::move(parsed);
    if (m_filtered && isActive())
        refilter();
}

void Query::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    // Parses the text again and, when switching on, refilters as well. When switching off,
    // m_filtered is already false and setFilter skips that step, so it is done below.
    setFilter(m_filterText);
    if (!on && isActive())
        refilter();
}

void Query::refilter()
{
    checkBrowse();
    rebuildVisible();
    // The cursor goes to the first row that passes; the former current row is not looked for.
    showRebuiltRows(0);
}

void Query::showRebuiltRows(int current)
{
    // The wanted position is held within the rows left: asking for 7 when 3 remain gives 2, and no
    // rows give -1.
    m_current = m_visible.empty() ? -1 : qBound(0, current, rowCount() - 1);
    m_bof = m_current <= 0;
    m_eof = m_visible.empty();
    m_calcRow = -1;
    if (!controlsDisabled()) {
        Q_EMIT rowsReset();
        Q_EMIT currentRowChanged(m_current);
    }
    notifyData(nullptr);
}

bool Query::rowPasses(qint32 ref) const
{
    if (ref < 0) {
        const Record &rec = *m_records[size_t(-ref - 1)];
        // Deleted and removed records stay hidden whether or not a filter is on.
        if (rec.removed || rec.status == UpdateStatus::Deleted)
            return false;
    }
    if (!m_filtered || !m_filter)
        return true;
    return m_filter->matches([&](const QString &name) -> std::pair<QVariant, FieldKind> {
        Field &f = fieldByName(name);
        // A calculated field counts as null in a filter: computeCalc works on a visible position,
        // and a row still being tested may have none.
        if (f.isCalculated())
            return {QVariant(), f.kind()};
        return {refValue(ref, f.index()), f.kind()};
    });
}

void Query::rebuildVisible()
{
    placePending();
    keepAllRows();
    // With no filter and no held records nothing can be hidden, so the whole list is taken over
    // without testing each row.
    const bool plain = (!m_filtered || !m_filter) && m_records.empty();
    if (plain) {
        m_visible.assign(m_all);
        return;
    }
    // The tree form is filled in one go from a finished list; the plain form below grows row by
    // row.
    if (m_visible.isTree()) {
        std::vector<qint32> shown;
        for (qint32 ref : m_all.toVector())
            if (plain || rowPasses(ref))
                shown.push_back(ref);
        m_visible.assign(shown);
        return;
    }
    m_visible.clear();
    m_visible.reserve(m_all.size());
    for (size_t i = 0; i < m_all.size(); ++i)
        if (plain || rowPasses(m_all[i]))
            m_visible.push_back(m_all[i]);
}

} // namespace db
