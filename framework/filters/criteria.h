#pragma once

// The criteria rows of the criteria filter, kept in a query whose rows live only in the cache.

#include <framework/filters/sqlrewrite.h>

class QObject;

namespace db {
class Query;
}

namespace framework {

/// A query of empty criteria rows (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2, blank-padded)
/// with cached updates and an update object of comments only: nothing reaches the database.
db::Query *createCriteriaQuery(QObject *owner, const QString &name, const QString &updateName);
/// The rows of a criteria query, in order.
QList<Criterion> criteriaOf(const db::Query &q);
/// Re-opens destino empty and appends every row of origem, field by field in field order.
void copyCriteria(db::Query &origem, db::Query &destino);

} // namespace framework
