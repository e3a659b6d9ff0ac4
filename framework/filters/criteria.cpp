/*
 * Keeps criteria rows in a query used as an in-memory table: createCriteriaQuery builds it,
 * copyCriteria carries rows from one such query to another, and criteriaOf reads them out as plain
 * values for criterionSql.
 */
#include <framework/filters/criteria.h>

#include <platform/db/query.h>
#include <platform/db/updatesql.h>

namespace framework {

db::Query *createCriteriaQuery(QObject *owner, const QString &name, const QString &updateName)
{
    auto *q = new db::Query(owner);
    q->setObjectName(name);
    q->setDatabaseName(QStringLiteral("Data_base"));
    // The condition 1 = 0 yields columns but no rows. The casts set the field widths, for instance
    // 2 characters for "OU" and 15 for operator names such as "MAIOR IGUAL".
    q->setSql(QStringLiteral("SELECT CAST(' ' AS CHAR(2)) CONECTOR, CAST(' ' AS CHAR(30)) CAMPO, "
                             "CAST(' ' AS CHAR(15)) OPERADOR,\n"
                             "       CAST(' ' AS CHAR(40)) VALOR1, CAST(' ' AS CHAR(40)) VALOR2\n"
                             "FROM DUAL where 1 = 0"));
    auto *upd = new db::UpdateSql(owner);
    upd->setObjectName(updateName);
    upd->setModifySql(QStringLiteral("/* inserido para permitir alterar */"));
    upd->setInsertSql(QStringLiteral("/* inserido para permitir inserir */"));
    upd->setDeleteSql(QStringLiteral("/* inserido para permitir excluir */"));
    q->setCachedUpdates(true);
    q->setUpdateObject(upd);
    return q;
}

QList<Criterion> criteriaOf(const db::Query &q)
{
    QList<Criterion> out;
    // A closed query counts as having no criteria.
    if (!q.isActive())
        return out;
    const int conector = q.fieldByName(QStringLiteral("CONECTOR")).index();
    const int campo = q.fieldByName(QStringLiteral("CAMPO")).index();
    const int operador = q.fieldByName(QStringLiteral("OPERADOR")).index();
    const int valor1 = q.fieldByName(QStringLiteral("VALOR1")).index();
    const int valor2 = q.fieldByName(QStringLiteral("VALOR2")).index();
    for (int row = 0; row < q.rowCount(); ++row)
        out << Criterion{q.valueAt(row, conector).toString(), q.valueAt(row, campo).toString(),
                         q.valueAt(row, operador).toString(), q.valueAt(row, valor1).toString(),
                         q.valueAt(row, valor2).toString()};
    return out;
}

// The rows of destino are discarded first, so the two must be different queries. A closed origem
// leaves destino open and empty.
void copyCriteria(db::Query &origem, db::Query &destino)
{
    destino.close();
    destino.openEmpty();
    if (!origem.isActive())
        return;
    for (int row = 0; row < origem.rowCount(); ++row) {
        destino.append();
        // Fields are paired by position, so both queries need the same column order; surplus
        // columns on either side are ignored.
        for (int c = 0; c < origem.fieldCount() && c < destino.fieldCount(); ++c)
            destino.field(c).setValue(origem.valueAt(row, c));
        destino.post();
    }
    if (!destino.isEmpty())
        destino.first();
}

} // namespace framework
