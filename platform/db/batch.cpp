/*
 * Sends a list of SQL statements to PostgreSQL in one round trip and keeps their results for
 * reading afterwards. add() and addBlock() parse and bind at once; send() records the session's
 * state and has sendAttempt() queue the commands in a libpq pipeline; run() sends if that is still
 * to do and has readAttempt() collect the answers, repeating the batch when a failure allows it. A
 * transaction of its own or a savepoint lets a failed batch be undone as a whole; without either,
 * the caller's unit fails with it. The accessors take a statement's index and throw until a run
 * has stored its result.
 */
#include "batch.h"

#include "error.h"
#include "localzone.h"
#include "pipeline.h"
#include "sqlparser.h"
#include "statement.h"
#include "statementcache.h"
#include "statementtext.h"

#include <libpq-fe.h>

#include <QScopeGuard>

namespace db {

namespace detail {
// runBlock's reading of a block's statement (database.cpp): 0 for a plain one, 1 for the
// block's own commit, 2 for any other transaction control.
int blockStatementKind(const QString &statement);
} // namespace detail

struct Batch::Statement
{
    std::shared_ptr<const detail::ParsedStatement> parsed;
    QString original;
    detail::Binder binds;
    std::source_location loc;
    detail::StatementCache::Use use;
    // Empty until an answer is read. sendAttempt() empties it again, so a repeat does not show
    // rows of the attempt before.
    detail::Result result;
};

namespace {

constexpr Oid kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184;

// NULL becomes an invalid QVariant. It is tested first because PQgetvalue gives an empty string
// for NULL too.
QVariant cell(const PGresult *r, int row, int column)
{
    if (PQgetisnull(r, row, column))
        return QVariant();
    return detail::decode(detail::kindOfType(PQftype(r, column)), PQgetvalue(r, row, column),
                          PQgetlength(r, row, column));
}

// Dates are read in the zone of the moment, as a statement run alone reads them.
void followZoneOf(const PGresult *r)
{
    // Looks at column types, so a result without rows counts too; the first match is enough for
    // the whole result.
    for (int c = 0; c < PQnfields(r); ++c)
        if (const Oid t = PQftype(r, c); t == kDate || t == kTimestamp || t == kTimestampTz) {
            detail::followLocalZone();
            return;
        }
}

} // namespace

/// What a batch sent keeps until its answers are read: the session's state it was sent in and
/// the commands of the round trip.
struct Batch::Pending
{
    // Commit is the caller's COMMIT from runAndCommit(), whose answer ends the unit. The COMMIT of
    // the batch's own transaction goes as Control.
    enum class Kind { Control, Prepare, Run, Commit };
    struct Sent
    {
        Kind kind;
        // Index into m_statements. Control commands and the COMMIT carry 0, which is valid because
        // an empty batch is not sent.
        std::size_t statement;
    };
    PGconn *c = nullptr;
    detail::StatementCache *cache = nullptr;
    PGTransactionStatusType status = PQTRANS_IDLE;
    // begin: the caller's delayed BEGIN goes out with this batch. own: the session was idle, so
    // the batch wraps itself in BEGIN and COMMIT. unguarded: there is no savepoint, so a failure
    // cannot be undone alone.
    bool begin = false, cached = false, own = false, unguarded = false;
    int attempt = 0;
    std::source_location loc;
    std::vector<Sent> sent;
    std::unique_ptr<detail::Pipeline> pipe;
};

Batch::Batch(Database &db) : m_db(db) {}

Batch::~Batch()
{
    // answers never asked for: read and, on a failure, undone as run() undoes them
    if (m_pending)
        try {
            run(m_pending->loc);
        } catch (...) {
        }
}

void Batch::addParsed(const QString &statement, const Binds &binds, std::source_location loc)
{
    auto s = std::make_unique<Statement>();
    s->parsed = detail::parsedStatement(statement);
    // Tested before the statement joins the list, so a refused text leaves the batch as it was.
    if (s->parsed->sent.unsendable() >= 0)
        throw UsageError(QStringLiteral("O comando contém o caractere %1, que o banco de dados "
                                        "não grava; nada foi gravado.")
                             .arg(detail::unsendableCharacterName(s->parsed->sent.unsendable())));
    s->original = statement;
    s->loc = loc;
    s->binds.addBinds(s->parsed->names, binds);
    m_statements.push_back(std::move(s));
}

// Returns the index the accessors take: after a block that put two statements into an empty batch,
// it returns 2.
int Batch::add(const QString &sql, const Binds &binds, std::source_location loc)
{
    addParsed(sql, binds, loc);
    return size() - 1;
}

void Batch::addBlock(const QString &sql, const Binds &binds, std::source_location loc)
{
    const QStringList statements = blockStatements(sql);
    // The whole block is tested before anything is added. Inside a save scope a commit is accepted
    // and left out below, so A; COMMIT; B adds A and B; outside one the block is refused.
    for (const QString &statement : statements)
        if (detail::blockStatementKind(statement) == 2 ||
            (detail::blockStatementKind(statement) == 1 && m_db.saveScopeDepth() == 0))
            throw UsageError(
                QStringLiteral("O bloco de comandos controla a transação (%1), o que um lote de "
                               "comandos não permite; nenhum comando do bloco foi executado.")
                    .arg(leadingWords(statement, 3).join(QLatin1Char(' '))));
    const std::size_t before = m_statements.size();
    try {
        for (const QString &statement : statements)
            if (detail::blockStatementKind(statement) == 0) // the commit is the unit owner's
                addParsed(statement, binds, loc);
    } catch (...) {
        // A later statement can still fail to parse or bind, so the earlier ones are taken out
        // again: the block goes in whole or not at all.
        m_statements.resize(before);
        throw;
    }
}

void Batch::send(std::source_location loc)
{
    if (m_statements.empty() || m_pending)
        return;
    auto p = std::make_unique<Pending>();
    p->loc = loc;
    // a transaction begun with its next statement: BEGIN goes out first in this round trip
    p->begin = m_db.m_beginPending && m_db.isConnected();
    // Cleared before connection() is called, and left set when there is no connection yet.
    m_db.m_beginPending = m_db.m_beginPending && !p->begin;
    p->c = m_db.connection(loc);
    if (!p->begin)
        m_db.checkSaveScopeTransaction(loc);
    p->cache = &detail::StatementCache::of(p->c);
    p->cache->follow(p->c);
    // With BEGIN still unsent, libpq reports an idle session. Using that would make the batch open
    // and commit a transaction of its own instead of joining the caller's.
    p->status = p->begin ? PQTRANS_INTRANS : PQtransactionStatus(p->c);
    if (p->status == PQTRANS_IDLE) {
        // Done on an idle session, since an error inside a transaction would abort the caller's
        // work.
        const QByteArray freed = p->cache->takeDeallocations();
        if (!freed.isEmpty())
            detail::Result r(PQexec(p->c, freed.constData()));
    }
    p->cached = p->status == PQTRANS_IDLE || p->status == PQTRANS_INTRANS;
    p->own = p->status == PQTRANS_IDLE;
    sendAttempt(*p);
    m_pending = std::move(p);
}

void Batch::sendAttempt(Pending &p)
{
    detail::StatementCache &cache = *p.cache;
    bool typed = true;
    for (std::size_t k = 0; k < m_statements.size(); ++k) {
        Statement &s = *m_statements[k];
        s.result.reset();
        s.use = p.cached ? cache.use(s.parsed->sent, s.binds.types(), s.binds.count())
                         : detail::StatementCache::Use();
        // the same text earlier in the batch prepares it for this one
        if (s.use.prepare)
            for (std::size_t j = 0; j < k; ++j)
                if (m_statements[j]->use.prepare && m_statements[j]->use.key == s.use.key) {
                    // Three equal inserts new to the cache go as one Prepare and three Runs.
                    s.use.name = m_statements[j]->use.name;
                    s.use.prepare = false;
                    break;
                }
        // An untyped bind counts as settled when its statement is already prepared. Otherwise the
        // server may refuse it, and the repeat needs a savepoint to return to.
        typed = typed && (!s.binds.hasUntyped() || (!s.use.name.isEmpty() && !s.use.prepare));
    }
    p.unguarded = p.status == PQTRANS_INTRANS && m_db.statementsUnguarded() && typed;

    p.sent.clear();
    p.pipe.reset(); // a pipeline left before another is entered
    p.pipe = std::make_unique<detail::Pipeline>(p.c);
    detail::Pipeline &pipe = *p.pipe;
    if (!pipe.isOpen())
        return; // told when the answers are read
    // readAttempt() finds a command by the position of its answer, so one the pipeline did not
    // accept must not be recorded.
    auto queued = [&](bool ok, Pending::Kind kind, std::size_t statement) {
        if (ok)
            p.sent.push_back({kind, statement});
    };
    using Kind = Pending::Kind;
    // The undo of an own transaction is a full ROLLBACK, so a repeat needs a new BEGIN. The
    // caller's BEGIN goes once, because returning to the savepoint leaves that transaction open.
    if (p.own || (p.begin && p.attempt == 0))
        queued(pipe.send("BEGIN"), Kind::Control, 0);
    if (!p.own && !p.unguarded)
        queued(pipe.send("SAVEPOINT norva_batch"), Kind::Control, 0);
    for (std::size_t k = 0; k < m_statements.size(); ++k) {
        const Statement &s = *m_statements[k];
        const QByteArray &q = s.parsed->sent.utf8();
        if (s.use.prepare)
            queued(pipe.sendPrepare(s.use.name.constData(), q, s.binds.count(), s.binds.types()),
                   Kind::Prepare, k);
        if (s.use.name.isEmpty())
            queued(pipe.send(q, s.binds), Kind::Run, k);
        else
            queued(pipe.sendPrepared(s.use.name.constData(), s.binds), Kind::Run, k);
    }
    if (p.own)
        queued(pipe.send("COMMIT"), Kind::Control, 0);
    else if (!p.unguarded)
        queued(pipe.send("RELEASE SAVEPOINT norva_batch"), Kind::Control, 0);
    // Goes last: after an error the server skips the commands up to the sync, so a failed
    // statement keeps this COMMIT from being carried out.
    if (m_commit && !p.own)
        queued(pipe.send("COMMIT"), Kind::Commit, 0);
    pipe.sendSync();
}

bool Batch::readAttempt(Pending &p)
{
    PGconn *c = p.c;
    detail::Pipeline &pipe = *p.pipe;
    if (!pipe.isOpen())
        detail::raise(c, nullptr, m_statements.front()->original, p.loc);
    const PGresult *bad = nullptr;
    std::size_t badStatement = 0;
    bool commitFailed = false, committed = false;
    std::vector<detail::Result> failures; // kept alive while bad points into one
    pipe.readSync([&](std::size_t index, detail::Result r) {
        if (index >= p.sent.size())
            return;
        const Pending::Sent &what = p.sent[index];
        if (detail::failed(r.get())) {
            // The first real error is the cause; aborted answers after it just mean that the
            // server skipped those commands.
            if (!bad && PQresultStatus(r.get()) != PGRES_PIPELINE_ABORTED) {
                bad = r.get();
                badStatement = what.statement;
                commitFailed = what.kind == Pending::Kind::Commit;
                failures.push_back(std::move(r));
            }
            return;
        }
        committed = committed || what.kind == Pending::Kind::Commit;
        Statement &s = *m_statements[what.statement];
        // Noted once the server has confirmed it, so a refused Prepare does not count as kept.
        if (what.kind == Pending::Kind::Prepare)
            p.cache->prepared(s.use);
        else if (what.kind == Pending::Kind::Run)
            s.result = std::move(r);
    });
    pipe.leave();

    const char *undo =
        p.own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT norva_batch; RELEASE SAVEPOINT norva_batch";
    if (pipe.isBroken() || PQstatus(c) == CONNECTION_BAD) {
        if (PQstatus(c) != CONNECTION_BAD && !p.unguarded &&
            PQtransactionStatus(c) == PQTRANS_INERROR)
            detail::Result r(PQexec(c, undo));
        pipe.raiseBroken(m_statements.front()->original, p.loc);
    }
    if (committed || commitFailed) {
        // the transaction ended with the batch, whatever its COMMIT's answer
        m_ended = true;
        // COMMIT can fail by itself, for instance on a deferred constraint. The server has then
        // rolled back already and no savepoint is left, so the flag is cleared before the error is
        // raised.
        m_db.m_transactionOpen = false;
        if (commitFailed)
            detail::raise(c, bad, QStringLiteral("COMMIT"), p.loc);
    }
    if (!bad) {
        if (!m_ended)
            m_db.checkSaveScopeTransaction(p.loc); // a statement may have ended the unit
        for (const auto &s : m_statements)
            if (s->result)
                followZoneOf(s->result.get());
        return true;
    }
    Statement &failing = *m_statements[badStatement];
    if (!p.unguarded) {
        // Comes before any repeat, because the server refuses further statements in a failed
        // transaction.
        detail::Result r(PQexec(c, undo));
        const bool stale = detail::letGoStale(*p.cache, failing.use, bad);
        const bool untyped = QByteArray(PQresultErrorField(bad, PG_DIAG_SQLSTATE)) == "42P18" &&
                             failing.binds.hasUntyped();
        // The new binds stay with the statement, so later runs send these parameters as text too.
        if (untyped)
            failing.binds = failing.binds.untypedAsText();
        // Leaves room for two repeats per statement, one for each cause, and bounds the loop: with
        // one statement, attempts 0 and 1 may be repeated, so it is sent three times at most.
        if ((stale || untyped) && p.attempt < 2 * int(m_statements.size()))
            return false;
        if (PQstatus(c) != CONNECTION_BAD)
            m_db.checkSaveScopeTransaction(failing.loc);
    } else {
        m_db.failUnit(detail::errorText(bad)); // nothing to run it again in
    }
    detail::raise(c, bad, failing.original, failing.loc);
}

// After send() this just collects the answers. The statements stay in the batch, so another run()
// executes them again and replaces their results.
void Batch::run(std::source_location loc)
{
    // An empty batch sends nothing, so runAndCommit() on one sends no COMMIT and the transaction
    // stays open.
    if (m_statements.empty())
        return;
    send(loc);
    // the pending state goes whatever the answers are: a failure is thrown once
    const std::unique_ptr<Pending> p = std::move(m_pending);
    // a stale kept statement, or a text the server could not type, runs the batch once more
    while (!readAttempt(*p)) {
        ++p->attempt;
        sendAttempt(*p);
    }
}

void Batch::runAndCommit(std::source_location loc)
{
    if (!m_db.inTransaction())
        throw UsageError(QStringLiteral("Não há transação aberta para o lote encerrar"));
    // statements already sent went without the COMMIT
    if (isPending())
        throw UsageError(QStringLiteral("Lote já enviado não pode encerrar a transação"));
    // the COMMIT goes with this run only: the batch run again later leaves the unit open
    m_commit = true;
    m_ended = false;
    // Clears the flag on an exception too.
    const auto soEstaVez = qScopeGuard([this] { m_commit = false; });
    run(loc);
}

const Batch::Statement &Batch::done(int statement) const
{
    if (statement < 0 || statement >= size() || !m_statements[size_t(statement)]->result)
        throw UsageError(QStringLiteral("Comando %1 do lote sem resultado").arg(statement));
    return *m_statements[size_t(statement)];
}

QVariant Batch::value(int statement) const
{
    const Statement &s = done(statement);
    const PGresult *r = s.result.get();
    // Strict: no row, a second row or a command that returns no rows throws. optionalRow() accepts
    // an empty result.
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1 || PQnfields(r) != 1)
        throw UsageError(QStringLiteral("Esperada uma linha com uma coluna: %1").arg(s.original));
    return cell(r, 0, 0);
}

namespace {

QVariantMap rowOf(const PGresult *r, int row)
{
    QVariantMap values;
    for (int col = 0; col < PQnfields(r); ++col) {
        const QString name = QString::fromUtf8(PQfname(r, col));
        // The first of two equally named columns wins: for a.id, b.id the map holds the value of
        // a.id.
        if (!values.contains(name))
            values.insert(name, cell(r, row, col));
    }
    return values;
}

} // namespace

std::optional<QVariantMap> Batch::optionalRow(int statement) const
{
    const Statement &s = done(statement);
    const PGresult *r = s.result.get();
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) > 1)
        throw UsageError(QStringLiteral("Esperada no máximo uma linha: %1").arg(s.original));
    if (PQntuples(r) == 0)
        return std::nullopt;
    return rowOf(r, 0);
}

std::vector<QVariantMap> Batch::rows(int statement) const
{
    const Statement &s = done(statement);
    const PGresult *r = s.result.get();
    std::vector<QVariantMap> all;
    // A command that returns no rows gives an empty list, just like a query that found none.
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return all;
    all.reserve(size_t(PQntuples(r)));
    for (int row = 0; row < PQntuples(r); ++row)
        all.push_back(rowOf(r, row));
    return all;
}

// Names come in column order with duplicates kept, and also when the query found no rows.
QStringList Batch::columnNames(int statement) const
{
    const PGresult *r = done(statement).result.get();
    QStringList names;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return names;
    names.reserve(PQnfields(r));
    for (int col = 0; col < PQnfields(r); ++col)
        names << QString::fromUtf8(PQfname(r, col));
    return names;
}

int Batch::rowCount(int statement) const
{
    const PGresult *r = done(statement).result.get();
    return PQresultStatus(r) == PGRES_TUPLES_OK ? PQntuples(r) : 0;
}

// Row and column count from 0.
QVariant Batch::value(int statement, int row, int column) const
{
    const Statement &s = done(statement);
    const PGresult *r = s.result.get();
    if (PQresultStatus(r) != PGRES_TUPLES_OK || row < 0 || row >= PQntuples(r) || column < 0 ||
        column >= PQnfields(r))
        throw UsageError(QStringLiteral("Linha %1, coluna %2 fora do resultado: %3")
                             .arg(row)
                             .arg(column)
                             .arg(s.original));
    return cell(r, row, column);
}

// Reads the first column and ignores the others; NULLs stay in the list as invalid values, so
// positions match the rows.
QVariantList Batch::column(int statement) const
{
    const Statement &s = done(statement);
    const PGresult *r = s.result.get();
    QVariantList values;
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQnfields(r) < 1)
        return values;
    values.reserve(PQntuples(r));
    for (int row = 0; row < PQntuples(r); ++row)
        values << cell(r, row, 0);
    return values;
}

int Batch::rowsAffected(int statement) const
{
    const Statement &s = done(statement);
    const PGresult *r = s.result.get();
    // An UPDATE with RETURNING that hit rows throws here; one that hit none passes and gives 0.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        throw UsageError(QStringLiteral("O comando retornou linhas: %1").arg(s.original));
    // PQcmdTuples gives an empty text for commands without a count, which toInt() turns into 0.
    // The cast is needed because it takes a non-const pointer.
    return QByteArray(PQcmdTuples(const_cast<PGresult *>(r))).toInt();
}

} // namespace db
