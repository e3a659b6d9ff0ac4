// Query: writing rows through the update object (at once, or the cache in one pipelined apply).

#include "query.h"

#include "database.h"
#include "error.h"
#include "pipeline.h"
#include "queryprivate.h"
#include "sqlparser.h"
#include "statement.h"
#include "statementcache.h"
#include "updatesql.h"

#include <libpq-fe.h>

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

namespace db {

namespace {

std::atomic<int> g_statementId{0};

DataType dataTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Float:
        return DataType::Float;
    case FieldKind::Integer:
        return DataType::Integer;
    case FieldKind::DateTime:
        return DataType::DateTime;
    case FieldKind::Blob:
        return DataType::Blob;
    case FieldKind::Boolean:
        return DataType::Boolean;
    case FieldKind::Memo:
        return DataType::Memo;
    case FieldKind::String:
        return DataType::String;
    }
    return DataType::Unknown;
}

// One statement of the update object, resolved against the dataset's fields.
struct UpdateStatement
{
    bool noop = true;
    QString original;
    std::shared_ptr<const detail::ParsedStatement> parsed; // the text as sent, read once
    std::vector<int> columns;
    std::vector<bool> old;
    std::vector<DataType> types;
    std::vector<Oid> oids;
    std::vector<int> returning; // the fields of the columns it returns, in order
    bool changedOnly = false;   // narrowed to the changed columns, which it checks
    QByteArray name;
    detail::StatementCache::Use kept; // its name on the session; none: prepared for this apply
    bool prepare = false;             // prepared by this apply
    bool prepared = false;
};

bool touchedNothing(const PGresult *r)
{
    const ExecStatusType status = PQresultStatus(r);
    return (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) &&
           qstrcmp(PQcmdTuples(const_cast<PGresult *>(r)), "0") == 0;
}

const QString &changedByOther()
{
    static const QString text = QStringLiteral(
        "O registro foi alterado por outro usuário. Atualize os dados e tente novamente.");
    return text;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // an empty text is NULL, as the layer binds it
    const auto none = [](const QVariant &v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    if (none(a) || none(b))
        return none(a) == none(b);
    return a == b;
}

// True when a and b hold the very same bytes (a copy of a value nobody wrote since: the edit
// buffer's copy of a field): the same value, known without comparing it.
bool sameHeld(const QVariant &a, const QVariant &b)
{
    return std::memcmp(&a.data_ptr(), &b.data_ptr(), sizeof(QVariant::Private)) == 0;
}

// to takes from's values; the ones it already holds are left alone: a 200-column row accepted
// after a post copies what changed.
void assignValues(std::vector<QVariant> &to, const std::vector<QVariant> &from)
{
    if (to.size() != from.size()) {
        to = from;
        return;
    }
    for (size_t c = 0; c < to.size(); ++c)
        if (!sameHeld(to[c], from[c]))
            to[c] = from[c];
}

// A parameter that stands for a field's value as fetched (the rule of resolve).
bool isOldParam(const Query &q, const QString &name)
{
    return name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) &&
           q.findField(name.mid(4)) != nullptr;
}

// The data field a parameter of the row's new values stands for, nullptr for none.
const Field *newValueField(const Query &q, const QString &name)
{
    if (name.isEmpty() || isOldParam(q, name))
        return nullptr;
    const Field *f = q.findField(name);
    return f && !f->isCalculated() ? f : nullptr;
}

// The field whose old value an assignment's column is checked against: the field of the
// column's name, where the value reads it (":X", NVL(:X, 0), CASE ... :X); -1 when the value
// comes from elsewhere (then the column is written unchecked: what it held is no field's).
int checkedField(const Query &q, const ModifyParts::Assignment &a)
{
    const Field *f = newValueField(q, a.column);
    if (!f)
        return -1;
    for (const QString &p : a.params)
        if (newValueField(q, p) == f)
            return f->index();
    return -1;
}

// The parts of the update object's modify statement when they are wanted (an empty, not
// narrowable one when not).
std::shared_ptr<const ModifyParts> modifyPartsOf(const UpdateSql &u, bool wanted)
{
    static const auto none = std::make_shared<const ModifyParts>();
    return wanted ? modifyParts(u.modifySql().text()) : none;
}

QString nothingWritten(const QString &name)
{
    return QStringLiteral(
               "%1: o registro não foi encontrado para gravação (nenhuma linha alterada)")
        .arg(name);
}

} // namespace

static UpdateStatement resolve(const Query &q, const QString &text,
                               const QStringList &returning = {})
{
    UpdateStatement s;
    s.original = text;
    if (isOnlyComments(s.original))
        return s;
    s.noop = false;
    s.parsed = detail::parsedStatement(s.original);
    for (const QString &n : s.parsed->names) {
        Field *f = nullptr;
        bool old = false;
        if (n.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            f = q.findField(n.mid(4));
            old = f != nullptr;
        }
        if (!f)
            f = q.findField(n);
        if (!f || f->isCalculated())
            throw UsageError(
                QStringLiteral(
                    "%1: parâmetro '%2' do comando de atualização não corresponde a um campo")
                    .arg(q.objectName(), n));
        s.columns.push_back(f->index());
        s.old.push_back(old);
        s.types.push_back(dataTypeOf(f->kind()));
        s.oids.push_back(detail::bindTypeOf(f->kind()));
    }
    for (const QString &c : returning)
        s.returning.push_back(q.findField(c)->index());
    return s;
}

// The stored values a statement returned, by field.
static std::vector<std::pair<int, QByteArray>> returnedBy(const PGresult *r,
                                                          const UpdateStatement &s)
{
    std::vector<std::pair<int, QByteArray>> out;
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1 ||
        PQnfields(r) != int(s.returning.size()))
        return out;
    for (int i = 0; i < PQnfields(r); ++i)
        out.emplace_back(s.returning[size_t(i)],
                         PQgetisnull(r, 0, i) ? QByteArray() : QByteArray(PQgetvalue(r, 0, i)));
    return out;
}

// The insert statement; where modified rows are checked, returning the stored values of the
// columns it does not set to a field's value alone (NVL, NULLIF: the stored value is another).
static UpdateStatement insertStatement(const Query &q, const UpdateSql &u, bool checking)
{
    const QString &text = u.insertSql().text();
    if (!checking)
        return resolve(q, text);
    const std::shared_ptr<const std::vector<InsertColumn>> columns = keptInsertColumns(text);
    QStringList returning;
    for (const InsertColumn &c : *columns) {
        const Field *f = newValueField(q, c.column);
        if (f && f->kind() != FieldKind::Blob && newValueField(q, c.plainParam) != f)
            returning << c.column;
    }
    if (returning.isEmpty())
        return resolve(q, text);
    QStringList targets;
    for (const InsertColumn &c : *columns)
        if (returning.contains(c.column))
            targets << c.target;
    return resolve(q, withReturning(text, targets), returning);
}

// The modify statement for the assignments kept (changed ones k, those along -k - 1), the
// columns of the changed ones compared with their old values, returning the columns whose
// stored value the statement computes.
using StillHolds = std::function<QString(const QString &target, int field, const QString &param)>;

static UpdateStatement narrowedStatement(const Query &q, const ModifyParts &parts,
                                         const std::vector<int> &keptAndAlong,
                                         const StillHolds &stillHolds)
{
    QStringList checks, returning, returned;
    std::vector<int> assignments;
    for (int kept : keptAndAlong) {
        // along with the changes (below 0): written unchecked, what the user did not change
        const int k = kept < 0 ? -kept - 1 : kept;
        assignments.push_back(k);
        const ModifyParts::Assignment &a = parts.assignments[size_t(k)];
        const int field = checkedField(q, a);
        if (field < 0)
            continue;
        const Field &f = q.field(field);
        if (kept >= 0)
            checks << stillHolds(a.target, field, QStringLiteral("OLD_") + f.fieldName());
        if (newValueField(q, a.plainParam) != &f && f.kind() != FieldKind::Blob) {
            returning << a.target;
            returned << f.fieldName();
        }
    }
    UpdateStatement s = resolve(q, narrowedModify(parts, assignments, checks, returning));
    for (const QString &name : returned)
        s.returning.push_back(q.findField(name)->index());
    s.changedOnly = true;
    return s;
}

// What each assignment's value reads: the fields of their new values, and the field of its
// column's name when the value is a rule on it (NVL(:X, 0)).
std::vector<Query::AssignmentReads> Query::assignmentReads(const ModifyParts &parts) const
{
    const Query &q = *this;
    std::vector<AssignmentReads> out(parts.assignments.size());
    for (size_t k = 0; k < parts.assignments.size(); ++k) {
        const ModifyParts::Assignment &a = parts.assignments[k];
        for (const QString &p : a.params)
            if (const Field *f = newValueField(q, p))
                out[k].fields.push_back(f->index());
        const int checked = checkedField(q, a);
        const Field *plain = newValueField(q, a.plainParam);
        if (checked >= 0 && plain != &q.field(checked))
            out[k].rule = checked;
        const Field *column = newValueField(q, a.column);
        out[k].derived = checked < 0 && !out[k].fields.empty();
        if (plain && column && plain != column) {
            out[k].copied = plain->index();
            out[k].column = column->index();
        }
    }
    return out;
}

const std::vector<Query::AssignmentReads> &
Query::keptAssignmentReads(const std::shared_ptr<const ModifyParts> &parts) const
{
    if (m_keptReads.parts != parts || m_keptReads.fieldSet != m_fieldSetId) {
        m_keptReads.reads = assignmentReads(*parts);
        m_keptReads.parts = parts;
        m_keptReads.fieldSet = m_fieldSetId;
    }
    return m_keptReads.reads;
}

std::vector<int> Query::changedAssignments(const std::vector<AssignmentReads> &reads, qint32 ref,
                                           const std::vector<QVariant> &values) const
{
    std::vector<int> kept;
    bool changed = false;
    // a row kept in memory has its values as fetched at hand: most are the ones the buffer copied
    const std::vector<QVariant> *base = nullptr;
    if (ref < 0 && !m_records[size_t(-ref - 1)]->base.empty())
        base = &m_records[size_t(-ref - 1)]->base;
    const auto differs = [&](int f) {
        const QVariant &v = values[size_t(f)];
        if (base)
            return !sameHeld(v, (*base)[size_t(f)]) && !sameValue(v, (*base)[size_t(f)]);
        return !sameValue(v, baseValue(ref, f));
    };
    for (size_t k = 0; k < reads.size(); ++k) {
        // along with a change, what may make the column other than read, as writing the whole
        // row did: values that read no field (SYSDATE), a rule on a NULL (NVL(:X, 0)), values
        // of other fields only (NVL(:X1, 0); X = :X1 unless the field X holds the same)
        const AssignmentReads &r = reads[k];
        bool keep = r.fields.empty() || (r.rule >= 0 && values[size_t(r.rule)].isNull()) ||
                    (r.derived && (r.copied < 0 ||
                                   !sameValue(values[size_t(r.copied)], values[size_t(r.column)])));
        bool changedHere = false;
        for (int f : r.fields)
            if (differs(f)) {
                keep = changed = changedHere = true;
                break;
            }
        if (keep)
            kept.push_back(changedHere ? int(k) : -int(k) - 1);
    }
    if (!changed)
        kept.clear();
    return kept;
}

QString Query::stillHolds(const QString &target, int field, const QString &param) const
{
    // the declared type of a result column that is the table's: its rounding (scale, seconds)
    QString type;
    const Column &c = m_columns[size_t(field)];
    constexpr unsigned kNumeric = 1700, kTimestamp = 1114, kTimestampTz = 1184;
    if (c.type == kNumeric && c.modifier >= 4)
        type = QStringLiteral("NUMERIC(%1,%2)")
                   .arg(((c.modifier - 4) >> 16) & 0xffff)
                   .arg((c.modifier - 4) & 0xffff);
    else if ((c.type == kTimestamp || c.type == kTimestampTz) && c.modifier >= 0)
        type = QStringLiteral("%1(%2)")
                   .arg(c.type == kTimestamp ? QLatin1String("TIMESTAMP")
                                             : QLatin1String("TIMESTAMPTZ"))
                   .arg(c.modifier);
    const QString value = type.isEmpty() ? QLatin1Char(':') + param
                                         : QStringLiteral("CAST(:%1 AS %2)").arg(param, type);
    return target + QStringLiteral(" IS NOT DISTINCT FROM ") + value;
}

void Query::bindOld(detail::Binder &b, qint32 ref, int column, DataType type, unsigned oid) const
{
    const Record *rec = ref < 0 ? m_records[size_t(-ref - 1)] : nullptr;
    if (type != DataType::Blob) {
        if (rec)
            for (const auto &[c, text] : rec->stored)
                if (c == column)
                    return b.addText(text, oid);
        const int source = rec ? (rec->base.empty() ? rec->source : -1) : ref;
        if (source >= 0) {
            // the text the server sent: a number or an instant exactly as it is stored
            PGresult *r = m_result.get();
            if (PQgetisnull(r, source, column))
                return b.addText(QByteArray(), oid);
            return b.addText(QByteArray::fromRawData(PQgetvalue(r, source, column),
                                                     PQgetlength(r, source, column)),
                             oid);
        }
    }
    b.add(baseValue(ref, column), type);
}

void Query::acceptRow(Record &rec)
{
    if (!rec.stored.empty()) {
        // a value changed without coming back: its old value tells it now
        std::erase_if(rec.stored, [&](const std::pair<int, QByteArray> &s) {
            const size_t c = size_t(s.first);
            return !rec.base.empty() && c < rec.cur.size() && !sameValue(rec.cur[c], rec.base[c]);
        });
    }
    for (auto &returned : rec.returned) {
        std::erase_if(rec.stored, [&](const std::pair<int, QByteArray> &s) {
            return s.first == returned.first;
        });
        rec.stored.push_back(std::move(returned));
    }
    rec.returned.clear();
    assignValues(rec.base, rec.cur);
}

void Query::writeRow(UpdateStatus kind, const std::vector<QVariant> &values, qint32 ref,
                     std::source_location loc)
{
    if (!m_updateObject)
        throw UsageError(QStringLiteral("%1: sem objeto de atualização para gravar o registro")
                             .arg(objectName()));
    const UpdateSql &u = *m_updateObject;
    const bool checking = u.updateMode() == UpdateMode::WhereChanged;
    const std::shared_ptr<const ModifyParts> split =
        modifyPartsOf(u, checking && kind != UpdateStatus::Deleted);
    const ModifyParts &parts = *split;
    UpdateStatement s;
    if (kind == UpdateStatus::Inserted) {
        s = insertStatement(*this, u, parts.narrowable);
    } else if (kind == UpdateStatus::Modified && parts.narrowable) {
        const std::vector<int> kept = changedAssignments(keptAssignmentReads(split), ref, values);
        if (kept.empty())
            return; // nothing stored changed
        s = narrowedStatement(*this, parts, kept, [this](auto &&...a) { return stillHolds(a...); });
    } else {
        s = resolve(*this,
                    kind == UpdateStatus::Modified ? u.modifySql().text() : u.deleteSql().text());
    }
    if (s.noop)
        return;
    detail::Binder b;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const int c = s.columns[i];
        if (s.old[i])
            bindOld(b, ref, c, s.types[i], s.oids[i]);
        else
            b.add(values[size_t(c)], s.types[i]);
    }
    detail::Result r = detail::execute(database(), s.parsed->sent, b, s.original, loc);
    if (kind != UpdateStatus::Inserted && touchedNothing(r.get()))
        throw Error(s.changedOnly ? changedByOther() : nothingWritten(objectName()), QString(),
                    s.original, loc);
    if (!s.returning.empty())
        recordFor(m_current).returned = returnedBy(r.get(), s);
}

void Query::applyUpdates(std::source_location loc)
{
    if (!isActive())
        return;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    // a kept statement the server no longer holds as it was is prepared again, once
    if (!applyPending(loc, false))
        applyPending(loc, true);
}

bool Query::applyPending(std::source_location loc, bool lastTry)
{
    std::vector<size_t> pending;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &rec = *m_records[i];
        if (!rec.removed && rec.posted && rec.status != UpdateStatus::Unmodified)
            pending.push_back(i);
    }
    if (pending.empty())
        return true;
    std::sort(pending.begin(), pending.end(),
              [&](size_t a, size_t b) { return m_records[a]->seq < m_records[b]->seq; });
    if (!m_updateObject)
        throw UsageError(QStringLiteral("%1: sem objeto de atualização para aplicar as alterações")
                             .arg(objectName()));

    // the insert, the modify as written and the delete statement, then each narrowed modify
    const UpdateSql &u = *m_updateObject;
    std::vector<UpdateStatement> statements(3);
    bool used[3] = {false, false, false};
    for (size_t i : pending) {
        const UpdateStatus s = m_records[i]->status;
        used[s == UpdateStatus::Inserted ? 0 : s == UpdateStatus::Modified ? 1 : 2] = true;
    }
    const std::shared_ptr<const ModifyParts> split =
        modifyPartsOf(u, u.updateMode() == UpdateMode::WhereChanged && (used[0] || used[1]));
    const ModifyParts &parts = *split;
    if (used[0])
        statements[0] = insertStatement(*this, u, parts.narrowable);
    if (used[1] && !parts.narrowable)
        statements[1] = resolve(*this, u.modifySql().text());
    if (used[2])
        statements[2] = resolve(*this, u.deleteSql().text());
    // the statement of each pending row, -1 for a modified row whose stored columns are as read
    std::vector<int> statementOf(pending.size());
    QHash<QByteArray, int> narrowed; // by the assignments kept
    const std::vector<AssignmentReads> &reads = keptAssignmentReads(split);
    for (size_t p = 0; p < pending.size(); ++p) {
        Record &rec = *m_records[pending[p]];
        rec.returned.clear();
        const UpdateStatus st = rec.status;
        if (st != UpdateStatus::Modified || !parts.narrowable) {
            statementOf[p] = st == UpdateStatus::Inserted   ? 0
                             : st == UpdateStatus::Modified ? 1
                                                            : 2;
            continue;
        }
        const std::vector<int> kept = changedAssignments(reads, -qint32(pending[p] + 1), rec.cur);
        if (kept.empty()) {
            statementOf[p] = -1;
            continue;
        }
        const QByteArray key(reinterpret_cast<const char *>(kept.data()),
                             qsizetype(kept.size() * sizeof(int)));
        auto it = narrowed.constFind(key);
        if (it == narrowed.constEnd()) {
            it = narrowed.insert(key, int(statements.size()));
            statements.push_back(narrowedStatement(
                *this, parts, kept, [this](auto &&...a) { return stillHolds(a...); }));
        }
        statementOf[p] = *it;
    }

    Database &d = database();
    PGconn *c = d.connection(loc);
    d.checkSaveScopeTransaction(loc);
    if (PQtransactionStatus(c) == PQTRANS_INERROR)
        throw Error(QStringLiteral("A transação tem um erro; desfaça-a antes de gravar"),
                    QStringLiteral("25P02"), QString(), loc, true);
    // each text applied again runs as the statement the session keeps for it; only so many of
    // one apply, so that keeping its last ones never lets its first ones go
    detail::StatementCache &cache = detail::StatementCache::of(c);
    cache.follow(c);
    if (PQtransactionStatus(c) == PQTRANS_IDLE) {
        const QByteArray freed = cache.takeDeallocations();
        if (!freed.isEmpty())
            detail::Result r(PQexec(c, freed.constData()));
    }
    size_t keptHere = 0;
    for (UpdateStatement &s : statements) {
        if (s.noop)
            continue;
        if (keptHere < detail::StatementCache::kPrepared / 2)
            s.kept = cache.keep(s.parsed->sent, s.oids.data(), int(s.oids.size()));
        if (!s.kept.name.isEmpty()) {
            ++keptHere;
            s.name = s.kept.name;
            s.prepare = s.kept.prepare;
        } else {
            s.name = "norva_apply_" + QByteArray::number(++g_statementId);
            s.prepare = true;
        }
    }
    const bool ownTransaction = PQtransactionStatus(c) != PQTRANS_INTRANS;
    // inside an all-or-nothing unit a failure loses the unit: no savepoint to undo it with
    const bool unguarded = !ownTransaction && d.statementsUnguarded();

    // What each command of the pipeline was, to find the failing row.
    enum class Cmd { Control, Prepare, Row };
    struct Sent
    {
        Cmd cmd;
        int statement;
        size_t record = 0;
    };
    std::vector<Sent> sent;
    QString failure, failureState, failureSql;
    bool stale = false; // a kept statement failed as the server no longer holds it as it was
    bool broken = false;
    bool badValue = false; // a value the layer refuses to send (UsageError)
    size_t executed = 0;   // rows the server ran

    detail::Pipeline pipe(c);
    if (!pipe.isOpen())
        detail::raise(c, nullptr, QString(), loc);
    const detail::Pipeline::ResultHandler onResult = [&](size_t index, detail::Result holder) {
        const PGresult *r = holder.get();
        const Sent &what = sent[index];
        if (PQresultStatus(r) == PGRES_PIPELINE_ABORTED)
            return;
        if (detail::failed(r)) {
            if (failure.isEmpty()) {
                failure = detail::errorText(r);
                failureState = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
                failureSql = what.statement >= 0 ? statements[what.statement].original : QString();
                stale = what.cmd == Cmd::Row &&
                        detail::letGoStale(cache, statements[size_t(what.statement)].kept, r);
            }
            return;
        }
        if (what.cmd == Cmd::Prepare) {
            UpdateStatement &s = statements[size_t(what.statement)];
            s.prepared = true;
            if (!s.kept.name.isEmpty())
                cache.prepared(s.kept);
        }
        if (what.cmd != Cmd::Row)
            return;
        ++executed;
        const UpdateStatement &s = statements[size_t(what.statement)];
        if (what.statement != 0 && touchedNothing(r) && failure.isEmpty()) {
            failure = s.changedOnly ? changedByOther() : nothingWritten(objectName());
            failureSql = s.original;
        }
        if (!s.returning.empty())
            m_records[what.record]->returned = returnedBy(r, s);
    };
    auto readBatch = [&]() {
        if (!pipe.sync(onResult))
            broken = true;
        sent.clear();
    };
    // what each queued command was; a failed send breaks the pipeline and queues nothing
    auto queued = [&](bool ok, Cmd cmd, int statement, size_t record = 0) {
        if (ok)
            sent.push_back({cmd, statement, record});
        else
            broken = true;
    };
    auto control = [&](const char *sql) { queued(pipe.send(sql), Cmd::Control, -1); };

    if (!unguarded)
        control(ownTransaction ? "BEGIN" : "SAVEPOINT norva_apply");
    for (size_t k = 0; k < statements.size(); ++k) {
        UpdateStatement &s = statements[k];
        if (!s.prepare)
            continue;
        queued(pipe.sendPrepare(s.name.constData(), s.parsed->sent.utf8(), int(s.oids.size()),
                                s.oids.data()),
               Cmd::Prepare, int(k));
    }
    constexpr size_t kBatch = 1000;
    size_t inBatch = 0;
    detail::Binder b;
    for (size_t row = 0; row < pending.size(); ++row) {
        if (broken || !failure.isEmpty())
            break;
        const size_t i = pending[row];
        const qint32 ref = -qint32(i + 1);
        const Record &rec = *m_records[i];
        const int k = statementOf[row];
        if (k < 0 || statements[size_t(k)].noop)
            continue;
        UpdateStatement &s = statements[size_t(k)];
        b.clear();
        try {
            for (size_t p = 0; p < s.columns.size(); ++p) {
                const int col = s.columns[p];
                if (s.old[p])
                    bindOld(b, ref, col, s.types[p], s.oids[p]);
                else
                    b.add(rec.cur[size_t(col)], s.types[p]);
            }
        } catch (const UsageError &e) {
            // still in the pipeline: end it and undo what was sent
            failure = e.message();
            failureSql = s.original;
            badValue = true;
            break;
        }
        queued(pipe.sendPrepared(s.name.constData(), b), Cmd::Row, k, i);
        if (++inBatch == kBatch) {
            readBatch();
            inBatch = 0;
        }
    }
    readBatch(); // after a failed send too: what went before it is read, then undone
    const bool ok = !broken && failure.isEmpty();
    // the statements prepared for this apply alone go with it
    const auto temporary = [](const UpdateStatement &s) {
        return s.prepared && s.kept.name.isEmpty();
    };
    QByteArray deallocate;
    for (const UpdateStatement &s : statements)
        if (temporary(s))
            deallocate += "DEALLOCATE " + s.name + ";";
    if (ok) {
        for (const UpdateStatement &s : statements)
            if (temporary(s))
                control(("DEALLOCATE " + s.name).constData());
        if (!unguarded)
            control(ownTransaction ? "COMMIT" : "RELEASE SAVEPOINT norva_apply");
        readBatch();
    }
    pipe.leave();
    const bool lost = PQstatus(c) == CONNECTION_BAD;
    if (failure.isEmpty() && !broken && !lost)
        return true;
    if (unguarded && !lost && badValue && executed == 0 &&
        PQtransactionStatus(c) == PQTRANS_INTRANS) {
        // refused before any row ran: the unit is as it was
        if (!deallocate.isEmpty())
            detail::Result r(PQexec(c, deallocate.constData()));
    } else if (unguarded) {
        // what ran stays until the unit rolls back; a failed transaction takes no DEALLOCATE
        // now, the statement cache frees them once the session is idle
        for (const UpdateStatement &s : statements)
            if (temporary(s) && !ok)
                cache.freeLater(s.name);
        d.failUnit(failure.isEmpty() ? QStringLiteral("A conexão com o banco de dados foi perdida.")
                                     : failure);
    } else if (!lost) {
        const QByteArray undo =
            (ownTransaction ? QByteArray("ROLLBACK;")
                            : QByteArray("ROLLBACK TO SAVEPOINT norva_apply; RELEASE SAVEPOINT "
                                         "norva_apply;")) +
            (ok ? QByteArray() : deallocate);
        detail::Result r(PQexec(c, undo.constData()));
        if (stale && !broken && !lastTry) {
            // undone: the caller applies again, every kept statement of it prepared anew (a
            // table changed under one most likely changed under the others)
            for (const UpdateStatement &s : statements)
                if (!s.kept.name.isEmpty() && !s.kept.prepare)
                    cache.forget(s.kept.key);
            return false;
        }
    }
    if (broken || lost)
        pipe.raiseBroken(failureSql, loc);
    if (badValue)
        throw UsageError(failure);
    throwError(failure, failureState, failureSql, loc, PQtransactionStatus(c) == PQTRANS_INERROR);
}

} // namespace db
