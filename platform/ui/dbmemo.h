#pragma once

#include "fieldlink.h"
#include "memo.h"

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

/// A data-aware memo (TDBMemo): the field's text, several lines; typing puts the dataset in
/// edit, the text goes to the field on focus loss, post and hand-over (see FieldLink).
class DBMemo : public Memo
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent, const QString &name = {});

    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->dataField(); }
    void setDataField(const QString &name) { m_link->setDataField(name); }
    db::Field *field() const { return m_link->field(); }
    FieldLink *fieldLink() const { return m_link; }

    void setReadOnly(bool readOnly) override;

protected:
    DBMemo(QWidget *parent, const QString &name, const QByteArray &vclClass);
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool beginChange();

    FieldLink *m_link;
    bool m_loading = false;
};

/// The DevExpress data-aware memo (TcxDBMemo): the same behaviour, its own class.
class CxDBMemo : public DBMemo
{
    Q_OBJECT
public:
    explicit CxDBMemo(QWidget *parent, const QString &name = {}) : DBMemo(parent, name, "TcxDBMemo") {}
};

} // namespace ui
