/*
 * Keeps one PostgreSQL session per Database, tracks its transaction and runs SQL text over it,
 * handing back plain values, rows or counts. Commands reach the session through connection(),
 * which sends a postponed BEGIN first and remakes a lost session only when nothing open would be
 * lost with it. The thin helpers share one path: parse and keep the text, bind by name, execute,
 * then check the result's shape. Blocks are split and classified first, so that inside a save
 * scope the COMMIT stays with the unit's owner. m_conn, m_owned, m_scopeDepth, m_transactionOpen
 * and m_beginPending are read together by nearly every step and must change together.
 */
#include "database.h"

#include "error.h"
#include "query.h"
#include "sqlparser.h"
#include "statement.h"
#include "statementcache.h"
#include "statementtext.h"
#include "textcache.h"

#include <libpq-fe.h>

#include <algorithm>

namespace db {

namespace {

// A function-local static exists from its first use, so a Database built during static
// initialisation can register too. The order is that of construction.
std::vector<Database *> &registry()
{
    static std::vector<Database *> all;
    return all;
}

// The order matters: blockStatementKind hands these out as the plain numbers 0, 1 and 2.
enum class BlockStatement { Plain, Commit, TransactionControl };

// What a statement of a block does to the transaction, by its first words.
BlockStatement classify(const QString &statement)
{
    // Six words are enough: the longest accepted form, COMMIT TRANSACTION AND NO CHAIN, has five,
    // and a sixth word shows that something follows it.
    const QStringList w = leadingWords(statement, 6);
    if (w.isEmpty())
        return BlockStatement::Plain;
    const QString &first = w.first();
    if (first == QLatin1String("COMMIT") || first == QLatin1String("END")) {
        // COMMIT WORK AND NO CHAIN leaves AND, NO, CHAIN once WORK is dropped, and is a Commit;
        // COMMIT PREPARED leaves PREPARED, matches no accepted ending and is TransactionControl.
        QStringList rest = w.mid(1);
        if (!rest.isEmpty() &&
            (rest.first() == QLatin1String("WORK") || rest.first() == QLatin1String("TRANSACTION")))
            rest.removeFirst();
        if (rest.isEmpty() || rest == QStringList{QStringLiteral("AND"), QStringLiteral("CHAIN")} ||
            rest ==
                QStringList{QStringLiteral("AND"), QStringLiteral("NO"), QStringLiteral("CHAIN")})
            return BlockStatement::Commit;
        return BlockStatement::TransactionControl; // COMMIT PREPARED and the like
    }
    static const char *const control[] = {"ROLLBACK", "ABORT", "SAVEPOINT",
                                          "RELEASE",  "BEGIN", "START"};
    for (const char *k : control)
        if (first == QLatin1String(k))
            return BlockStatement::TransactionControl;
    // Only the second word separates SET TRANSACTION from an ordinary SET, and PREPARE TRANSACTION
    // from preparing a statement; value() gives an empty string when there is no second word.
    const QString second = w.value(1);
    if ((first == QLatin1String("SET") || first == QLatin1String("PREPARE")) &&
        second == QLatin1String("TRANSACTION"))
        return BlockStatement::TransactionControl;
    if (first == QLatin1String("SET") && second == QLatin1String("SESSION") &&
        w.value(2) == QLatin1String("CHARACTERISTICS"))
        return BlockStatement::TransactionControl;
    return BlockStatement::Plain;
}

const QString &lostConnectionText()
{
    static const QString text = QStringLiteral("A conexão com o banco de dados foi perdida.");
    return text;
}

} // namespace

namespace detail {
// The batch reads a block as runBlock does.
int blockStatementKind(const QString &statement)
{
    // Returned as int because the enum is private to this file; reordering its enumerators changes
    // what the batch receives.
    return int(classify(statement));
}
} // namespace detail

Database::Database(QObject *parent) : QObject(parent)
{
    registry().push_back(this);
}

Database::~Database()
{
    // Closes while still registered and whole, since the datasets being closed call back into
    // unregisterDataSet.
    close();
    auto &all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Database *Database::byName(const QString &name)
{
    // Of two databases whose names differ only in letter case, the one constructed first is found.
    for (Database *d : registry())
        if (d->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void Database::setParams(const QStringList &params)
{
    // The test is for a handle, not for a working session: after a lost connection the parameters
    // stay locked until close() or detachHandle().
    if (m_conn)
        throw UsageError(QStringLiteral(
            "Os parâmetros do banco de dados só podem ser trocados com ele inativo"));
    m_params = params;
}

QString Database::param(const QString &name) const
{
    for (const QString &line : m_params) {
        // Only the first '=' splits the line, so "KEY=a=b" gives "a=b". Spaces around the key are
        // ignored, those of the value are kept. The first matching line wins; no match gives a
        // null string.
        int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

bool Database::lost() const
{
    // PQstatus reads what libpq already knows and asks the server nothing, so a dropped session
    // shows as lost only after some call on it has failed. With no handle at all the answer is
    // false: not connected, but not lost either.
    return m_conn && PQstatus(m_conn) == CONNECTION_BAD;
}

bool Database::isConnected() const
{
    return m_conn && !lost();
}

// The gate before a command: callers take the handle from here rather than from m_conn, or a
// postponed BEGIN would be skipped and their statement would run outside its transaction.
PGconn *Database::connection(std::source_location loc)
{
    if (!m_conn)
        throw ConnectionError(
            QStringLiteral("O banco de dados '%1' não está conectado").arg(m_name),
            QStringLiteral("08003"), QString(), loc);
    if (!lost()) {
        if (m_beginPending)
            sendPendingBegin(loc);
        return m_conn;
    }
    // An open transaction or unit is gone with the session: its owner must hear of it, so no
    // new session is made under it. The host restores its own connection.
    if (!m_owned || m_scopeDepth > 0 || m_transactionOpen)
        throw ConnectionError(lostConnectionText(), QStringLiteral("08006"), QString(), loc);
    // PQreset reconnects with the same parameters inside the same PGconn, so pointers to the
    // handle remain valid, but session settings are gone; hence afterConnect runs again below. By
    // then the status is good, so commands it sends through connection() do not come back to this
    // reset.
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw ConnectionError(lostConnectionText(), QStringLiteral("08006"), QString(), loc);
    m_memoColumns.clear();
    if (afterConnect)
        afterConnect(*this);
    return m_conn;
}

void Database::forgetLostConnection()
{
    // With both flags down, the next connection() may remake an owned session, provided no save
    // scope is open.
    m_transactionOpen = false;
    m_beginPending = false;
}

void Database::sendPendingBegin(std::source_location loc)
{
    // Lowered before sending, so a BEGIN that is refused is not sent again ahead of the next
    // statement.
    m_beginPending = false;
    detail::Result r(PQexec(m_conn, "BEGIN"));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        detail::raise(m_conn, r.get(), QStringLiteral("BEGIN"), loc);
}

void Database::checkSaveScopeTransaction(std::source_location loc)
{
    // While BEGIN is postponed the server still reports an idle session, which the checks below
    // would take for a transaction that had ended.
    if (m_scopeDepth == 0 || !m_conn || m_beginPending)
        return;
    const auto status = PQtransactionStatus(m_conn);
    if (status == PQTRANS_INERROR) {
        // a statement failed with no savepoint to undo it (AllOrNothing): the unit is lost
        static const QString text = QStringLiteral("Um comando desta gravação falhou; nada "
                                                   "mais será gravado.");
        failUnit(text);
        throw Error(text, QStringLiteral("25P02"), QString(), loc, true);
    }
    // ACTIVE means a command is still in progress, so nothing can be said against the transaction
    // yet.
    if (status == PQTRANS_INTRANS || status == PQTRANS_ACTIVE)
        return;
    // A broken connection reports an unknown transaction status and would otherwise be described
    // as a transaction ended by the server.
    if (lost())
        throw ConnectionError(lostConnectionText(), QStringLiteral("08006"), QString(), loc);
    static const QString text = QStringLiteral("A transação da gravação foi encerrada por um "
                                               "comando do servidor; nada mais será gravado.");
    m_scopeFailed = true;
    m_scopeFailure = text;
    throw Error(text, QStringLiteral("25000"), QString(), loc);
}

void Database::failUnit(const QString &why)
{
    // The first failure is the one kept; later ones are usually its consequences and would hide
    // the cause. Outside a unit there is nothing to mark.
    if (m_scopeDepth == 0 || m_scopeFailed)
        return;
    m_scopeFailed = true;
    m_scopeFailure = why;
}

void Database::runUnitHooks(bool committed)
{
    if (committed && m_commitWatcher)
        m_commitWatcher();
    // The hooks are moved out before any is called, so one that registers another hook adds to the
    // emptied member and does not disturb this loop.
    std::vector<UnitHook> hooks;
    hooks.swap(m_unitHooks);
    // Hooks registered as A, B run A, B after a commit and B, A after a rollback, undoing the
    // latest work first.
    if (!committed)
        std::reverse(hooks.begin(), hooks.end());
    for (UnitHook &h : hooks) {
        try {
            if (committed && h.committed)
                h.committed();
            else if (!committed && h.rolledBack)
                h.rolledBack();
        } catch (...) {
            // the unit has ended either way; one hook's failure must not skip the others
        }
    }
}

void Database::connectWith(const QString &server, const QString &user, const QString &password,
                           std::source_location loc)
{
    // An owned session that was lost is cleared away so that connecting again works; a live one,
    // or a lost handle of the host, is refused just below.
    if (lost() && m_owned)
        close();
    if (m_conn)
        throw UsageError(QStringLiteral("O banco de dados '%1' já está conectado").arg(m_name));
    // These arrays must live until PQconnectdbParams returns, since the value list holds pointers
    // into them.
    const QByteArray s = server.toUtf8(), u = user.toUtf8(), p = password.toUtf8();
    std::vector<const char *> keys, values;
    // Empty values are left out rather than sent, which leaves libpq to its own defaults for them,
    // such as the environment or a password file.
    if (!s.isEmpty()) {
        keys.push_back("dbname");
        values.push_back(s.constData());
    }
    if (!u.isEmpty()) {
        keys.push_back("user");
        values.push_back(u.constData());
    }
    if (!p.isEmpty()) {
        keys.push_back("password");
        values.push_back(p.constData());
    }
    keys.push_back("application_name");
    values.push_back("norva");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 1 lets dbname carry a whole connection string, for instance "host=h dbname=d".
    // Entries later in the arrays win over that string, so user and password are added after it.
    PGconn *c = PQconnectdbParams(keys.data(), values.data(), 1);
    // libpq returns an object even for a failed attempt, and null only when out of memory. The
    // message has to be copied before PQfinish frees it.
    if (!c || PQstatus(c) != CONNECTION_OK) {
        // libpq's message names the server and user, never the password
        QString message = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed()
                            : QStringLiteral("Sem memória para a conexão");
        // The test for an empty password is needed: replacing an empty string would put the
        // asterisks between all the characters of the message.
        if (!password.isEmpty())
            message.replace(password, QStringLiteral("***"));
        if (c)
            PQfinish(c);
        throw ConnectionError(message, QStringLiteral("08001"), QString(), loc);
    }
    // Set before afterConnect runs, because the callback receives this Database and may send
    // commands through it. If it throws, the session is closed again instead of staying open half
    // prepared.
    m_conn = c;
    m_owned = true;
    m_memoColumns.clear();
    try {
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        close();
        throw;
    }
}

void Database::open(std::source_location loc)
{
    connectWith(param(QStringLiteral("SERVER NAME")), param(QStringLiteral("USER NAME")),
                param(QStringLiteral("PASSWORD")), loc);
}

bool Database::login(const QString &server, const QString &user, const QString &password,
                     QString *errorMessage)
{
    // Errors of these two types become false plus a message; any other exception, for example one
    // from afterConnect, still reaches the caller. On success errorMessage is left untouched.
    try {
        connectWith(server, user, password, std::source_location::current());
        return true;
    } catch (const Error &e) {
        if (errorMessage)
            *errorMessage = e.message();
    } catch (const UsageError &e) {
        if (errorMessage)
            *errorMessage = e.message();
    }
    return false;
}

void Database::close()
{
    // Datasets go first, while the handle they were opened on still exists.
    closeDataSets();
    // An attached handle belongs to the host and is only let go here, not finished.
    if (m_conn && m_owned)
        PQfinish(m_conn);
    detail::StatementCache::drop(m_conn);
    m_conn = nullptr;
    m_owned = false;
    m_scopeDepth = 0;
    m_scopeFailed = false;
    m_scopeFailure.clear();
    m_transactionOpen = false;
    m_beginPending = false;
    // Pending hooks are dropped without being called, neither as committed nor as rolled back.
    m_unitHooks.clear();
}

void Database::attachHandle(PGconn *handle)
{
    // A lost handle of the host can be replaced directly by a new one; an owned connection has to
    // be closed first.
    if (lost() && !m_owned)
        detachHandle();
    if (m_conn)
        throw UsageError(QStringLiteral("O banco de dados '%1' já está conectado").arg(m_name));
    m_conn = handle;
    // Not owned means that connection() will not reset it and close() will not finish it.
    // afterConnect is not called for it either.
    m_owned = false;
    m_memoColumns.clear();
}

PGconn *Database::detachHandle()
{
    PGconn *h = m_conn;
    // Refused before anything changes, so the owned connection stays usable. Without any handle
    // the call goes through and returns null.
    if (m_owned)
        throw UsageError(
            QStringLiteral("A conexão própria do banco de dados não pode ser desligada"));
    closeDataSets();
    detail::StatementCache::drop(m_conn);
    m_conn = nullptr;
    m_scopeDepth = 0;
    m_scopeFailed = false;
    m_scopeFailure.clear();
    m_transactionOpen = false;
    m_beginPending = false;
    m_unitHooks.clear();
    return h;
}

void Database::simpleCommand(const char *sql, std::source_location loc)
{
    // Going through connection() means a postponed BEGIN precedes this command. The test below
    // accepts only commands that return no rows.
    PGconn *c = connection(loc);
    detail::Result r(PQexec(c, sql));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        detail::raise(c, r.get(), QString::fromUtf8(sql), loc);
}

bool Database::inTransaction() const
{
    if (!m_conn)
        return false;
    // A postponed BEGIN counts as an open transaction, though the server has not heard of it, so
    // that a second start is refused.
    if (m_beginPending)
        return true;
    auto s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void Database::startTransaction(std::source_location loc)
{
    if (inTransaction())
        throw UsageError(QStringLiteral("Já existe uma transação ativa"));
    // The flag is raised only after BEGIN succeeds: connection() refuses to remake a lost session
    // while m_transactionOpen is true, so raising it first would block the reconnection this call
    // can make.
    simpleCommand("BEGIN", loc);
    m_transactionOpen = true;
}

// Saves a round trip when no statement follows: BEGIN waits for the next connection(), and a
// commit or rollback before that sends nothing.
void Database::startTransactionWithNextStatement(std::source_location loc)
{
    // A postponed BEGIN needs a live session now, since with m_transactionOpen raised a lost one
    // could no longer be remade.
    if (!isConnected()) { // made again, or refused, now
        startTransaction(loc);
        return;
    }
    if (inTransaction())
        throw UsageError(QStringLiteral("Já existe uma transação ativa"));
    m_beginPending = true;
    m_transactionOpen = true;
}

void Database::commit(std::source_location loc)
{
    if (m_beginPending) { // nothing was sent
        m_beginPending = false;
        m_transactionOpen = false;
        return;
    }
    if (lost()) {
        // the transaction went with the session: a failure, reported once to its owner
        forgetLostConnection();
        throw ConnectionError(lostConnectionText(), QStringLiteral("08006"),
                              QStringLiteral("COMMIT"), loc);
    }
    // Lowered before COMMIT is sent, so the flag is down even when the server refuses it, for
    // example over a deferred constraint.
    m_transactionOpen = false;
    // COMMIT of a failed transaction block "succeeds" by rolling back: report it as the failure
    if (m_conn && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        detail::Result r(PQexec(m_conn, "ROLLBACK"));
        throw Error(QStringLiteral("A transação tinha um erro e foi desfeita"),
                    QStringLiteral("25P02"), QStringLiteral("COMMIT"), loc, true);
    }
    simpleCommand("COMMIT", loc);
}

void Database::rollback(std::source_location loc)
{
    m_transactionOpen = false;
    // The server never saw this transaction, so a ROLLBACK would have nothing to end.
    if (m_beginPending) {
        m_beginPending = false;
        return;
    }
    // a lost session has rolled back already
    if (lost())
        return;
    simpleCommand("ROLLBACK", loc);
}

void Database::registerDataSet(Query *q)
{
    // Registering the same dataset twice keeps one entry.
    if (std::find(m_dataSets.begin(), m_dataSets.end(), q) == m_dataSets.end())
        m_dataSets.push_back(q);
}

void Database::unregisterDataSet(Query *q)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), q), m_dataSets.end());
}

QList<Query *> Database::dataSets() const
{
    return QList<Query *>(m_dataSets.begin(), m_dataSets.end());
}

void Database::closeDataSets()
{
    // closing unregisters, so work on a copy
    const std::vector<Query *> open = m_dataSets;
    for (Query *q : open)
        q->close();
    m_dataSets.clear();
}

namespace {

// A thin helper's text parsed and made ready to send once per text (the configuration's columns
// and a document's sums are read at every item post), apart from the update objects' texts.
std::shared_ptr<const detail::ParsedStatement> thinStatement(const QString &sql)
{
    static detail::KeptByText<detail::ParsedStatement> kept(64);
    return kept.get(sql, [](const QString &t) {
        detail::ParsedStatement p;
        // The parse fills the base part of the structure; sent is built from the resulting p.sql,
        // so the order of the two lines matters.
        static_cast<ParsedSql &>(p) = parsedSql(t, false);
        p.sent = detail::StatementText(p.sql);
        return p;
    });
}

detail::Result runWithBinds(Database &db, const QString &sql, const Binds &binds,
                            std::source_location loc)
{
    // This shared pointer must be held to the end of the call: parsed and sent are references into
    // the statement, which the cache alone might not keep alive.
    const std::shared_ptr<const detail::ParsedStatement> statement = thinStatement(sql);
    const ParsedSql &parsed = *statement;
    detail::Binder b;
    b.addBinds(parsed.names, binds);
    return detail::execute(db, statement->sent, b, sql, loc);
}

// The first row of r, its column names as the server gives them (the first of a repeated one).
QVariantMap firstRowOf(PGresult *r)
{
    // Needs at least one row, which both callers check. For columns id, name, id the map has two
    // entries, with id from the first column. NULL becomes an invalid QVariant, and the map sorts
    // by name, so the column order is lost.
    QVariantMap row;
    for (int c = 0; c < PQnfields(r); ++c) {
        const QString name = QString::fromUtf8(PQfname(r, c));
        if (row.contains(name))
            continue;
        row.insert(name, PQgetisnull(r, 0, c)
                             ? QVariant()
                             : detail::decode(detail::kindOfType(PQftype(r, c)),
                                              PQgetvalue(r, 0, c), PQgetlength(r, 0, c)));
    }
    return row;
}

} // namespace

QVariant Database::value(const QString &sql, const Binds &binds, std::source_location loc)
{
    // The shape is checked after the statement has run, here and in the helpers below: a
    // UsageError about the result does not undo what the statement wrote.
    detail::Result r = runWithBinds(*this, sql, binds, loc);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1 ||
        PQnfields(r.get()) != 1)
        throw UsageError(QStringLiteral("Esperada uma linha com uma coluna: %1").arg(sql));
    if (PQgetisnull(r.get(), 0, 0))
        return QVariant();
    return detail::decode(detail::kindOfType(PQftype(r.get(), 0)), PQgetvalue(r.get(), 0, 0),
                          PQgetlength(r.get(), 0, 0));
}

std::optional<QVariantMap> Database::optionalRow(const QString &sql, const Binds &binds,
                                                 std::source_location loc)
{
    detail::Result r = runWithBinds(*this, sql, binds, loc);
    // Two or more rows are an error here, whereas firstRow takes the first and ignores the rest.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) > 1)
        throw UsageError(QStringLiteral("Esperada no máximo uma linha: %1").arg(sql));
    if (PQntuples(r.get()) == 0)
        return std::nullopt;
    return firstRowOf(r.get());
}

std::optional<QVariantMap> Database::firstRow(const QString &sql, const Binds &binds,
                                              std::source_location loc)
{
    detail::Result r = runWithBinds(*this, sql, binds, loc);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw UsageError(QStringLiteral("O comando não retorna linhas: %1").arg(sql));
    if (PQntuples(r.get()) == 0)
        return std::nullopt;
    return firstRowOf(r.get());
}

int Database::exec(const QString &sql, const Binds &binds, std::source_location loc)
{
    detail::Result r = runWithBinds(*this, sql, binds, loc);
    // Only rows that really came back are refused: a query or a RETURNING that yields none passes.
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) > 0)
        throw UsageError(QStringLiteral("O comando retornou linhas: %1").arg(sql));
    // PQcmdTuples is an empty string for commands without a count, such as CREATE TABLE, and toInt
    // makes that 0.
    return QByteArray(PQcmdTuples(r.get())).toInt();
}

QVariant Database::firstValue(const QString &sql, const Binds &binds, std::source_location loc)
{
    detail::Result r = runWithBinds(*this, sql, binds, loc);
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQnfields(r.get()) < 1)
        throw UsageError(QStringLiteral("Esperada uma coluna: %1").arg(sql));
    // No row and a NULL in the first row give the same invalid QVariant; a caller that must tell
    // them apart needs optionalRow or firstRow. Where value() throws for zero rows or several,
    // this does not.
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return QVariant();
    return detail::decode(detail::kindOfType(PQftype(r.get(), 0)), PQgetvalue(r.get(), 0, 0),
                          PQgetlength(r.get(), 0, 0));
}

void Database::runBlock(const QString &sql, const Binds &binds, std::source_location loc)
{
    // The parameters live only for this call, so values read back from the block are not seen by
    // the caller; the overload taking Params is for that.
    Params params;
    for (auto i = binds.begin(); i != binds.end(); ++i)
        params.add(i.key(), DataType::Unknown, ParamDirection::Input, i.value());
    runBlock(sql, &params, loc);
}

void Database::runBlock(const QString &sql, Params *params, std::source_location loc)
{
    const QStringList statements = blockStatements(sql);
    // The whole block is classified before its first statement runs, so a forbidden one at the end
    // is refused with nothing executed.
    std::vector<BlockStatement> kinds;
    kinds.reserve(size_t(statements.size()));
    for (const QString &statement : statements) {
        kinds.push_back(classify(statement));
        if (m_scopeDepth > 0 && kinds.back() == BlockStatement::TransactionControl)
            throw UsageError(
                QStringLiteral(
                    "O bloco de comandos controla a transação (%1), o que uma gravação não "
                    "permite; nenhum comando do bloco foi executado.")
                    .arg(leadingWords(statement, 3).join(QLatin1Char(' '))));
    }
    for (qsizetype k = 0; k < statements.size(); ++k) {
        const QString &statement = statements[k];
        if (kinds[size_t(k)] == BlockStatement::Commit) {
            // the block's own COMMIT: the save scope's owner commits the unit
            if (m_scopeDepth == 0 && inTransaction())
                commit(loc);
            continue;
        }
        if (kinds[size_t(k)] == BlockStatement::TransactionControl) {
            // outside a unit, as written; not under a statement savepoint, which it would end
            const QByteArray text = statement.toUtf8();
            // PQexec reads up to the first zero byte and would run a truncated statement.
            if (text.contains('\0'))
                throw UsageError(QStringLiteral("O comando contém o caractere nulo (código 0)"));
            simpleCommand(text.constData(), loc);
            // A ROLLBACK written in the block ends a transaction opened by startTransaction, and
            // the flag has to follow the server.
            m_transactionOpen = m_transactionOpen && inTransaction();
            continue;
        }
        const std::shared_ptr<const detail::ParsedStatement> parsed =
            detail::parsedStatement(statement);
        detail::Binder b;
        if (!parsed->names.isEmpty()) {
            // Found only when this statement's turn comes, so the earlier ones of the block have
            // run by then.
            if (!params)
                throw UsageError(
                    QStringLiteral("Parâmetro '%1' sem valor").arg(parsed->names.first()));
            b.addParams(*params, parsed->names);
        }
        // The single statement, not the whole block, is passed as the text for errors.
        detail::Result r = detail::execute(*this, parsed->sent, b, statement, loc);
        // Done after each statement rather than at the end, because the following ones bind from
        // the same params.
        if (params)
            detail::readOutParams(r.get(), *params, parsed->names);
    }
}

QString Database::quoteName(const QString &name)
{
    QString n = name;
    // The name a"b becomes "a""b". A quoted name keeps its letter case, so the server no longer
    // folds it to lower case and it must match exactly.
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString Database::quoteLiteral(const QString &text)
{
    QString t = text;
    // The text d'água becomes 'd''água'. Backslashes pass unchanged, which PostgreSQL takes
    // literally while standard_conforming_strings is on, its default.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace db
