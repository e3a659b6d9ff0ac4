#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <vector>

namespace db {
class DataSource;
} // namespace db

namespace ui {

/// Runs update (in context) on every notification of source that can change what a
/// navigator or a row view shows: state, data, rows and current row, and when source is
/// destroyed (its QPointer holders then see none). Returns the connections.
std::vector<QMetaObject::Connection> watchDataSource(db::DataSource *source, QObject *context,
                                                     const std::function<void()> &update);

} // namespace ui
