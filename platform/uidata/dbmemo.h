#pragma once

#include "dbcontrol.h"
#include <platform/ui/memo.h>

namespace ui {

/// A data-aware memo (TDBMemo): the field's text, several lines; typing puts the dataset in
/// edit, the text goes to the field on focus loss, post and hand-over (see FieldLink).
class DBMemo : public Memo, public DBControl
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent, const QString &name = {});

    void setReadOnly(bool readOnly) override;

protected:
    DBMemo(QWidget *parent, const QString &name, const QByteArray &vclClass);
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool m_loading = false;
};

/// The DevExpress data-aware memo (TcxDBMemo): the same behaviour, its own class.
class CxDBMemo : public DBMemo
{
    Q_OBJECT
public:
    explicit CxDBMemo(QWidget *parent, const QString &name = {}) : DBMemo(parent, name, "TcxDBMemo")
    {}
};

} // namespace ui
