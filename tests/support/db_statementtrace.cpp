#include "db_statementtrace.h"

#include <platform/db/database.h>

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <libpq-fe.h>

namespace tests {

namespace {

// One message of the trace: its direction, type and what follows the type (strings raw between
// double quotes, numbers, byte strings between single quotes with \xNN for what is not printable).
struct Message
{
    char direction = 0;
    QByteArray type;
    QByteArray body;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An entry starts a line with "F\t<length>\t" or "B\t<length>\t" (timestamps suppressed); a text
// with newlines inside stays within its entry.
bool entryStartsAt(const QByteArray &b, qsizetype i)
{
    if (i + 3 >= b.size() || (b.at(i) != 'F' && b.at(i) != 'B') || b.at(i + 1) != '\t' ||
        !isDigit(b.at(i + 2)))
        return false;
    qsizetype j = i + 2;
    while (j < b.size() && isDigit(b.at(j)))
        ++j;
    return j < b.size() && b.at(j) == '\t';
}

QList<Message> messages(const QByteArray &b)
{
    QList<Message> out;
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < b.size(); i = b.indexOf('\n', i) + 1) {
        if (entryStartsAt(b, i))
            starts << i;
        if (b.indexOf('\n', i) < 0)
            break;
    }
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype s = starts.at(k);
        qsizetype e = k + 1 < starts.size() ? starts.at(k + 1) : b.size();
        while (e > s && (b.at(e - 1) == '\n' || b.at(e - 1) == '\r'))
            --e;
        const QByteArray entry = b.mid(s, e - s);
        const qsizetype t1 = entry.indexOf('\t', 2); // after the length
        const qsizetype t2 = entry.indexOf('\t', t1 + 1);
        if (t1 < 0)
            continue;
        Message m;
        m.direction = entry.at(0);
        m.type = t2 < 0 ? entry.mid(t1 + 1) : entry.mid(t1 + 1, t2 - t1 - 1);
        m.body = t2 < 0 ? QByteArray() : entry.mid(t2 + 1);
        out << m;
    }
    return out;
}

// Reads the body's fields in turn.
class Reader
{
public:
    explicit Reader(const QByteArray &body) : m_b(body) {}
    /// A string whose end is the next double quote.
    QByteArray name()
    {
        const qsizetype a = m_b.indexOf('"', m_i);
        const qsizetype z = a < 0 ? -1 : m_b.indexOf('"', a + 1);
        if (z < 0)
            return {};
        m_i = z + 1;
        return m_b.mid(a + 1, z - a - 1);
    }
    /// A string whose end is the body's last double quote (only numbers follow it).
    QByteArray lastString()
    {
        const qsizetype a = m_b.indexOf('"', m_i);
        const qsizetype z = m_b.lastIndexOf('"');
        if (a < 0 || z <= a)
            return {};
        m_i = z + 1;
        return m_b.mid(a + 1, z - a - 1);
    }
    long long number()
    {
        while (m_i < m_b.size() && m_b.at(m_i) == ' ')
            ++m_i;
        const qsizetype a = m_i;
        if (m_i < m_b.size() && m_b.at(m_i) == '-')
            ++m_i;
        while (m_i < m_b.size() && isDigit(m_b.at(m_i)))
            ++m_i;
        return m_b.mid(a, m_i - a).toLongLong();
    }
    /// length bytes between single quotes.
    QByteArray bytes(long long length)
    {
        const qsizetype a = m_b.indexOf('\'', m_i);
        QByteArray out;
        qsizetype j = a + 1;
        while (a >= 0 && j < m_b.size() && out.size() < length) {
            if (m_b.at(j) == '\\' && j + 3 < m_b.size() && m_b.at(j + 1) == 'x') {
                out += char(m_b.mid(j + 2, 2).toInt(nullptr, 16));
                j += 4;
            } else {
                out += m_b.at(j++);
            }
        }
        m_i = j + 1; // the closing quote
        return out;
    }

private:
    const QByteArray &m_b;
    qsizetype m_i = 0;
};

struct Parsed
{
    QByteArray text;
    QList<unsigned int> types;
};

} // namespace

StatementTrace::StatementTrace(db::Database &database) : m_database(database)
{
    m_file = open_memstream(&m_buffer, &m_size);
    PQtrace(m_database.handle(), m_file);
    PQsetTraceFlags(m_database.handle(), PQTRACE_SUPPRESS_TIMESTAMPS);
}

StatementTrace::~StatementTrace()
{
    stop();
    std::free(m_buffer);
}

void StatementTrace::stop()
{
    if (!m_file)
        return;
    PQuntrace(m_database.handle());
    std::fclose(m_file);
    m_file = nullptr;
    QHash<QByteArray, Parsed> parsed; // statement name ("" unnamed) -> text and types
    int roundTrip = 0;
    bool unknown = false;
    for (const Message &m : messages(QByteArray(m_buffer, qsizetype(m_size)))) {
        if (m.direction != 'F')
            continue;
        Reader r(m.body);
        if (m.type == "Parse") {
            Parsed p;
            const QByteArray name = r.name();
            p.text = r.lastString();
            for (long long n = r.number(), i = 0; i < n; ++i)
                p.types << static_cast<unsigned int>(r.number());
            parsed.insert(name, p);
        } else if (m.type == "Bind") {
            TracedStatement s;
            r.name(); // the portal
            const QByteArray name = r.name();
            const auto p = parsed.constFind(name);
            if (p != parsed.constEnd()) {
                s.text = p->text;
                s.types = p->types;
            } else {
                s.text = "\x1f" + name; // prepared before the trace began
                unknown = true;
            }
            for (long long n = r.number(), i = 0; i < n; ++i)
                s.formats << int(r.number());
            for (long long n = r.number(), i = 0; i < n; ++i) {
                const long long length = r.number();
                s.values << (length < 0 ? QByteArray() : r.bytes(length));
            }
            if (r.number() > 0)
                s.resultFormat = int(r.number());
            s.roundTrip = roundTrip;
            m_run << s;
        } else if (m.type == "Query") {
            TracedStatement s;
            s.text = r.lastString();
            s.simple = true;
            s.roundTrip = ++roundTrip;
            ++roundTrip;
            m_run << s;
        } else if (m.type == "Sync") {
            ++roundTrip;
        }
    }
    if (!unknown)
        return;
    // Statements the session prepared before the trace began: their texts and types as the
    // server keeps them.
    PGresult *r =
        PQexec(m_database.handle(), "SELECT name, statement, "
                                    "array_to_string(CAST(parameter_types AS oid[]), ' ') "
                                    "FROM pg_prepared_statements");
    QHash<QByteArray, Parsed> prepared;
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i) {
        Parsed p;
        p.text = PQgetvalue(r, i, 1);
        for (const QByteArray &t : QByteArray(PQgetvalue(r, i, 2)).split(' '))
            if (!t.isEmpty())
                p.types << t.toUInt();
        prepared.insert(PQgetvalue(r, i, 0), p);
    }
    PQclear(r);
    for (TracedStatement &s : m_run)
        if (s.text.startsWith('\x1f')) {
            const Parsed p = prepared.value(s.text.mid(1));
            s.text = p.text;
            s.types = p.types;
        }
}

const QList<TracedStatement> &StatementTrace::run()
{
    stop();
    return m_run;
}

QList<QByteArray> StatementTrace::statements()
{
    QList<QByteArray> out;
    for (const TracedStatement &s : run())
        if (!s.simple)
            out << s.text;
    return out;
}

int StatementTrace::count(const QByteArray &fragment)
{
    int n = 0;
    for (const QByteArray &s : statements())
        n += s.contains(fragment) ? 1 : 0;
    return n;
}

} // namespace tests
