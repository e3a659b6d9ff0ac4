#pragma once

// Internal to platform/db: binding, running and decoding statements with libpq.

#include "statementcache.h"
#include "statementtext.h"
#include "types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <libpq-fe.h>

#include <array>
#include <cstddef>
#include <memory>
#include <source_location>
#include <vector>

namespace db {

class Database;
class Param;
class Params;

namespace detail {

struct ResultFree
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

/// Parameter values in libpq's arrays. Empty texts bind as NULL (Oracle). The values' bytes go
/// one after the other into one buffer, held in place for the usual few parameters, so that
/// binding a statement allocates nothing.
class Binder
{
public:
    void add(const QVariant &value, DataType type);
    /// A value in the server's text format (a null array: NULL), sent as type (0: the server
    /// infers it).
    void addText(const QByteArray &text, Oid type);
    /// Adds the values of params in the order of names ($1 = names[0]).
    void addParams(const Params &params, const QStringList &names);
    /// Every parameter of params in its order: a query's list, one per name of its text.
    void addParams(const Params &params);
    /// The value of each of names in binds, the name as written first, else in any letter case.
    /// @throw UsageError for a name without a value.
    void addBinds(const QStringList &names, const QVariantMap &binds);
    int count() const { return int(m_types.size()); }
    const Oid *types() const { return m_types.data(); }
    /// Pointers into the values' bytes (nullptr for NULL), made when asked: valid until the
    /// next add.
    const char *const *values() const;
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }
    void clear();
    /// Room for n values.
    void reserve(std::size_t n);
    bool hasUntyped() const;
    /// A copy where parameters left to the server's inference are typed text.
    Binder untypedAsText() const;

private:
    static constexpr int kInPlace = 16;
    void addParam(const Param &p);
    // One value: its bytes (text values end with a NUL, as libpq reads them), or NULL.
    void push(Oid type, int format, const char *data, qsizetype size);
    void pushNull(Oid type, int format);

    QVarLengthArray<Oid, kInPlace> m_types;
    QVarLengthArray<int, kInPlace> m_lengths;
    QVarLengthArray<int, kInPlace> m_formats;
    QVarLengthArray<qsizetype, kInPlace> m_offsets; // into m_bytes; -1: NULL
    QVarLengthArray<char, 512> m_bytes;
    mutable QVarLengthArray<const char *, kInPlace> m_values;
};

/// The OID a value of that kind binds with (0 = let the server infer it).
Oid bindTypeOf(FieldKind kind);

/// Runs one statement. Inside an open transaction it runs between SAVEPOINT and RELEASE in one
/// pipelined round trip; on failure the savepoint is rolled back, so the transaction stays
/// usable. describeOnly prepares and describes the statement without running it.
/// @throw Error with the server's text, SQLSTATE, originalSql and loc.
Result execute(Database &db, const QString &sql, const Binder &binds, const QString &originalSql,
               std::source_location loc, bool describeOnly = false);
/// The same for a text made once (a query's own).
Result execute(Database &db, const StatementText &sql, const Binder &binds,
               const QString &originalSql, std::source_location loc, bool describeOnly = false);

/// After a kept statement failed: when the server no longer holds it (DEALLOCATE ALL, DISCARD)
/// or its plan no longer fits its tables (a column added to a table of a SELECT *, "cached plan
/// must not change result type"), the cache lets it go and true is returned: the caller may run
/// it once more, prepared again. Anything else is the statement's own error.
bool letGoStale(StatementCache &cache, const StatementCache::Use &use, const PGresult *r);

/// Runs one statement so that it cannot change data or session state: inside a savepoint with
/// SET LOCAL transaction_read_only = on (rolled back once the rows are fetched) in an open
/// transaction, else between BEGIN READ ONLY and ROLLBACK; under SET LOCAL ROLE norva_consulta
/// with the statement and lock time-outs of norva.consulta_tempo_limite. The transaction stays
/// as it was.
/// @throw Error "A consulta excedeu o tempo limite." (SQLSTATE 57014 or 55P03) on a time-out.
Result executeReadOnly(Database &db, const QString &sql, const Binder &binds,
                       const QString &originalSql, std::source_location loc);
Result executeReadOnly(Database &db, const StatementText &sql, const Binder &binds,
                       const QString &originalSql, std::source_location loc);

/// The server's full text of a failed result: primary message, then detail and hint.
QString errorText(const PGresult *r);
[[noreturn]] void raise(PGconn *conn, const PGresult *r, const QString &sql,
                        std::source_location loc);

/// True for a failed, aborted or missing result.
bool failed(const PGresult *r);
/// Reads the single row a CALL returns into the Output/InputOutput parameters among names, in
/// order.
void readOutParams(const PGresult *r, Params &params, const QStringList &names);

FieldKind kindOfType(Oid type);

/// The local date-times of one result by their wall-clock parts: a value met again (the same
/// instant in several columns, a date at midnight in many rows, a cell painted again) is a copy
/// of the one built the first time, so the C library works its offset out once. Holds for one
/// zone: cleared at each open, as each statement that brings dates follows the zone.
class LocalDateTimes
{
public:
    /// QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)), as built the first time.
    QDateTime get(int y, int mo, int d, int h, int mi, int s, int ms);
    void clear();

private:
    struct Slot
    {
        quint64 key = 0; // the parts packed; 0: empty (a valid year is never 0)
        QDateTime value;
    };
    std::array<Slot, 64> m_slots;
};

/// Converts a value in libpq's text format. Local date-times come from dateTimes when given.
QVariant decode(FieldKind kind, const char *data, int length, LocalDateTimes *dateTimes = nullptr);

} // namespace detail
} // namespace db
