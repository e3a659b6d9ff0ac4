#pragma once

// The integration console's rule of an enabled resource and its two name lookups, on the host's
// session ("Data_Base").

#include <QString>

namespace shell {

/// How the console's API name is compared with the caller's (both in upper case).
enum class ApiNameMatch {
    Contained, ///< the console's name contains the caller's (strpos: '%' and '_' are letters)
    Exact,     ///< the names are equal
};

/// The condition on the API name of `INTEGRACAO_API` under `alias`, against the bound `:nome_api`.
QString apiNameCondition(ApiNameMatch match, const QString &alias);

/// A resource of that name (letter case ignored) under an API with an address whose name matches.
bool isResourceEnabled(const QString &nomeApi, const QString &nomeRecurso,
                       ApiNameMatch match = ApiNameMatch::Contained);

/// The service path (`stored_procedure`) of the enabled resource; the resource name itself when
/// there is none or it has no path.
QString serviceName(const QString &nomeApi, const QString &nomeRecurso);

/// The name of the resource whose path is `servico` (letter case ignored) under an enabled API;
/// `servico` itself when there is none.
QString resourceName(const QString &nomeApi, const QString &servico);

} // namespace shell
