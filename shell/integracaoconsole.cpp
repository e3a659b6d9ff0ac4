#include "integracaoconsole.h"

#include "U_NORVA.h"

#include <platform/db/field.h>
#include <platform/db/query.h>

namespace shell {

namespace {

// A resource whose API has an address and a name matching :nome_api.
QString recursosHabilitados(ApiNameMatch match)
{
    return QStringLiteral(R"SQL( FROM NORVA_MAT.INTEGRACAO_RECURSO ir
  JOIN NORVA_MAT.INTEGRACAO_API ia ON ia.id_integracao_api = ir.id_integracao_api
 WHERE ia.url IS NOT NULL AND )SQL") +
           apiNameCondition(match, QStringLiteral("ia"));
}

/// The first value of `coluna` of the enabled resources under `condicao`; empty when none.
QString primeiroValor(const QString &coluna, const QString &condicao, const QString &nomeApi,
                      const QString &valor, ApiNameMatch match)
{
    auto q = novaQuery(QStringLiteral("SELECT ") + coluna + recursosHabilitados(match) +
                       QStringLiteral(" AND ") + condicao +
                       QStringLiteral(" ORDER BY ir.id_integracao_recurso LIMIT 1"));
    q->paramByName(QStringLiteral("nome_api")).setAsString(nomeApi);
    q->paramByName(QStringLiteral("valor")).setAsString(valor);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

const QString kPorNome = QStringLiteral("UPPER(ir.nome_recurso) = UPPER(CAST(:valor AS varchar))");

} // namespace

QString apiNameCondition(ApiNameMatch match, const QString &alias)
{
    if (match == ApiNameMatch::Exact)
        return QStringLiteral("UPPER(%1.nome) = UPPER(CAST(:nome_api AS varchar))").arg(alias);
    return QStringLiteral("strpos(UPPER(%1.nome), UPPER(CAST(:nome_api AS varchar))) > 0")
        .arg(alias);
}

bool isResourceEnabled(const QString &nomeApi, const QString &nomeRecurso, ApiNameMatch match)
{
    return !primeiroValor(QStringLiteral("1"), kPorNome, nomeApi, nomeRecurso, match).isEmpty();
}

QString serviceName(const QString &nomeApi, const QString &nomeRecurso)
{
    // A resource without a path has none to post to: the name stands for it, as for a missing one.
    const QString servico = primeiroValor(QStringLiteral("ir.stored_procedure"), kPorNome, nomeApi,
                                          nomeRecurso, ApiNameMatch::Contained);
    return servico.isEmpty() ? nomeRecurso : servico;
}

QString resourceName(const QString &nomeApi, const QString &servico)
{
    const QString nome =
        primeiroValor(QStringLiteral("ir.nome_recurso"),
                      QStringLiteral("UPPER(ir.stored_procedure) = UPPER(CAST(:valor AS varchar))"),
                      nomeApi, servico, ApiNameMatch::Contained);
    return nome.isEmpty() ? servico : nome;
}

} // namespace shell
