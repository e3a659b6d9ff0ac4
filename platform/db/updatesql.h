#pragma once

#include "sqllines.h"

#include <QObject>

namespace db {

/// The update object of a cached-updates dataset: the statements that write an inserted, a
/// modified and a deleted row. `:FIELD` is the row's new value, `:OLD_FIELD` the value as
/// fetched. A statement made only of comments (or empty) is a no-op. Replaceable at run time.
class UpdateSql : public QObject
{
    Q_OBJECT
public:
    explicit UpdateSql(QObject *parent = nullptr) : QObject(parent) {}

    SqlLines &insertSql() { return m_insert; }
    SqlLines &modifySql() { return m_modify; }
    SqlLines &deleteSql() { return m_delete; }
    const SqlLines &insertSql() const { return m_insert; }
    const SqlLines &modifySql() const { return m_modify; }
    const SqlLines &deleteSql() const { return m_delete; }
    void setInsertSql(const QString &sql) { m_insert.setText(sql); }
    void setModifySql(const QString &sql) { m_modify.setText(sql); }
    void setDeleteSql(const QString &sql) { m_delete.setText(sql); }

private:
    SqlLines m_insert;
    SqlLines m_modify;
    SqlLines m_delete;
};

} // namespace db
