#pragma once

#include "sqllines.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace db {

/// How a modified row is written.
enum class UpdateMode {
    /// Only the assignments of the modify statement whose columns changed, and only while those
    /// columns still hold the values read: no row updated is a row someone else changed, and the
    /// apply is refused ("O registro foi alterado por outro usuário. ..."). The default.
    WhereChanged,
    /// The modify statement as written, for every modified row: every column it names, by key.
    /// For a dataset that must write whole rows.
    WhereKey,
};

/// The update object of a cached-updates dataset: the statements that write an inserted, a
/// modified and a deleted row. `:FIELD` is the row's new value, `:OLD_FIELD` the value as
/// fetched. A statement made only of comments (or empty) is a no-op. Replaceable at run time.
/// The modify statement is narrowed to the changed columns as updateMode() says.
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
    UpdateMode updateMode() const { return m_mode; }
    void setUpdateMode(UpdateMode mode) { m_mode = mode; }

private:
    SqlLines m_insert;
    SqlLines m_modify;
    SqlLines m_delete;
    UpdateMode m_mode = UpdateMode::WhereChanged;
};

/// A modify statement `UPDATE t SET col = value, ... WHERE condition` in parts, so that only some
/// of its assignments are sent. narrowable is false for any other shape (several statements, a
/// call, `SET (a, b) = ...`, a FROM or RETURNING, no WHERE): such a statement is sent whole.
struct ModifyParts
{
    struct Assignment
    {
        QString text;       ///< "col = value" as written
        QString target;     ///< the column assigned, as written
        QString column;     ///< the column assigned, without qualifier or quotes
        QStringList params; ///< the parameters of its value, as written
        QString plainParam; ///< the parameter when the value is that parameter alone
    };
    bool narrowable = false;
    QString head; ///< "UPDATE ... SET"
    std::vector<Assignment> assignments;
    QString condition; ///< after WHERE
    bool conditionHasOr = false;
};

ModifyParts splitModify(const QString &sql);
/// splitModify(sql), remembered for the last texts: a modify statement is narrowed at every row
/// written, its text read once.
std::shared_ptr<const ModifyParts> modifyParts(const QString &sql);

/// The statement with the assignments kept (indexes into parts.assignments), its condition and
/// each check (a condition ANDed to it), returning the columns named in returning (the values as
/// stored).
QString narrowedModify(const ModifyParts &parts, const std::vector<int> &kept,
                       const QStringList &checks, const QStringList &returning);

/// The columns of an insert statement `INSERT INTO t (col, ...) VALUES (value, ...)`
struct InsertColumn
{
    QString target;     ///< as written
    QString column;     ///< without quotes
    QString plainParam; ///< the parameter when its value is that parameter alone
};
/// The columns of an insert statement, empty for any other shape (several statements, a call,
/// no column list, a RETURNING of its own); an INSERT ... SELECT has no plain values.
std::vector<InsertColumn> insertColumns(const QString &sql);
/// insertColumns(sql), remembered for the last texts.
std::shared_ptr<const std::vector<InsertColumn>> keptInsertColumns(const QString &sql);

/// The statement returning the columns (none: the statement as written).
QString withReturning(const QString &sql, const QStringList &columns);

} // namespace db
