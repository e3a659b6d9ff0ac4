// Values as the dataset reads them: local date-times in zones with daylight saving (gaps,
// overlaps, dates before 1970 and far ahead), the same value met again, NULLs read without the
// value.

#include "dbtest.h"

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <vector>

namespace {

// TZ for one scope, as it was afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const char *tz)
        : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        set(tz);
    }
    ~ZoneScope()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
    }
    static void set(const char *tz)
    {
        if (tz)
            qputenv("TZ", tz);
        else
            qunsetenv("TZ");
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

bool zoneInstalled(const char *tz)
{
    return QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(tz));
}

struct Moment
{
    QDate date;
    QTime time;
    // A clock reading the zone runs twice (the clock set back): the offsets of its two instants.
    // Which of them a local date-time takes depends on the C library's previous conversion, so
    // either is the value.
    bool twice = false;
    int earlier = 0, later = 0;
    QString text() const
    {
        return date.toString(QStringLiteral("yyyy-MM-dd ")) +
               time.toString(QStringLiteral("HH:mm:ss.zzz"));
    }
    // What the dataset gives for it: a local date-time built from its parts.
    QDateTime local() const { return QDateTime(date, time); }
};

// Wall-clock times that try a zone: around each of its transitions from 1940 to 2040 (every 15
// minutes from two hours before the earlier of the two clock readings to two hours after the
// later, and the second on either side of each), and days far from any.
std::vector<Moment> momentsOf(const char *tz)
{
    std::vector<Moment> out;
    auto add = [&](const QDateTime &naive) { out.push_back({naive.date(), naive.time()}); };
    if (tz) {
        const QTimeZone zone(tz);
        const auto transitions =
            zone.transitions(QDateTime(QDate(1940, 1, 1), QTime(0, 0), Qt::UTC),
                             QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC));
        int before = zone.offsetFromUtc(QDateTime(QDate(1939, 12, 31), QTime(0, 0), Qt::UTC));
        for (const QTimeZone::OffsetData &t : transitions) {
            const int after = t.offsetFromUtc;
            // the clock readings of the instant just before and at the change, as naive times
            const QDateTime utc = t.atUtc.toUTC();
            const QDateTime old = utc.addSecs(before), now = utc.addSecs(after);
            const QDateTime from = std::min(old, now).addSecs(-2 * 3600);
            const QDateTime to = std::max(old, now).addSecs(2 * 3600);
            const size_t first = out.size();
            for (QDateTime m = from; m <= to; m = m.addSecs(15 * 60))
                add(m);
            for (const QDateTime &edge : {old, now})
                for (int s : {-1, 0, 1})
                    add(edge.addSecs(s));
            if (after < before)
                for (size_t i = first; i < out.size(); ++i) {
                    const QDateTime naive(out[i].date, out[i].time, Qt::UTC);
                    if (naive >= now && naive < old) {
                        out[i].twice = true;
                        out[i].earlier = before;
                        out[i].later = after;
                    }
                }
            before = after;
        }
    }
    const char *far[] = {
        "0001-01-01 00:00:00.000", "1600-02-29 12:00:00.000", "1900-01-01 00:00:00.000",
        "1901-12-13 20:45:52.000", "1950-06-15 08:30:00.250", "1969-12-31 23:59:59.999",
        "1970-01-01 00:00:00.000", "2000-02-29 23:59:59.500", "2038-01-19 03:14:08.000",
        "2100-03-01 00:00:00.000", "2200-07-01 00:00:00.001", "9999-12-31 23:59:59.999",
        // neighbours: readings one part apart are different values
        "2026-03-01 10:00:00.000", "2026-03-01 10:00:00.001", "2026-03-01 10:00:01.000",
        "2026-03-01 10:01:00.000", "2026-03-01 11:00:00.000", "2026-03-02 10:00:00.000",
        "2026-04-01 10:00:00.000", "2027-03-01 10:00:00.000"};
    for (const char *f : far) {
        const QString text = QLatin1String(f);
        out.push_back({QDate::fromString(text.left(10), Qt::ISODate),
                       QTime::fromString(text.mid(11), Qt::ISODateWithMs)});
    }
    return out;
}

// Empty when got is the value of m: the one built from its clock reading (the same kind,
// validity, clock reading, instant, offset and daylight flag), or for a reading run twice one of
// its two instants.
QString difference(const QDateTime &got, const Moment &m)
{
    const QDateTime want = m.local();
    if (m.twice) {
        const qint64 naive = QDateTime(m.date, m.time, Qt::UTC).toMSecsSinceEpoch();
        const int offset = got.offsetFromUtc();
        if (got.timeSpec() == Qt::LocalTime && got.isValid() && got.date() == m.date &&
            got.time() == m.time && (offset == m.earlier || offset == m.later) &&
            got.toMSecsSinceEpoch() == naive - qint64(offset) * 1000)
            return QString();
        return QStringLiteral("got %1 (%2), want one of its two instants (%3, %4)")
            .arg(got.toString(Qt::ISODateWithMs))
            .arg(offset)
            .arg(m.earlier)
            .arg(m.later);
    }
    if (got.timeSpec() != want.timeSpec() || got.isValid() != want.isValid() ||
        got.date() != want.date() || got.time() != want.time() || got != want ||
        (want.isValid() && (got.toMSecsSinceEpoch() != want.toMSecsSinceEpoch() ||
                            got.offsetFromUtc() != want.offsetFromUtc() ||
                            got.isDaylightTime() != want.isDaylightTime())))
        return QStringLiteral("got %1 (%2), want %3 (%4)")
            .arg(got.toString(Qt::ISODateWithMs), QString::number(got.offsetFromUtc()),
                 want.toString(Qt::ISODateWithMs), QString::number(want.offsetFromUtc()));
    return QString();
}

class ValuesTest : public DbTest
{
};

// Every local date-time the dataset reads is the value built from its clock reading in the zone of
// the process: in zones with daylight saving (the hours skipped and the hours run twice), the
// second of each change, dates before 1970 and far ahead, read once, read again in the same row,
// from a row long before, and again through the grid's access.
TEST_F(ValuesTest, LocalDateTimesAreTheValuesOfTheirClockReadings)
{
    const char *zones[] = {"America/Sao_Paulo", "Europe/Lisbon", "Australia/Lord_Howe", nullptr};
    constexpr int kBack = 37; // the row the third column repeats
    for (const char *tz : zones) {
        SCOPED_TRACE(tz ? tz : "unset");
        if (tz && !zoneInstalled(tz))
            continue;
        ZoneScope scope(tz);
        const std::vector<Moment> moments = momentsOf(tz);
        QStringList texts;
        for (const Moment &m : moments)
            texts << m.text();
        db::Query q(*db);
        q.setSql(
            QStringLiteral(
                "SELECT n, CAST(t AS timestamp(3)) a, CAST(t AS timestamp(3)) b, CAST(lag(t, %1) "
                "OVER (ORDER BY n) AS timestamp(3)) c FROM unnest(string_to_array(:lista, ',')) "
                "WITH ORDINALITY AS x(t, n) ORDER BY n")
                .arg(kBack));
        q.paramByName(QStringLiteral("lista")).setValue(texts.join(QLatin1Char(',')));
        q.open();
        ASSERT_EQ(q.rowCount(), int(moments.size()));
        QStringList wrong;
        int skipped = 0, twice = 0; // clock readings the zone skips, those it runs twice
        auto check = [&](int row, int column, const QVariant &v) {
            const int source = column == 3 ? row - kBack : row;
            if (source < 0) {
                if (!v.isNull())
                    wrong << QStringLiteral("row %1: a value before the first").arg(row);
                return;
            }
            const QString d = difference(v.toDateTime(), moments[size_t(source)]);
            if (!d.isEmpty() && wrong.size() < 10)
                wrong << QStringLiteral("%1, column %2: %3")
                             .arg(moments[size_t(source)].text())
                             .arg(column)
                             .arg(d);
        };
        for (q.first(); !q.eof(); q.next())
            for (int c = 1; c <= 3; ++c)
                check(q.currentRow(), c, q.field(c).value());
        for (int r = q.rowCount() - 1; r >= 0; --r)
            for (int c = 1; c <= 3; ++c)
                check(r, c, q.valueAt(r, c));
        for (const Moment &m : moments) {
            EXPECT_EQ(m.local().timeSpec(), Qt::LocalTime);
            if (!m.local().isValid() || m.local().time() != m.time)
                ++skipped;
            twice += m.twice;
        }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
        if (tz) {
            EXPECT_GT(skipped, 0) << "the moments reach into the hours the zone skips";
            EXPECT_GT(twice, 0) << "and into those it runs twice";
        }
    }
}

// A dataset opened again after the process changed its zone reads its values in the new zone,
// also those it had read before.
TEST_F(ValuesTest, ReopenedDataSetReadsInTheZoneOfTheOpen)
{
    struct Case
    {
        const char *tz;
        int offset; // of 2026-07-01 12:34:56 there
    };
    const Case cases[] = {{"America/Sao_Paulo", -3 * 3600},
                          {"Europe/Lisbon", 3600},
                          {"America/Sao_Paulo", -3 * 3600}};
    ZoneScope scope(nullptr);
    db::Query q(*db);
    q.setSql(QStringLiteral("SELECT CAST('2026-07-01 12:34:56' AS timestamp) a, "
                            "CAST('2026-07-01 12:34:56' AS timestamp) b FROM dual"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tz);
        if (!zoneInstalled(c.tz))
            continue;
        ZoneScope::set(c.tz);
        q.close();
        q.open();
        for (int col = 0; col < 2; ++col) {
            const QDateTime got = q.field(col).asDateTime();
            EXPECT_EQ(got.timeSpec(), Qt::LocalTime);
            EXPECT_EQ(got.time(), QTime(12, 34, 56));
            EXPECT_EQ(got.offsetFromUtc(), c.offset);
        }
    }
}

// isNull() answers as value().isNull(): fetched rows of every kind, the edit buffer, an inserted
// row, a posted cached change, a calculated field and a closed dataset.
TEST_F(ValuesTest, IsNullAnswersAsTheValue)
{
    db::Query q(*db);
    q.setSql(QStringLiteral(
        "SELECT n, CASE WHEN n = 1 THEN CAST(2.5 AS numeric) END valor, CASE WHEN n = 1 THEN "
        "CAST(3 AS integer) END qtd, CASE WHEN n = 1 THEN CAST('' AS varchar(5)) END nome, "
        "CASE WHEN n = 1 THEN CAST('2026-01-02 03:04:05' AS timestamp) END quando, CASE WHEN n = "
        "1 THEN CAST('2026-01-02' AS date) END dia, CASE WHEN n = 1 THEN CAST('x' AS bytea) END "
        "foto, CASE WHEN n = 1 THEN true END ativo FROM generate_series(1, 2) n ORDER BY n"));
    q.addCalculatedField(QStringLiteral("metade"), db::FieldKind::Float);
    q.onCalcFields = [](db::Query &d) {
        db::Field &valor = d.fieldByName(QStringLiteral("valor"));
        if (!valor.isNull())
            d.fieldByName(QStringLiteral("metade")).setAsFloat(valor.asFloat() / 2);
    };
    q.setCachedUpdates(true);
    auto nulls = [&q] {
        QString out;
        for (int c = 1; c < q.fieldCount(); ++c) {
            const db::Field &f = q.field(c);
            EXPECT_EQ(f.isNull(), f.value().isNull()) << f.fieldName().toStdString();
            out += f.isNull() ? QLatin1Char('N') : QLatin1Char('v');
        }
        return out;
    };
    q.open();
    EXPECT_EQ(nulls(), "vvvvvvvv") << "values, the empty text among them";
    q.next();
    EXPECT_EQ(nulls(), "NNNNNNNN") << "NULLs";
    q.edit();
    q.fieldByName(QStringLiteral("valor")).setAsFloat(4);
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("b"));
    EXPECT_EQ(nulls(), "vNvNNNNv") << "edit buffer";
    q.post();
    EXPECT_EQ(nulls(), "vNvNNNNv") << "posted, kept in the cache";
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("quando")).clear();
    EXPECT_EQ(nulls(), "vvvNvvvv") << "a value cleared in the edit buffer";
    q.cancel();
    q.append();
    q.fieldByName(QStringLiteral("qtd")).setAsInteger(7);
    EXPECT_EQ(nulls(), "NvNNNNNN") << "inserted row";
    q.cancel();
    q.close();
    EXPECT_EQ(nulls(), "NNNNNNNN") << "closed again";
}

// The typed getters read a row the same whether it is as fetched, in the edit buffer or held in
// the cache after a post: numbers, integers, numbers kept as text, texts, booleans; NULLs.
TEST_F(ValuesTest, TypedGettersReadEveryRowAlike)
{
    struct Want
    {
        const char *column, *asString, *displayText;
        double asFloat;
        qint64 asLargeInt;
    };
    const Want wants[] = {
        {"valor", "1234,5", "1.234,50", 1234.5, 1235},
        {"negativo", "-0,25", "-0,25", -0.25, 0},
        {"qtd", "7", "7,00", 7, 7},
        {"codigo", "12,5", "12,5", 12.5, 13},
        {"nome", "ABC", "ABC", 0, 0},
        {"ativo", "True", "True", 1, 1},
        {"nulo", "", "", 0, 0},
    };
    db::Query q(*db);
    q.setSql(QStringLiteral(
        "SELECT 0 chave, CAST(1234.5 AS numeric(15,2)) valor, CAST(-0.25 AS numeric) negativo, "
        "CAST(7 AS integer) qtd, CAST('12,5' AS varchar(10)) codigo, CAST('ABC' AS varchar(5)) "
        "nome, true ativo, CAST(NULL AS numeric) nulo FROM dual"));
    q.setCachedUpdates(true);
    q.open();
    for (const char *column : {"valor", "negativo", "qtd"})
        db::column(q, column).setDisplayFormat(QStringLiteral("#,##0.00"));
    const auto check = [&](const char *state) {
        SCOPED_TRACE(state);
        for (const Want &w : wants) {
            SCOPED_TRACE(w.column);
            const db::Field &f = db::column(q, w.column);
            EXPECT_EQ(f.asString(), QString::fromUtf8(w.asString));
            EXPECT_EQ(f.displayText(), QString::fromUtf8(w.displayText));
            if (std::string_view(w.column) != "nome") {
                EXPECT_EQ(f.asFloat(), w.asFloat);
                EXPECT_EQ(f.asLargeInt(), w.asLargeInt);
                EXPECT_EQ(f.asInteger(), int(w.asLargeInt));
            }
        }
    };
    check("as fetched");
    q.edit();
    check("edit buffer");
    db::column(q, "chave").setAsInteger(1);
    q.post();
    check("held in the cache");
    EXPECT_THROW(db::column(q, "nome").asFloat(), db::UsageError) << "a text that is no number";
}

// A name written as a literal finds its field again after the fields changed under it (a reopen
// with other columns), and the same address spelling another name finds that one.
TEST_F(ValuesTest, FieldsByLiteralFollowTheFieldsAndTheSpelling)
{
    db::Query q(*db);
    q.setSql(QStringLiteral("SELECT 1 a, 2 b FROM dual"));
    q.open();
    EXPECT_EQ(db::column(q, "B").asInteger(), 2);
    q.close();
    q.setSql(QStringLiteral("SELECT 3 b, 4 a FROM dual"));
    q.open();
    EXPECT_EQ(db::column(q, "B").asInteger(), 3) << "the fields of the new columns";
    char name[] = "A";
    EXPECT_EQ(db::column(q, name).asInteger(), 4);
    name[0] = 'b';
    EXPECT_EQ(db::column(q, name).asInteger(), 3) << "the same address spelling another name";
    name[0] = 'c';
    EXPECT_THROW(db::column(q, name), db::UsageError);
}

// Texts a control hands over are read as typed: numbers in pt_BR or as code writes them, dates
// in the forms the controls and the server write; what is no value is refused naming the field.
TEST_F(ValuesTest, TypedTextsAreReadAsWritten)
{
    struct Case
    {
        const char *text;
        QVariant want; // null: refused with the message
        const char *refusal = "";
    };
    const QDateTime day(QDate(2026, 1, 15), QTime(0, 0));
    const QDateTime instant(QDate(2026, 1, 15), QTime(10, 30, 45));
    const Case numbers[] = {
        {"12,5", 12.5},
        {"-3,25", -3.25},
        {"0,1", 0.1},
        {"007", 7.0},
        {"1.234,56", 1234.56},
        {"1234.5", 1234.5},
        {" 42 ", 42.0},
        {"123456789012,34", 123456789012.34},
        {"12a", {}, "'12a' não é um valor numérico válido para o campo valor"},
        {"1,2,3", {}, "'1,2,3' não é um valor numérico válido para o campo valor"},
        {"-", {}, "'-' não é um valor numérico válido para o campo valor"},
    };
    const Case dates[] = {
        {"15/01/2026", day},
        {"15/01/2026 10:30", instant.addSecs(-45)},
        {"15/01/2026 10:30:45", instant},
        {"2026-01-15", day},
        {"2026-01-15 10:30:45", instant},
        {"2026-01-15T10:30:45", instant},
        {"15/01/26", day},
        {"31/02/2026", {}, "'31/02/2026' não é uma data válida para o campo dia"},
        {"15/01/2026 24:00:00", {}, "'15/01/2026 24:00:00' não é uma data válida para o campo dia"},
        {"15-01-2026", {}, "'15-01-2026' não é uma data válida para o campo dia"},
    };
    db::MemoryTable t;
    t.addField(QStringLiteral("valor"), db::FieldKind::Float);
    t.addField(QStringLiteral("dia"), db::FieldKind::DateTime);
    t.open();
    t.append();
    const auto run = [&](const char *column, const auto &cases) {
        db::Field &f = db::column(t, column);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.text);
            try {
                f.setAsString(QString::fromUtf8(c.text));
                EXPECT_FALSE(c.want.isNull()) << "accepted";
                EXPECT_EQ(f.value(), c.want);
            } catch (const db::UsageError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            }
        }
    };
    run("valor", numbers);
    run("dia", dates);
    // a day whose midnight the zone skips (the clocks went forward at 00:00) reads as the date
    // parser reads it: 01:00
    if (zoneInstalled("America/Sao_Paulo")) {
        ZoneScope scope("America/Sao_Paulo");
        db::column(t, "dia").setAsString(QStringLiteral("15/10/1995"));
        const QDateTime parsed =
            QDateTime::fromString(QStringLiteral("15/10/1995"), QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(parsed.isValid());
        EXPECT_EQ(db::column(t, "dia").asDateTime(), parsed);
    }
}

// Blobs come back byte for byte, whatever bytes they hold and whichever way the server writes
// them out (hex or the old escapes): every byte value, an empty one (no NULL), a NULL.
// Numbers written as numbers to a number field: kept as given, still checked, and a null clears.
TEST_F(ValuesTest, NumbersWrittenAsNumbersAreCheckedAlike)
{
    struct Case
    {
        const char *name;
        QVariant given, want; // want null: refused with the message (or cleared, without one)
        const char *refusal = "";
    };
    const Case cases[] = {
        {"a double", 12.5, 12.5},
        {"an int", 7, 7.0},
        {"not a number",
         std::nan(""),
         {},
         "'nan' não é um valor numérico válido para o campo valor"},
        {"infinite", HUGE_VAL, {}, "'inf' não é um valor numérico válido para o campo valor"},
        {"null", QVariant(), {}},
    };
    db::MemoryTable t;
    t.addField(QStringLiteral("valor"), db::FieldKind::Float);
    t.open();
    t.append();
    db::Field &f = db::column(t, "valor");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.setValue(1.0);
        try {
            f.setValue(c.given);
            EXPECT_EQ(QString(), QString::fromUtf8(c.refusal)) << "accepted";
            EXPECT_EQ(f.value(), c.want);
        } catch (const db::UsageError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(f.value(), 1.0) << "nothing written";
        }
    }
}

TEST_F(ValuesTest, BlobsReadBackExactly)
{
    QByteArray every(512, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i) {
        every[i] = char(i);
        every[511 - i] = char(i); // each value beside other neighbours too
    }
    const std::vector<QVariant> stored = {QVariant(every), QVariant(QByteArray("")), QVariant()};
    db->exec(QStringLiteral("CREATE TEMP TABLE blob_teste (id integer, arquivo bytea)"));
    for (size_t i = 0; i < stored.size(); ++i)
        db->exec(QStringLiteral("INSERT INTO blob_teste VALUES (:id, :arquivo)"),
                 {{QStringLiteral("id"), int(i)}, {QStringLiteral("arquivo"), stored[i]}});
    for (const char *output : {"hex", "escape"}) {
        SCOPED_TRACE(output);
        db->exec(QStringLiteral("SET bytea_output = %1").arg(QLatin1String(output)));
        db::Query q(*db);
        q.setSql(QStringLiteral("SELECT id, arquivo FROM blob_teste ORDER BY id"));
        q.open();
        for (size_t i = 0; i < stored.size(); ++i, q.next()) {
            SCOPED_TRACE(i);
            const QVariant want = stored[i];
            const db::Field &arquivo = db::column(q, "arquivo");
            EXPECT_EQ(arquivo.isNull(), want.isNull());
            EXPECT_EQ(arquivo.value(), want) << "the row as fetched";
            EXPECT_EQ(arquivo.asBytes(), want.toByteArray());
            const db::Binds key = {{QStringLiteral("id"), int(i)}};
            EXPECT_EQ(
                db->value(QStringLiteral("SELECT arquivo FROM blob_teste WHERE id = :id"), key),
                want);
            const auto row = db->optionalRow(
                QStringLiteral("SELECT id, arquivo FROM blob_teste WHERE id = :id"), key);
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(row->value(QStringLiteral("arquivo")), want);
        }
    }
    db->exec(QStringLiteral("RESET bytea_output"));
}

} // namespace
