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

#include <algorithm>
#include <atomic>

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
    QString sql;
    std::vector<int> columns;
    std::vector<bool> old;
    std::vector<DataType> types;
    std::vector<Oid> oids;
    QByteArray name;
    bool prepared = false;
};

bool touchedNothing(const PGresult *r)
{
    return PQresultStatus(r) == PGRES_COMMAND_OK &&
           qstrcmp(PQcmdTuples(const_cast<PGresult *>(r)), "0") == 0;
}

QString nothingWritten(const QString &name)
{
    return QStringLiteral(
               "%1: o registro não foi encontrado para gravação (nenhuma linha alterada)")
        .arg(name);
}

} // namespace

static UpdateStatement resolve(const Query &q, const SqlLines &lines)
{
    UpdateStatement s;
    s.original = lines.text();
    if (isOnlyComments(s.original))
        return s;
    s.noop = false;
    ParsedSql parsed = parseSql(s.original);
    s.sql = parsed.sql;
    for (const QString &n : parsed.names) {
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
    return s;
}

void Query::writeRow(UpdateStatus kind, const std::vector<QVariant> &values, qint32 ref,
                     std::source_location loc)
{
    if (!m_updateObject)
        throw UsageError(QStringLiteral("%1: sem objeto de atualização para gravar o registro")
                             .arg(objectName()));
    const SqlLines &lines = kind == UpdateStatus::Inserted   ? m_updateObject->insertSql()
                            : kind == UpdateStatus::Modified ? m_updateObject->modifySql()
                                                             : m_updateObject->deleteSql();
    UpdateStatement s = resolve(*this, lines);
    if (s.noop)
        return;
    detail::Binder b;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        const int c = s.columns[i];
        b.add(s.old[i] ? baseValue(ref, c) : values[size_t(c)], s.types[i]);
    }
    detail::Result r = detail::execute(database(), s.sql, b, s.original, loc);
    if (kind != UpdateStatus::Inserted && touchedNothing(r.get()))
        throw Error(nothingWritten(objectName()), QString(), s.original, loc);
}

void Query::applyUpdates(std::source_location loc)
{
    if (!isActive())
        return;
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        post();
    std::vector<size_t> pending;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record &rec = *m_records[i];
        if (!rec.removed && rec.posted && rec.status != UpdateStatus::Unmodified)
            pending.push_back(i);
    }
    if (pending.empty())
        return;
    std::sort(pending.begin(), pending.end(),
              [&](size_t a, size_t b) { return m_records[a]->seq < m_records[b]->seq; });
    if (!m_updateObject)
        throw UsageError(QStringLiteral("%1: sem objeto de atualização para aplicar as alterações")
                             .arg(objectName()));

    UpdateStatement statements[3];
    auto statementFor = [&](UpdateStatus s) -> UpdateStatement & {
        return statements[s == UpdateStatus::Inserted ? 0 : s == UpdateStatus::Modified ? 1 : 2];
    };
    bool used[3] = {false, false, false};
    for (size_t i : pending) {
        const UpdateStatus s = m_records[i]->status;
        used[s == UpdateStatus::Inserted ? 0 : s == UpdateStatus::Modified ? 1 : 2] = true;
    }
    const SqlLines *texts[3] = {&m_updateObject->insertSql(), &m_updateObject->modifySql(),
                                &m_updateObject->deleteSql()};
    for (int k = 0; k < 3; ++k)
        if (used[k]) {
            statements[k] = resolve(*this, *texts[k]);
            statements[k].name = "norva_apply_" + QByteArray::number(++g_statementId);
        }

    Database &d = database();
    PGconn *c = d.connection(loc);
    d.checkSaveScopeTransaction(loc);
    if (PQtransactionStatus(c) == PQTRANS_INERROR)
        throw Error(QStringLiteral("A transação tem um erro; desfaça-a antes de gravar"),
                    QStringLiteral("25P02"), QString(), loc, true);
    const bool ownTransaction = PQtransactionStatus(c) != PQTRANS_INTRANS;
    // inside an all-or-nothing unit a failure loses the unit: no savepoint to undo it with
    const bool unguarded = !ownTransaction && d.statementsUnguarded();

    // What each command of the pipeline was, to find the failing row.
    enum class Cmd { Control, Prepare, Row };
    struct Sent
    {
        Cmd cmd;
        int statement;
    };
    std::vector<Sent> sent;
    QString failure, failureState, failureSql;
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
            }
            return;
        }
        if (what.cmd == Cmd::Prepare)
            statements[what.statement].prepared = true;
        if (what.cmd == Cmd::Row)
            ++executed;
        if (what.cmd == Cmd::Row && what.statement != 0 && touchedNothing(r) && failure.isEmpty()) {
            failure = nothingWritten(objectName());
            failureSql = statements[what.statement].original;
        }
    };
    auto readBatch = [&]() {
        if (!pipe.sync(onResult))
            broken = true;
        sent.clear();
    };
    // what each queued command was; a failed send breaks the pipeline and queues nothing
    auto queued = [&](bool ok, Cmd cmd, int statement) {
        if (ok)
            sent.push_back({cmd, statement});
        else
            broken = true;
    };
    auto control = [&](const char *sql) { queued(pipe.send(sql), Cmd::Control, -1); };

    if (!unguarded)
        control(ownTransaction ? "BEGIN" : "SAVEPOINT norva_apply");
    for (int k = 0; k < 3; ++k) {
        UpdateStatement &s = statements[k];
        if (!used[k] || s.noop)
            continue;
        queued(
            pipe.sendPrepare(s.name.constData(), s.sql.toUtf8(), int(s.oids.size()), s.oids.data()),
            Cmd::Prepare, k);
    }
    constexpr size_t kBatch = 1000;
    size_t inBatch = 0;
    detail::Binder b;
    for (size_t i : pending) {
        if (broken || !failure.isEmpty())
            break;
        const qint32 ref = -qint32(i + 1);
        const Record &rec = *m_records[i];
        UpdateStatement &s = statementFor(rec.status);
        if (s.noop)
            continue;
        b.clear();
        try {
            for (size_t p = 0; p < s.columns.size(); ++p) {
                const int col = s.columns[p];
                b.add(s.old[p] ? baseValue(ref, col) : rec.cur[size_t(col)], s.types[p]);
            }
        } catch (const UsageError &e) {
            // still in the pipeline: end it and undo what was sent
            failure = e.message();
            failureSql = s.original;
            badValue = true;
            break;
        }
        const int k = rec.status == UpdateStatus::Inserted   ? 0
                      : rec.status == UpdateStatus::Modified ? 1
                                                             : 2;
        queued(pipe.sendPrepared(s.name.constData(), b), Cmd::Row, k);
        if (++inBatch == kBatch) {
            readBatch();
            inBatch = 0;
        }
    }
    readBatch(); // after a failed send too: what went before it is read, then undone
    const bool ok = !broken && failure.isEmpty();
    QByteArray deallocate;
    for (const UpdateStatement &s : statements)
        if (s.prepared)
            deallocate += "DEALLOCATE " + s.name + ";";
    if (ok) {
        for (const UpdateStatement &s : statements)
            if (s.prepared)
                control(("DEALLOCATE " + s.name).constData());
        if (!unguarded)
            control(ownTransaction ? "COMMIT" : "RELEASE SAVEPOINT norva_apply");
        readBatch();
    }
    pipe.leave();
    const bool lost = PQstatus(c) == CONNECTION_BAD;
    if (failure.isEmpty() && !broken && !lost)
        return;
    if (unguarded && !lost && badValue && executed == 0 &&
        PQtransactionStatus(c) == PQTRANS_INTRANS) {
        // refused before any row ran: the unit is as it was
        detail::Result r(PQexec(c, deallocate.constData()));
    } else if (unguarded) {
        // what ran stays until the unit rolls back; a failed transaction takes no DEALLOCATE
        // now, the statement cache frees them once the session is idle
        for (const UpdateStatement &s : statements)
            if (s.prepared && !ok)
                detail::StatementCache::of(c).freeLater(s.name);
        d.failUnit(failure.isEmpty() ? QStringLiteral("A conexão com o banco de dados foi perdida.")
                                     : failure);
    } else if (!lost) {
        const QByteArray undo =
            (ownTransaction ? QByteArray("ROLLBACK;")
                            : QByteArray("ROLLBACK TO SAVEPOINT norva_apply; RELEASE SAVEPOINT "
                                         "norva_apply;")) +
            (ok ? QByteArray() : deallocate);
        detail::Result r(PQexec(c, undo.constData()));
    }
    if (broken || lost)
        pipe.raiseBroken(failureSql, loc);
    if (badValue)
        throw UsageError(failure);
    throwError(failure, failureState, failureSql, loc, PQtransactionStatus(c) == PQTRANS_INERROR);
}

} // namespace db
