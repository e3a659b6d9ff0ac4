/*
 * Creates a query from a SQL text, binds its values by name before opening it, and gives the
 * caller either the open query or just its first value.
 */
#include "consulta.h"

#include <platform/db/query.h>
#include <shell/U_NORVA.h>

namespace payables {

std::unique_ptr<db::Query> abre(const char *sql, Binds binds)
{
    std::unique_ptr<db::Query> q = shell::novaQuery(QString::fromUtf8(sql));
    for (const auto &[nome, valor] : binds)
        q->paramByName(QString::fromLatin1(nome)).setValue(valor);
    q->open();
    return q;
}

QVariant primeiro(const char *sql, Binds binds)
{
    const std::unique_ptr<db::Query> q = abre(sql, binds);
    return q->isEmpty() ? QVariant() : q->field(0).value();
}

} // namespace payables
