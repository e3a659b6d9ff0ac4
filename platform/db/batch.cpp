#include "batch.h"

#include "error.h"
#include "localzone.h"
#include "pipeline.h"
#include "sqlparser.h"
#include "statement.h"
#include "statementcache.h"
#include "statementtext.h"

#include <libpq-fe.h>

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
    detail::Result result;
};

namespace {

constexpr Oid kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184;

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
    for (int c = 0; c < PQnfields(r); ++c)
        if (const Oid t = PQftype(r, c); t == kDate || t == kTimestamp || t == kTimestampTz) {
            detail::followLocalZone();
            return;
        }
}

} // namespace

Batch::Batch(Database &db) : m_db(db) {}

Batch::~Batch() = default;

void Batch::addParsed(const QString &statement, const Binds &binds, std::source_location loc)
{
    auto s = std::make_unique<Statement>();
    s->parsed = detail::parsedStatement(statement);
    if (s->parsed->sent.unsendable() >= 0)
        throw UsageError(QStringLiteral("O comando contém o caractere %1, que o banco de dados "
                                        "não grava; nada foi gravado.")
                             .arg(detail::unsendableCharacterName(s->parsed->sent.unsendable())));
    s->original = statement;
    s->loc = loc;
    s->binds.reserve(size_t(s->parsed->names.size()));
    for (const QString &n : s->parsed->names) {
        auto i = binds.begin();
        while (i != binds.end() && i.key().compare(n, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == binds.end())
            throw UsageError(QStringLiteral("Parâmetro '%1' sem valor").arg(n));
        s->binds.add(i.value(), DataType::Unknown);
    }
    m_statements.push_back(std::move(s));
}

int Batch::add(const QString &sql, const Binds &binds, std::source_location loc)
{
    addParsed(sql, binds, loc);
    return size() - 1;
}

void Batch::addBlock(const QString &sql, const Binds &binds, std::source_location loc)
{
    const QStringList statements = blockStatements(sql);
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
        m_statements.resize(before);
        throw;
    }
}

void Batch::run(std::source_location loc)
{
    if (m_statements.empty())
        return;
    // a transaction begun with its next statement: BEGIN goes out first in this round trip
    const bool begin = m_db.m_beginPending && m_db.isConnected();
    m_db.m_beginPending = m_db.m_beginPending && !begin;
    PGconn *c = m_db.connection(loc);
    if (!begin)
        m_db.checkSaveScopeTransaction(loc);
    detail::StatementCache &cache = detail::StatementCache::of(c);
    cache.follow(c);
    const PGTransactionStatusType status = begin ? PQTRANS_INTRANS : PQtransactionStatus(c);
    if (status == PQTRANS_IDLE) {
        const QByteArray freed = cache.takeDeallocations();
        if (!freed.isEmpty())
            detail::Result r(PQexec(c, freed.constData()));
    }
    const bool cached = status == PQTRANS_IDLE || status == PQTRANS_INTRANS;
    const bool own = status == PQTRANS_IDLE;
    // a stale kept statement, or a text the server could not type, runs the batch once more
    for (int attempt = 0;; ++attempt) {
        bool typed = true;
        for (std::size_t k = 0; k < m_statements.size(); ++k) {
            Statement &s = *m_statements[k];
            s.result.reset();
            s.use = cached ? cache.use(s.parsed->sent, s.binds.types(), s.binds.count())
                           : detail::StatementCache::Use();
            // the same text earlier in the batch prepares it for this one
            if (s.use.prepare)
                for (std::size_t j = 0; j < k; ++j)
                    if (m_statements[j]->use.prepare && m_statements[j]->use.key == s.use.key) {
                        s.use.name = m_statements[j]->use.name;
                        s.use.prepare = false;
                        break;
                    }
            typed = typed && (!s.binds.hasUntyped() || (!s.use.name.isEmpty() && !s.use.prepare));
        }
        const bool unguarded = status == PQTRANS_INTRANS && m_db.statementsUnguarded() && typed;

        enum class Kind { Control, Prepare, Run };
        struct Sent
        {
            Kind kind;
            std::size_t statement;
        };
        std::vector<Sent> sent;
        std::vector<detail::Result> controls;
        detail::Pipeline pipe(c);
        if (!pipe.isOpen())
            detail::raise(c, nullptr, m_statements.front()->original, loc);
        auto queued = [&](bool ok, Kind kind, std::size_t statement) {
            if (ok)
                sent.push_back({kind, statement});
        };
        if (own || (begin && attempt == 0))
            queued(pipe.send("BEGIN"), Kind::Control, 0);
        if (!own && !unguarded)
            queued(pipe.send("SAVEPOINT norva_batch"), Kind::Control, 0);
        for (std::size_t k = 0; k < m_statements.size(); ++k) {
            const Statement &s = *m_statements[k];
            const QByteArray &q = s.parsed->sent.utf8();
            if (s.use.prepare)
                queued(
                    pipe.sendPrepare(s.use.name.constData(), q, s.binds.count(), s.binds.types()),
                    Kind::Prepare, k);
            if (s.use.name.isEmpty())
                queued(pipe.send(q, s.binds), Kind::Run, k);
            else
                queued(pipe.sendPrepared(s.use.name.constData(), s.binds), Kind::Run, k);
        }
        if (own)
            queued(pipe.send("COMMIT"), Kind::Control, 0);
        else if (!unguarded)
            queued(pipe.send("RELEASE SAVEPOINT norva_batch"), Kind::Control, 0);

        const PGresult *bad = nullptr;
        std::size_t badStatement = 0;
        std::vector<detail::Result> failures; // kept alive while bad points into one
        pipe.sync([&](std::size_t index, detail::Result r) {
            if (index >= sent.size())
                return;
            const Sent &what = sent[index];
            if (detail::failed(r.get())) {
                if (!bad && PQresultStatus(r.get()) != PGRES_PIPELINE_ABORTED) {
                    bad = r.get();
                    badStatement = what.statement;
                    failures.push_back(std::move(r));
                }
                return;
            }
            Statement &s = *m_statements[what.statement];
            if (what.kind == Kind::Prepare)
                cache.prepared(s.use);
            else if (what.kind == Kind::Run)
                s.result = std::move(r);
        });
        pipe.leave();

        const char *undo =
            own ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT norva_batch; RELEASE SAVEPOINT norva_batch";
        if (pipe.isBroken() || PQstatus(c) == CONNECTION_BAD) {
            if (PQstatus(c) != CONNECTION_BAD && !unguarded &&
                PQtransactionStatus(c) == PQTRANS_INERROR)
                detail::Result r(PQexec(c, undo));
            pipe.raiseBroken(m_statements.front()->original, loc);
        }
        if (!bad) {
            m_db.checkSaveScopeTransaction(loc); // a statement may have ended the unit
            for (const auto &s : m_statements)
                if (s->result)
                    followZoneOf(s->result.get());
            return;
        }
        Statement &failing = *m_statements[badStatement];
        if (!unguarded) {
            detail::Result r(PQexec(c, undo));
            const bool stale = detail::letGoStale(cache, failing.use, bad);
            const bool untyped = QByteArray(PQresultErrorField(bad, PG_DIAG_SQLSTATE)) == "42P18" &&
                                 failing.binds.hasUntyped();
            if (untyped)
                failing.binds = failing.binds.untypedAsText();
            if ((stale || untyped) && attempt < 2 * int(m_statements.size()))
                continue;
            if (PQstatus(c) != CONNECTION_BAD)
                m_db.checkSaveScopeTransaction(failing.loc);
        } else {
            m_db.failUnit(detail::errorText(bad)); // nothing to run it again in
        }
        detail::raise(c, bad, failing.original, failing.loc);
    }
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
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return all;
    all.reserve(size_t(PQntuples(r)));
    for (int row = 0; row < PQntuples(r); ++row)
        all.push_back(rowOf(r, row));
    return all;
}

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

std::vector<QVariantList> Batch::rowValues(int statement) const
{
    const PGresult *r = done(statement).result.get();
    std::vector<QVariantList> all;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return all;
    all.reserve(size_t(PQntuples(r)));
    for (int row = 0; row < PQntuples(r); ++row) {
        QVariantList values;
        values.reserve(PQnfields(r));
        for (int col = 0; col < PQnfields(r); ++col)
            values << cell(r, row, col);
        all.push_back(std::move(values));
    }
    return all;
}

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
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        throw UsageError(QStringLiteral("O comando retornou linhas: %1").arg(s.original));
    return QByteArray(PQcmdTuples(const_cast<PGresult *>(r))).toInt();
}

} // namespace db
