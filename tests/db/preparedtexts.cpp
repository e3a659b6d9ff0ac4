/*
 * Has the server parse and analyse each SQL statement without running it. Each text is split into
 * statements, which are rewritten by the database layer's own parser, prepared over the raw
 * connection and then described to learn their result columns. An empty string from the check
 * means the statement was accepted.
 */
#include "preparedtexts.h"

#include <platform/db/sqlparser.h>

#include <libpq-fe.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace dbtest {

namespace {

// The server's message for a statement it refuses, or empty. A statement that returns rows must
// not name a column twice: lookup by name would find only the first.
QString checkStatement(PGconn *conn, const QString &statement)
{
    const db::ParsedSql parsed = db::parseSql(db::nameBindColumns(statement));
    const QByteArray sql = parsed.sql.toUtf8();
    // The empty name is the unnamed statement, which the next prepare replaces, so nothing has to
    // be deallocated. With no parameter types given, the server infers them.
    PGresult *prepared = PQprepare(conn, "", sql.constData(), 0, nullptr);
    QString error;
    // The message belongs to the result, so it is copied before PQclear frees it.
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        error = QString::fromUtf8(PQresultErrorMessage(prepared)).trimmed();
    PQclear(prepared);
    if (!error.isEmpty())
        return error;
    PGresult *described = PQdescribePrepared(conn, "");
    QSet<QString> seen;
    for (int i = 0; i < PQnfields(described); ++i) {
        // Names differing only in case count as one.
        const QString name = QString::fromUtf8(PQfname(described, i)).toLower();
        if (seen.contains(name))
            error = QStringLiteral("coluna repetida: ") + name;
        seen.insert(name);
    }
    PQclear(described);
    return error;
}

} // namespace

void expectTextsPrepare(PGconn *conn, const std::vector<header::sql::Text> &texts)
{
    QSet<QString> names;
    for (const header::sql::Text &text : texts) {
        SCOPED_TRACE(text.name);
        EXPECT_FALSE(names.contains(QString::fromUtf8(text.name)));
        names.insert(QString::fromUtf8(text.name));
        const QStringList statements = db::splitStatements(QString::fromUtf8(text.sql));
        // Leaves the whole function, so later texts go unchecked.
        ASSERT_FALSE(statements.isEmpty());
        for (const QString &statement : statements) {
            if (db::leadingWords(statement, 1) == QStringList{QStringLiteral("COMMIT")})
                continue;
            EXPECT_EQ(checkStatement(conn, statement), QString()) << statement.toStdString();
        }
    }
}

} // namespace dbtest
