#pragma once

#include <QString>

#include <exception>
#include <source_location>
#include <string>

namespace db {

/// The silent exception: a check that aborts stops the action and shows nothing.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

/// A failure reported by the database server.
class Error : public std::exception
{
public:
    Error(QString message, QString sqlState = {}, QString sql = {},
          std::source_location location = std::source_location::current(),
          bool transactionPoisoned = false);

    /// The server's full text: primary message, then detail and hint.
    const QString &message() const { return m_message; }
    const QString &sqlState() const { return m_sqlState; }
    const QString &sql() const { return m_sql; }
    const std::source_location &location() const { return m_location; }
    bool transactionPoisoned() const { return m_poisoned; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    QString m_sqlState;
    QString m_sql;
    std::source_location m_location;
    bool m_poisoned;
    std::string m_what;
};

/// Unique or foreign-key violation (SQLSTATE class 23).
class IntegrityError : public Error
{
public:
    using Error::Error;
};

/// Serialization failure or deadlock (40001, 40P01).
class SerializationError : public Error
{
public:
    using Error::Error;
};

/// The connection to the server was lost or is not there (class 08).
class ConnectionError : public Error
{
public:
    using Error::Error;
};

/// A caller's mistake: unknown field or parameter, a query of the wrong shape.
class UsageError : public std::exception
{
public:
    explicit UsageError(QString message)
        : m_message(std::move(message)), m_what(m_message.toStdString())
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

/// Throws the subclass of Error that fits the SQLSTATE.
[[noreturn]] void throwError(QString message, QString sqlState, QString sql,
                             std::source_location location, bool transactionPoisoned = false);

} // namespace db
