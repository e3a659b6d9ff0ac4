#include "headercontext.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/form.h>

namespace header {

namespace {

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

} // namespace header
