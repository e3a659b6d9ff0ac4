#include "statement.h"

#include "database.h"
#include "displayformat.h"
#include "error.h"
#include "localzone.h"
#include "params.h"
#include "pipeline.h"
#include "statementcache.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace db::detail {

namespace {

constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700;

// The shortest text that reads back as d, in plain digits ("100000000000000000000", never
// "1e+20"), as the suite writes numbers; written to buf (room for 400), its length returned.
int numberText(double d, char *buf)
{
    constexpr int room = 400; // the longest fixed form of a double is 309 digits and a sign
    // whole numbers (codes, keys) come out the same as integers, at a fraction of the cost
    if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
        auto res = std::to_chars(buf, buf + room, static_cast<long long>(d));
        return int(res.ptr - buf);
    }
    auto res = std::to_chars(buf, buf + room, d, std::chars_format::fixed);
    return int(res.ptr - buf);
}

QString unsendableText(int code)
{
    return QStringLiteral("O texto contém o caractere %1, que o banco de dados não grava; nada foi "
                          "gravado.")
        .arg(unsendableCharacterName(code));
}

// "yyyy-MM-dd HH:mm:ss.zzz" of a date in the years 1 to 9999, written by hand: QDateTime's
// formatter parses its pattern at every call
QByteArray dateTimeText(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(),
                                d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
    return QByteArray(buf, n);
}

DataType typeOfVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DataType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return DataType::Integer;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return DataType::DateTime;
    case QMetaType::QByteArray:
        return DataType::Blob;
    case QMetaType::Bool:
        return DataType::Boolean;
    default:
        return DataType::String;
    }
}

} // namespace

void Binder::clear()
{
    m_types.clear();
    m_lengths.clear();
    m_formats.clear();
    m_offsets.clear();
    m_bytes.clear();
    m_values.clear();
}

void Binder::reserve(std::size_t n)
{
    const auto size = qsizetype(n);
    m_types.reserve(size);
    m_lengths.reserve(size);
    m_formats.reserve(size);
    m_offsets.reserve(size);
}

const char *const *Binder::values() const
{
    m_values.resize(m_offsets.size());
    for (qsizetype i = 0; i < m_offsets.size(); ++i)
        m_values[i] = m_offsets[i] < 0 ? nullptr : m_bytes.constData() + m_offsets[i];
    return m_values.data();
}

void Binder::push(Oid type, int format, const char *data, qsizetype size)
{
    m_types.append(type);
    m_formats.append(format);
    m_lengths.append(int(size));
    m_offsets.append(m_bytes.size());
    m_bytes.append(data, size);
    m_bytes.append('\0');
}

void Binder::pushNull(Oid type, int format)
{
    m_types.append(type);
    m_formats.append(format);
    m_lengths.append(0);
    m_offsets.append(-1);
}

void Binder::addText(const QByteArray &text, Oid type)
{
    if (text.isNull())
        return pushNull(type, 0);
    push(type, 0, text.constData(), text.size());
}

void Binder::add(const QVariant &value, DataType type)
{
    if (type == DataType::Unknown)
        type = typeOfVariant(value);
    const bool null = value.isNull();
    switch (type) {
    case DataType::Float: {
        if (null)
            return pushNull(kNumeric, 0);
        bool ok = true;
        const double d = value.typeId() == QMetaType::Double
                             ? *static_cast<const double *>(value.constData())
                             : value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw UsageError(QStringLiteral("'%1' não é um número válido").arg(value.toString()));
        char buf[400];
        return push(kNumeric, 0, buf, numberText(d, buf));
    }
    case DataType::Integer: {
        if (null)
            return pushNull(kInt8, 0);
        bool ok = true;
        const qint64 i = value.toLongLong(&ok);
        if (!ok)
            throw UsageError(
                QStringLiteral("'%1' não é um número inteiro válido").arg(value.toString()));
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, i);
        return push(kInt8, 0, buf, res.ptr - buf);
    }
    case DataType::DateTime: {
        if (null)
            return pushNull(kTimestamp, 0);
        QDateTime dt =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!dt.isValid())
            throw UsageError(QStringLiteral("'%1' não é uma data válida").arg(value.toString()));
        checkDateRange(dt); // the server would write "10000-..." or fail in English
        const QByteArray text = dateTimeText(dt);
        return push(kTimestamp, 0, text.constData(), text.size());
    }
    case DataType::Blob: {
        if (null)
            return pushNull(kBytea, 1);
        const QByteArray bytes = value.toByteArray();
        return push(kBytea, 1, bytes.constData(), bytes.size());
    }
    case DataType::Boolean:
        if (null)
            return pushNull(kBool, 0);
        return push(kBool, 0, value.toBool() ? "t" : "f", 1);
    case DataType::String:
    case DataType::Memo:
    case DataType::Unknown: {
        // Unknown type: the server infers it from the context, as Oracle converts texts.
        if (null)
            return pushNull(0, 0);
        const QString s = value.toString();
        if (s.isEmpty())
            return pushNull(0, 0);
        // ASCII straight into the buffer; other texts through the UTF-8 encoder
        const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
        const qsizetype n = s.size();
        bool ascii = true, nul = false;
        for (qsizetype i = 0; i < n; ++i) {
            ascii = ascii && u[i] < 0x80;
            nul = nul || u[i] == 0;
        }
        if (nul || !ascii) {
            if (const int bad = unsendableCharacter(s); bad >= 0)
                throw UsageError(unsendableText(bad));
        }
        if (!ascii) {
            const QByteArray utf8 = s.toUtf8();
            return push(0, 0, utf8.constData(), utf8.size());
        }
        m_types.append(0);
        m_formats.append(0);
        m_lengths.append(int(n));
        m_offsets.append(m_bytes.size());
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + n + 1);
        char *out = m_bytes.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(u[i]);
        out[n] = '\0';
        return;
    }
    }
}

bool Binder::hasUntyped() const
{
    return std::find(m_types.begin(), m_types.end(), Oid(0)) != m_types.end();
}

Binder Binder::untypedAsText() const
{
    Binder copy = *this;
    for (Oid &t : copy.m_types)
        if (t == 0)
            t = kText;
    copy.m_values.clear(); // made again from the copy's own bytes
    return copy;
}

void Binder::addParams(const Params &params, const QStringList &names)
{
    reserve(size_t(m_types.size() + names.size()));
    for (const QString &n : names)
        addParam(params.byName(n));
}

void Binder::addBinds(const QStringList &names, const QVariantMap &binds)
{
    reserve(size_t(m_types.size() + names.size()));
    for (const QString &n : names) {
        // the name as written first: a statement of many values would compare each with all
        auto i = binds.find(n);
        if (i == binds.end())
            for (i = binds.begin();
                 i != binds.end() && i.key().compare(n, Qt::CaseInsensitive) != 0;)
                ++i;
        if (i == binds.end())
            throw UsageError(QStringLiteral("Parâmetro '%1' sem valor").arg(n));
        add(i.value(), DataType::Unknown);
    }
}

void Binder::addParams(const Params &params)
{
    reserve(size_t(m_types.size() + params.count()));
    for (const Param &p : params)
        addParam(p);
}

void Binder::addParam(const Param &p)
{
    if (p.direction() == ParamDirection::Output)
        add(QVariant(), p.dataType());
    else
        add(p.value(), p.dataType());
}

Oid bindTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Float:
        return kNumeric;
    case FieldKind::Integer:
        return kInt8;
    case FieldKind::DateTime:
        return kTimestamp;
    case FieldKind::Blob:
        return kBytea;
    case FieldKind::Boolean:
        return kBool;
    default:
        return 0;
    }
}

QString errorText(const PGresult *r)
{
    QString text = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    if (text.isEmpty())
        text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    if (const char *detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
        text += QLatin1Char('\n') + QString::fromUtf8(detail);
    if (const char *hint = PQresultErrorField(r, PG_DIAG_MESSAGE_HINT))
        text += QLatin1Char('\n') + QString::fromUtf8(hint);
    return text;
}

void raise(PGconn *conn, const PGresult *r, const QString &sql, std::source_location loc)
{
    QString message, state;
    if (r && PQresultStatus(r) == PGRES_FATAL_ERROR) {
        message = errorText(r);
        state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    } else {
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (message.isEmpty())
            message = QStringLiteral("Falha na comunicação com o banco de dados");
    }
    if (PQstatus(conn) == CONNECTION_BAD) {
        // libpq's English text would come again with every action; the host or the next use
        // makes the session again
        message = QStringLiteral("A conexão com o banco de dados foi perdida.");
        state = QStringLiteral("08006");
    }
    bool poisoned = PQtransactionStatus(conn) == PQTRANS_INERROR;
    throwError(message, state, sql, loc, poisoned);
}

bool failed(const PGresult *r)
{
    if (!r)
        return true;
    auto s = PQresultStatus(r);
    return s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE || s == PGRES_PIPELINE_ABORTED;
}

void readOutParams(const PGresult *r, Params &params, const QStringList &names)
{
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1)
        return;
    int column = 0;
    for (const QString &n : names) {
        Param &p = params.byName(n);
        if (p.direction() == ParamDirection::Input)
            continue;
        if (column >= PQnfields(r))
            break;
        p.setValue(PQgetisnull(r, 0, column)
                       ? QVariant()
                       : decode(kindOfType(PQftype(r, column)), PQgetvalue(r, 0, column),
                                PQgetlength(r, 0, column)));
        ++column;
    }
}

namespace {

Result runPlain(PGconn *c, const QByteArray &q, const Binder &b, bool describeOnly,
                const StatementCache::Use &use)
{
    if (describeOnly) {
        Result prep(PQprepare(c, "", q.constData(), b.count(), b.types()));
        if (failed(prep.get()))
            return prep;
        return Result(PQdescribePrepared(c, ""));
    }
    if (use.name.isEmpty())
        return Result(PQexecParams(c, q.constData(), b.count(), b.types(), b.values(), b.lengths(),
                                   b.formats(), 0));
    return Result(PQexecPrepared(c, use.name.constData(), b.count(), b.values(), b.lengths(),
                                 b.formats(), 0));
}

bool fromSource(const PGresult *r, const char *state, const char *file)
{
    const char *s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const char *f = PQresultErrorField(r, PG_DIAG_SOURCE_FILE);
    return s && f && std::strcmp(s, state) == 0 && std::strcmp(f, file) == 0;
}

} // namespace

bool letGoStale(StatementCache &cache, const StatementCache::Use &use, const PGresult *r)
{
    if (use.name.isEmpty() || use.prepare || !r)
        return false;
    if (fromSource(r, "26000", "prepare.c")) {
        cache.clear();
        return true;
    }
    if (fromSource(r, "0A000", "plancache.c")) {
        cache.forget(use.key);
        return true;
    }
    return false;
}

namespace {

Result executeOnce(Database &db, const StatementText &sql, const Binder &b,
                   const QString &originalSql, std::source_location loc, bool describeOnly,
                   bool &stale);

// A result with dates or date-times is read in the zone of the moment: the machine's zone is
// checked again (one stat) before any of them is converted. Results without any skip the check.
void followZoneOf(const PGresult *r)
{
    const int n = PQnfields(r);
    for (int c = 0; c < n; ++c) {
        const Oid type = PQftype(r, c);
        if (type == kDate || type == kTimestamp || type == kTimestampTz) {
            followLocalZone();
            return;
        }
    }
}

// Runs it again once when the server's prepared statement had gone stale.
Result executeKept(Database &db, const StatementText &sql, const Binder &b,
                   const QString &originalSql, std::source_location loc, bool describeOnly)
{
    bool stale = false;
    try {
        return executeOnce(db, sql, b, originalSql, loc, describeOnly, stale);
    } catch (const Error &) {
        if (!stale)
            throw;
    }
    return executeOnce(db, sql, b, originalSql, loc, describeOnly, stale);
}

} // namespace

Result execute(Database &db, const QString &sql, const Binder &b, const QString &originalSql,
               std::source_location loc, bool describeOnly)
{
    return execute(db, StatementText(sql), b, originalSql, loc, describeOnly);
}

Result execute(Database &db, const StatementText &sql, const Binder &b, const QString &originalSql,
               std::source_location loc, bool describeOnly)
{
    try {
        return executeKept(db, sql, b, originalSql, loc, describeOnly);
    } catch (const Error &e) {
        // A text parameter the server cannot type from its context (":p IS NULL"): Oracle takes
        // it as a text, so run it again with untyped texts as text.
        if (e.sqlState() != QLatin1String("42P18") || !b.hasUntyped())
            throw;
    }
    return executeKept(db, sql, b.untypedAsText(), originalSql, loc, describeOnly);
}

Result executeReadOnly(Database &db, const QString &sql, const Binder &b,
                       const QString &originalSql, std::source_location loc)
{
    return executeReadOnly(db, StatementText(sql), b, originalSql, loc);
}

Result executeReadOnly(Database &db, const StatementText &sql, const Binder &b,
                       const QString &originalSql, std::source_location loc)
{
    // One round trip in: read-only, the time-outs of the database's setting (set_config with
    // is_local is SET LOCAL with a computed value), then the role that may only read and signal
    // no one. The rollback that ends the open undoes all of it.
    static const char kLimitsAndRole[] =
        "SELECT set_config('statement_timeout', t, true), set_config('lock_timeout', t, true) "
        "FROM (SELECT coalesce(nullif(current_setting('norva.consulta_tempo_limite', true), ''), "
        "'30s') AS t) limite; "
        "SET LOCAL ROLE norva_consulta";
    PGconn *c = db.connection(loc);
    const bool inTransaction = PQtransactionStatus(c) == PQTRANS_INTRANS;
    const QByteArray enter =
        QByteArray(inTransaction
                       ? "SAVEPOINT norva_read_only; SET LOCAL transaction_read_only = on; "
                       : "BEGIN READ ONLY; ") +
        kLimitsAndRole;
    const char *leave =
        inTransaction ? "ROLLBACK TO SAVEPOINT norva_read_only; RELEASE SAVEPOINT norva_read_only"
                      : "ROLLBACK";
    Result begin(PQexec(c, enter.constData()));
    if (failed(begin.get())) {
        if (PQtransactionStatus(c) == PQTRANS_INERROR) {
            Result undo(PQexec(c, leave)); // the savepoint or transaction it opened goes
        }
        raise(c, begin.get(), originalSql, loc);
    }
    try {
        Result r = execute(db, sql, b, originalSql, loc);
        Result end(PQexec(c, leave));
        if (failed(end.get()))
            raise(c, end.get(), originalSql, loc);
        return r;
    } catch (const Error &e) {
        Result end(PQexec(c, leave));
        if (e.sqlState() == QLatin1String("57014") || e.sqlState() == QLatin1String("55P03"))
            throwError(QStringLiteral("A consulta excedeu o tempo limite."), e.sqlState(),
                       originalSql, loc, PQtransactionStatus(c) == PQTRANS_INERROR);
        throw;
    } catch (...) {
        Result end(PQexec(c, leave));
        throw;
    }
}

namespace {

Result executeOnce(Database &db, const StatementText &sql, const Binder &b,
                   const QString &originalSql, std::source_location loc, bool describeOnly,
                   bool &stale)
{
    PGconn *c = db.connection(loc);
    // pinned before anything is converted, so that no local date-time looks the zone up itself
    static std::once_flag pinned;
    std::call_once(pinned, followLocalZone);
    const QByteArray &q = sql.utf8();
    if (sql.unsendable() >= 0)
        throw UsageError(unsendableText(sql.unsendable()));
    // a unit whose transaction is gone runs nothing more (it would autocommit)
    db.checkSaveScopeTransaction(loc);
    StatementCache &cache = StatementCache::of(c);
    cache.follow(c);
    const PGTransactionStatusType status = PQtransactionStatus(c);
    // a failed transaction runs nothing but its end: sent as it comes
    const StatementCache::Use use =
        describeOnly || (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
            ? StatementCache::Use()
            : cache.use(sql, b.types(), b.count());
    if (status == PQTRANS_IDLE) {
        // statements the cache let go, freed where no transaction can be hurt by it
        const QByteArray freed = cache.takeDeallocations();
        if (!freed.isEmpty()) {
            Result r(PQexec(c, freed.constData()));
        }
    }
    // inside an all-or-nothing unit a failure loses the unit, so no savepoint to undo it with; an
    // untyped text needs one only until the server has typed it, when the statement is prepared
    const bool typed = !b.hasUntyped() || (!use.name.isEmpty() && !use.prepare);
    const bool unguarded = status == PQTRANS_INTRANS && db.statementsUnguarded() && typed;
    if (status != PQTRANS_INTRANS || unguarded) {
        if (use.prepare) {
            Result prep(PQprepare(c, use.name.constData(), q.constData(), b.count(), b.types()));
            if (failed(prep.get())) {
                if (unguarded)
                    db.failUnit(errorText(prep.get()));
                raise(c, prep.get(), originalSql, loc);
            }
            cache.prepared(use);
        }
        Result r = runPlain(c, q, b, describeOnly, use);
        if (failed(r.get())) {
            const bool wentStale = letGoStale(cache, use, r.get());
            if (unguarded)
                db.failUnit(errorText(r.get())); // nothing to run it again in
            else
                stale = wentStale;
            raise(c, r.get(), originalSql, loc);
        }
        if (unguarded)
            db.checkSaveScopeTransaction(loc); // the statement may have ended the unit
        followZoneOf(r.get());
        return r;
    }

    // Inside a transaction: SAVEPOINT; statement; RELEASE in one round trip.
    Pipeline pipe(c);
    if (!pipe.isOpen())
        raise(c, nullptr, originalSql, loc);
    // a failed send breaks the pipeline: the ones after it send nothing
    pipe.send("SAVEPOINT norva_stmt");
    // positions: SAVEPOINT, [prepare], the statement (the describe for describeOnly), RELEASE
    const bool twoSteps = describeOnly || use.prepare;
    const int statement = twoSteps ? 2 : 1;
    const int commands = statement + 2;
    if (describeOnly) {
        pipe.sendPrepare("", q, b.count(), b.types());
        pipe.sendDescribePrepared("");
    } else if (use.name.isEmpty()) {
        pipe.send(q, b);
    } else {
        if (use.prepare)
            pipe.sendPrepare(use.name.constData(), q, b.count(), b.types());
        pipe.sendPrepared(use.name.constData(), b);
    }
    pipe.send("RELEASE SAVEPOINT norva_stmt");
    std::vector<Result> results(static_cast<size_t>(commands));
    pipe.sync([&](size_t index, Result r) {
        if (index < results.size())
            results[index] = std::move(r);
    });
    pipe.leave();
    // a statement prepared stays so on the server whatever happens to the transaction
    if (use.prepare && !failed(results[1].get()))
        cache.prepared(use);
    static const char kUndo[] = "ROLLBACK TO SAVEPOINT norva_stmt; RELEASE SAVEPOINT norva_stmt";
    if (pipe.isBroken() || PQstatus(c) == CONNECTION_BAD) {
        if (PQstatus(c) != CONNECTION_BAD && !failed(results[0].get())) {
            Result undo(PQexec(c, kUndo));
        }
        pipe.raiseBroken(originalSql, loc);
    }
    Result &stmt = results[size_t(statement)];
    const PGresult *bad = nullptr;
    for (int i = 0; i < commands; ++i)
        if (failed(results[size_t(i)].get()) &&
            PQresultStatus(results[size_t(i)].get()) != PGRES_PIPELINE_ABORTED) {
            bad = results[size_t(i)].get();
            break;
        }
    if (bad || failed(stmt.get())) {
        if (!failed(results[0].get())) {
            Result undo(PQexec(c, kUndo));
        }
        if (PQstatus(c) != CONNECTION_BAD)
            db.checkSaveScopeTransaction(loc);
        if (bad == stmt.get())
            stale = letGoStale(cache, use, bad);
        raise(c, bad, originalSql, loc);
    }
    // the statement itself may have ended the unit's transaction (COMMIT, ROLLBACK)
    db.checkSaveScopeTransaction(loc);
    followZoneOf(stmt.get());
    return std::move(stmt);
}

} // namespace

FieldKind kindOfType(Oid type)
{
    switch (type) {
    case kBool:
        return FieldKind::Boolean;
    case kBytea:
        return FieldKind::Blob;
    case kInt2:
    case kInt4:
    case kOid:
        return FieldKind::Integer;
    case kInt8:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return FieldKind::Float;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return FieldKind::DateTime;
    default:
        return FieldKind::String;
    }
}

namespace {

inline int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// The value of each hex digit by its byte (0 for any other byte, as the server sends none).
constexpr std::array<unsigned char, 256> kHexValues = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 10; ++c)
        t[size_t('0' + c)] = static_cast<unsigned char>(c);
    for (int c = 0; c < 6; ++c) {
        t[size_t('a' + c)] = static_cast<unsigned char>(10 + c);
        t[size_t('A' + c)] = static_cast<unsigned char>(10 + c);
    }
    return t;
}();

// A bytea's hex text ("\\x" then two digits a byte) decoded straight into the array: a 10 MB
// attachment is 20 MB of text, so nothing per byte but two look-ups.
QByteArray fromHex(const char *hex, qsizetype bytes)
{
    QByteArray out(bytes, Qt::Uninitialized);
    auto *to = reinterpret_cast<unsigned char *>(out.data());
    const auto *from = reinterpret_cast<const unsigned char *>(hex);
    for (qsizetype i = 0; i < bytes; ++i, from += 2)
        to[i] = static_cast<unsigned char>(kHexValues[from[0]] << 4 | kHexValues[from[1]]);
    return out;
}

} // namespace

QDateTime LocalDateTimes::get(int y, int mo, int d, int h, int mi, int s, int ms)
{
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
    const quint64 key =
        ((((((quint64(y) * 16 + quint64(mo)) * 32 + quint64(d)) * 32 + quint64(h)) * 64 +
           quint64(mi)) *
              64 +
          quint64(s)) *
             1024 +
         quint64(ms));
    Slot &slot = m_slots[size_t((key * 0x9E3779B97F4A7C15ull) >> 58)];
    if (slot.key != key) {
        slot.value = QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
        slot.key = key;
    }
    return slot.value;
}

void LocalDateTimes::clear()
{
    for (Slot &slot : m_slots)
        slot.key = 0;
}

QVariant decode(FieldKind kind, const char *data, int length, LocalDateTimes *dateTimes)
{
    switch (kind) {
    case FieldKind::Float: {
        double d = 0;
        std::from_chars(data, data + length, d);
        return QVariant(d);
    }
    case FieldKind::Integer: {
        int i = 0;
        std::from_chars(data, data + length, i);
        return QVariant(i);
    }
    case FieldKind::DateTime: {
        // ISO: YYYY-MM-DD[ HH:MM:SS[.ffffff]][+tz]
        if (length < 10 || data[4] != '-')
            return QVariant(QDateTime());
        const int y = digits(data, 4), mo = digits(data + 5, 2), d = digits(data + 8, 2);
        int h = 0, mi = 0, s = 0, msec = 0;
        if (length >= 19) {
            if (length > 20 && data[19] == '.') {
                int n = 0;
                int scale = 100;
                for (int i = 20; i < length && data[i] >= '0' && data[i] <= '9'; ++i, ++n)
                    if (n < 3) {
                        msec += (data[i] - '0') * scale;
                        scale /= 10;
                    }
            }
            h = digits(data + 11, 2);
            mi = digits(data + 14, 2);
            s = digits(data + 17, 2);
        }
        if (dateTimes)
            return QVariant(dateTimes->get(y, mo, d, h, mi, s, msec));
        return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s, msec)));
    }
    case FieldKind::Boolean:
        return QVariant(length > 0 && data[0] == 't');
    case FieldKind::Blob: {
        if (length >= 2 && data[0] == '\\' && data[1] == 'x')
            return QVariant(fromHex(data + 2, (length - 2) / 2));
        size_t n = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(data), &n);
        QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(n));
        PQfreemem(raw);
        return QVariant(out);
    }
    case FieldKind::String:
    case FieldKind::Memo: {
        // the text made in the variant's own place: no copy of it, no second reference count
        QVariant v{QMetaType::fromType<QString>()};
        *static_cast<QString *>(v.data()) = QString::fromUtf8(data, length);
        return v;
    }
    }
    return QVariant();
}

} // namespace db::detail
