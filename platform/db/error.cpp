/*
 * Builds database errors and picks the exception class from the SQLSTATE's class or code, so
 * callers can catch a constraint, serialization or connection failure apart from a plain Error.
 */
#include "error.h"

namespace db {

// m_what is built from m_message, since message is already moved from; this needs m_message
// declared before it.
Error::Error(QString message, QString sqlState, QString sql, std::source_location location,
             bool transactionPoisoned)
    : m_message(std::move(message)), m_sqlState(std::move(sqlState)), m_sql(std::move(sql)),
      m_location(location), m_poisoned(transactionPoisoned), m_what(m_message.toStdString())
{}

void throwError(QString message, QString sqlState, QString sql, std::source_location location,
                bool transactionPoisoned)
{
    if (sqlState.startsWith(QLatin1String("23")))
        throw IntegrityError(message, sqlState, sql, location, transactionPoisoned);
    if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("40P01"))
        throw SerializationError(message, sqlState, sql, location, transactionPoisoned);
    if (sqlState.startsWith(QLatin1String("08")))
        throw ConnectionError(message, sqlState, sql, location, transactionPoisoned);
    throw Error(message, sqlState, sql, location, transactionPoisoned);
}

} // namespace db
