/*
 * Holds one libpq session and offers the few statements the host runs on it. The constructor
 * connects and switches to the role before it returns, so an object that exists has passed both
 * steps, and the other methods share its m_conn without checking it again. Statement results sit
 * in a unique_ptr that calls PQclear, so they are released when a method throws as well. The
 * hand-over rows must be written before the module's DBSync runs and cleared after it.
 */
#include "hostconnection.h"

#include <shell/deploymentsettings.h>

#include <QByteArrayList>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// libpq ends its messages with a line break, which would split the longer sentences built around
// them; trimming removes it.
std::string serverMessage(PGconn *conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed().toStdString();
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

/// The server's own sentence for a failed statement, without libpq's "ERROR:" and context lines.
std::string resultMessage(PGconn *conn, const PGresult *result)
{
    // The primary field is absent when the failure did not come from the server, for instance when
    // the connection dropped; the connection's own message is used then.
    if (const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        primary && *primary)
        return primary;
    return serverMessage(conn);
}

} // namespace

HostConnection::HostConnection(const QString &conninfo)
    : m_conn(PQconnectdb(conninfo.toUtf8().constData()))
{
    // PQconnectdb hands back an object even when the connection fails, and it must be finished
    // too. The message is copied first because its text belongs to that object.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = serverMessage(m_conn);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw std::runtime_error("Não foi possível conectar ao banco de dados: " + message);
    }
    // Texts are converted with toUtf8 and fromUtf8 throughout, so accents survive only if the
    // session speaks UTF-8 as well.
    PQsetClientEncoding(m_conn, "UTF8");
    // The destructor does not run for an object whose constructor throws, so the open session has
    // to be closed here before the error goes on.
    try {
        enableRole(shell::DeploymentSettings::required(
            QLatin1String(shell::DeploymentSettings::senhaPapel)));
    } catch (...) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
}

void HostConnection::enableRole(const QString &password)
{
    // The server checks the bound password; only then is the role set for the whole session.
    const QByteArray value = password.toUtf8();
    // The password goes as parameter $1 and not inside the SQL text, so quotes in it need no
    // escaping. The array only points into value, which must live until the call returns.
    const char *params[] = {value.constData()};
    Result check(PQexecParams(m_conn, "SELECT norva.habilita_papel('NORVA_USER', $1)", 1, nullptr,
                              params, nullptr, nullptr, 0),
                 &PQclear);
    if (PQresultStatus(check.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error("Não foi possível habilitar o papel NORVA_USER: " +
                                 resultMessage(m_conn, check.get()));
    Result set(PQexec(m_conn, "SET ROLE NORVA_USER"), &PQclear);
    // SET returns no rows, so success is PGRES_COMMAND_OK here, unlike the SELECT above.
    if (PQresultStatus(set.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error("Não foi possível habilitar o papel NORVA_USER: " +
                                 resultMessage(m_conn, set.get()));
}

HostConnection::~HostConnection()
{
    PQfinish(m_conn);
}

QString HostConnection::serverTime() const
{
    Result result(PQexec(m_conn, "SELECT sysdate() FROM dual"), &PQclear);
    // Exactly one row is required, which makes reading row 0 valid.
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        throw std::runtime_error("Não foi possível ler a hora do servidor: " +
                                 serverMessage(m_conn));
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

QString HostConnection::serverName() const
{
    // Each part is percent-encoded so that it cannot break the address: a database named "a b"
    // goes in as "a%20b". The host keeps its slashes, because it may be a socket directory such as
    // "/tmp".
    QByteArray name = "postgresql:///" + QUrl::toPercentEncoding(QString::fromUtf8(PQdb(m_conn)));
    name += "?host=" + QUrl::toPercentEncoding(QString::fromUtf8(PQhost(m_conn)), "/");
    if (const char *port = PQport(m_conn); port && *port)
        name += "&port=" + QUrl::toPercentEncoding(QString::fromUtf8(port));
    return QString::fromUtf8(name);
}

void HostConnection::writeHandOverRows(int language, int company) const
{
    // The password the session logged in with, from the conninfo or the password file; it
    // travels only inside this session and is never shown.
    const char *password = PQpass(m_conn);
    // Names and values alternate and become $1 to $10 in this order, while n_value 1 to 5 is
    // written out in the SQL. A new row therefore needs a change in both places.
    const QByteArrayList values = {
        "*BDE*SERVER NAME",     serverName().toUtf8(),
        "*BDE*USER NAME",       QByteArray(PQuser(m_conn)),
        "*BDE*PASSWORD",        QByteArray(password ? password : ""),
        "*BDE*LANGUAGE",        QByteArray::number(language),
        "*BDE*DEFAULT COMPANY", QByteArray::number(company),
    };
    std::vector<const char *> params;
    // A null pointer is how libpq receives SQL NULL, so an empty value is stored as NULL. The
    // pointers refer to the arrays in values, which must outlive the call.
    for (const QByteArray &value : values)
        params.push_back(value.isEmpty() ? nullptr : value.constData());
    Result result(PQexecParams(m_conn,
                               "INSERT INTO norva.norva_session (name, c_value, n_value) VALUES "
                               "($1, $2, 1), ($3, $4, 2), ($5, $6, 3), ($7, $8, 4), ($9, $10, 5)",
                               int(params.size()), nullptr, params.data(), nullptr, nullptr, 0),
                  &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error("Não foi possível gravar os parâmetros da sessão: " +
                                 serverMessage(m_conn));
}

QString HostConnection::clearHandOverRows() const
{
    Result result(PQexec(m_conn, "DELETE FROM norva.norva_session"), &PQclear);
    // Deleting no rows also counts as success, so it does no harm if the module has already
    // consumed them. A failure is returned, not thrown, so the caller can warn and carry on with
    // its cleanup.
    return PQresultStatus(result.get()) == PGRES_COMMAND_OK
               ? QString()
               : QString::fromStdString(serverMessage(m_conn));
}
