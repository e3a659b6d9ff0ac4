#include "db_statementtrace.h"

#include <platform/db/database.h>

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <libpq-fe.h>

namespace tests {

namespace {

// The quoted strings of a trace line's message ("name" "text" ...), unescaped enough to search.
QList<QByteArray> quoted(const QByteArray &line)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    while ((i = line.indexOf('"', i)) >= 0) {
        QByteArray s;
        qsizetype j = i + 1;
        for (; j < line.size() && line.at(j) != '"'; ++j) {
            if (line.at(j) == '\\' && j + 3 < line.size() && line.at(j + 1) == 'x') {
                s += char(line.mid(j + 2, 2).toInt(nullptr, 16));
                j += 3;
            } else {
                s += line.at(j);
            }
        }
        out << s;
        i = j + 1;
    }
    return out;
}

// The trace's messages: libpq writes a message's strings as they are, so a statement of several
// lines continues on the lines after its message's (which begins "<time>\t<F or B>\t").
QList<QByteArray> messages(const QByteArray &trace)
{
    QList<QByteArray> out;
    for (const QByteArray &line : trace.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        const bool starts = tab > 0 && line.size() > tab + 2 &&
                            (line.at(tab + 1) == 'F' || line.at(tab + 1) == 'B') &&
                            line.at(tab + 2) == '\t';
        if (starts || out.isEmpty())
            out << line;
        else
            out.last() += '\n' + line;
    }
    return out;
}

} // namespace

StatementTrace::StatementTrace(db::Database &database) : m_database(database)
{
    m_file = open_memstream(&m_buffer, &m_size);
    PQtrace(m_database.handle(), m_file);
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
    QHash<QByteArray, QByteArray> texts; // statement name ("" unnamed) -> text
    for (const QByteArray &line : messages(QByteArray(m_buffer, qsizetype(m_size)))) {
        if (!line.contains("\tF\t"))
            continue;
        if (line.contains("\tParse\t")) {
            const QList<QByteArray> q = quoted(line.mid(line.indexOf("\tParse\t")));
            if (q.size() >= 2)
                texts.insert(q.at(0), q.at(1));
        } else if (line.contains("\tBind\t")) {
            const QList<QByteArray> q = quoted(line.mid(line.indexOf("\tBind\t")));
            if (q.size() >= 2)
                m_statements << (texts.contains(q.at(1)) ? texts.value(q.at(1)) : "\x1f" + q.at(1));
        }
    }
    // Statements the session prepared before the trace began: their texts as the server keeps
    // them.
    if (std::none_of(m_statements.cbegin(), m_statements.cend(),
                     [](const QByteArray &s) { return s.startsWith('\x1f'); }))
        return;
    PGresult *r = PQexec(m_database.handle(), "SELECT name, statement FROM pg_prepared_statements");
    QHash<QByteArray, QByteArray> prepared;
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
        prepared.insert(PQgetvalue(r, i, 0), PQgetvalue(r, i, 1));
    PQclear(r);
    for (QByteArray &s : m_statements)
        if (s.startsWith('\x1f'))
            s = prepared.value(s.mid(1));
}

QList<QByteArray> StatementTrace::statements()
{
    stop();
    return m_statements;
}

int StatementTrace::count(const QByteArray &fragment)
{
    int n = 0;
    for (const QByteArray &s : statements())
        n += s.contains(fragment) ? 1 : 0;
    return n;
}

} // namespace tests
