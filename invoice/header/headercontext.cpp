/*
 * Finds the header form's components by object name and uses them to reload the accounting account
 * of the document. The lookups share one helper and keep nothing, so each call searches the form
 * that headerForm() gives at that moment, and callers have to expect null.
 */
#include "headercontext.h"

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/form.h>

namespace header {

namespace {

// Name and type must both match: asking for a query under the name of a data source gives null.
template <typename T> T *componentOf(ui::Form *form, const QString &name)
{
    return form ? form->findChild<T *>(name) : nullptr;
}

} // namespace

db::Query *HeaderContext::query(const QString &name)
{
    return componentOf<db::Query>(headerForm(), name);
}

db::DataSource *HeaderContext::dataSource(const QString &name)
{
    return componentOf<db::DataSource>(headerForm(), name);
}

db::UpdateSql *HeaderContext::updateObject(const QString &name)
{
    return componentOf<db::UpdateSql>(headerForm(), name);
}

QObject *HeaderContext::component(const QString &name)
{
    return componentOf<QObject>(headerForm(), name);
}

bool HeaderContext::showing()
{
    ui::Form *form = headerForm();
    return form && form->isVisible();
}

void HeaderContext::verifica_conta_contabil(double codigo_empenho)
{
    db::Query *conta = query(QStringLiteral("Q_ContaContabil"));
    db::Query *nota = documento();
    if (!conta || !nota)
        return;
    // The rows of the former codigo_empenho are dropped before the parameters change, and the
    // company comes from the document's current row.
    conta->close();
    conta->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    conta->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    conta->open();
    // A document being inserted keeps that state; one merely being browsed is put into edit.
    if (nota->state() != db::DataSetState::Edit && nota->state() != db::DataSetState::Insert)
        nota->edit();
}

} // namespace header
