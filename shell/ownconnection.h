#pragma once

// Connections the module opens by itself (outside-service clients): a second session made from
// the parameter list the host handed to Database1, so that what it writes commits on its own and
// survives a rollback of the host's session.

#include <QFlags>

#include <memory>

namespace db {
class Database;
}

namespace shell {

/// The steps of the shell's session set-up a connection takes after its login.
enum class SessionStep {
    Role = 0x1,    ///< shell::enableRole
    Nls = 0x2,     ///< shell::setNlsParameters
    Company = 0x4, ///< shell::setDefaultCompany
};
Q_DECLARE_FLAGS(SessionSteps, SessionStep)

/// A new connected database from Database1's "SERVER NAME", "USER NAME", "PASSWORD" and
/// "DEFAULT COMPANY" (an absent name is empty), with `steps` run after every connect. The
/// credentials stay in memory, never in a log or a message.
/// @throw db::Error when the connection or a step fails; shell::Error when no data module exists
/// or a step's deployment setting is missing.
std::unique_ptr<db::Database> openOwnConnection(SessionSteps steps);

} // namespace shell

Q_DECLARE_OPERATORS_FOR_FLAGS(shell::SessionSteps)
