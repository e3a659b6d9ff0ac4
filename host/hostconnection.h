#pragma once

#include <QString>

typedef struct pg_conn PGconn;

/// The host's own database session, which the module adopts through DBSync.
class HostConnection
{
public:
    /// Connects with libpq (an empty conninfo takes everything from the libpq environment) and
    /// enables the role NORVA_USER with the installation's role password (the deployment
    /// setting `seguranca/senha_papel`): a login holds no data rights of its own.
    /// @throw std::runtime_error with the server's message when either fails.
    explicit HostConnection(const QString &conninfo);
    ~HostConnection();
    HostConnection(const HostConnection &) = delete;
    HostConnection &operator=(const HostConnection &) = delete;

    PGconn *handle() const { return m_conn; }

    /// The server's clock as the database prints it.
    /// @throw std::runtime_error
    QString serverTime() const;

    /// Where this session is connected, as a connection address without user or password.
    QString serverName() const;

    /// Writes the session hand-over rows that DBSync reads: SERVER NAME, USER NAME, PASSWORD,
    /// LANGUAGE and DEFAULT COMPANY, in that order, in one statement.
    /// @throw std::runtime_error
    void writeHandOverRows(int language, int company) const;

    /// Deletes this session's hand-over rows, so that the password does not stay in the table
    /// when the module left them. Returns the server's message when that fails, else empty.
    QString clearHandOverRows() const;

private:
    void enableRole(const QString &password);

    PGconn *m_conn = nullptr;
};
