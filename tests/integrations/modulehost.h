#pragma once

// The module as the host leaves it for the outside-service clients: the shared data module whose
// Database1 ("Data_Base") holds the host's parameter list and is connected, and the
// installation's role password, so that the clients can open connections of their own.

#include <shell/U_DataModule_Library.h>
#include <shell/deploymentsettings.h>

#include <platform/db/database.h>

#include <tests/support/db_environment.h>

#include <memory>

namespace tests {

class ModuleHost
{
public:
    static constexpr const char *rolePassword = "senha-do-papel-nos-testes";

    /// `extraParams` go after the test login's parameter list ("DEFAULT COMPANY=2", ...).
    explicit ModuleHost(const QStringList &extraParams = {})
    {
        adminExec(QStringLiteral("SELECT norva.define_senha_papel('NORVA_USER', '%1')")
                      .arg(QLatin1String(rolePassword)),
                  {}, false);
        shell::DeploymentSettings::setOverride(QLatin1String(shell::DeploymentSettings::senhaPapel),
                                               QLatin1String(rolePassword));
        m_module = std::make_unique<TDataModule_Library>(nullptr);
        DataModule_Library = m_module.get();
        m_module->Database1->setParams(connectionParams() + extraParams);
        m_module->Database1->open();
    }
    ~ModuleHost()
    {
        DataModule_Library = nullptr;
        m_module.reset();
        shell::DeploymentSettings::clearOverrides();
    }
    ModuleHost(const ModuleHost &) = delete;
    ModuleHost &operator=(const ModuleHost &) = delete;

    /// The host's session.
    db::Database &session() { return *m_module->Database1; }

private:
    std::unique_ptr<TDataModule_Library> m_module;
};

} // namespace tests
