#include "sourcewatch.h"

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h> // before datasource.h, whose inline dataSet() needs Query

namespace ui {

std::vector<QMetaObject::Connection> watchDataSource(db::DataSource *source, QObject *context,
                                                     const std::function<void()> &update)
{
    auto run = [update] { update(); };
    return {
        QObject::connect(source, &db::DataSource::stateChanged, context, run),
        QObject::connect(source, &db::DataSource::dataChanged, context, run),
        QObject::connect(source, &db::DataSource::rowsReset, context, run),
        QObject::connect(source, &db::DataSource::rowInserted, context, run),
        QObject::connect(source, &db::DataSource::rowRemoved, context, run),
        QObject::connect(source, &db::DataSource::rowChanged, context, run),
        QObject::connect(source, &db::DataSource::currentRowChanged, context, run),
        // a data source that goes first leaves its watchers showing no dataset
        QObject::connect(source, &QObject::destroyed, context, run),
    };
}

} // namespace ui
