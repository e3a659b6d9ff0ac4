#pragma once

#include "fieldlink.h"
#include "radiogroup.h"

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

/// A data-aware radio group (TDBRadioGroup): the item whose value (Values, else its caption)
/// equals the field's text is chosen, none when no item has it. A click puts the dataset in edit
/// and writes the chosen item's value at once; when the dataset cannot edit, the choice reverts.
class DBRadioGroup : public RadioGroup
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent, const QString &name = {}, const QString &caption = {});

    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->dataField(); }
    void setDataField(const QString &name) { m_link->setDataField(name); }
    db::Field *field() const { return m_link->field(); }
    FieldLink *fieldLink() const { return m_link; }

    void setReadOnly(bool readOnly) override;
    /// Items and values changed: shows the field again.
    void refresh() { m_link->reload(); }

protected:
    DBRadioGroup(QWidget *parent, const QString &name, const QString &caption, const QByteArray &vclClass);

private:
    void userChose();

    FieldLink *m_link;
    bool m_loading = false;
};

/// The DevExpress data-aware radio group (TcxDBRadioGroup): the same behaviour, its own class.
class CxDBRadioGroup : public DBRadioGroup
{
    Q_OBJECT
public:
    explicit CxDBRadioGroup(QWidget *parent, const QString &name = {}, const QString &caption = {})
        : DBRadioGroup(parent, name, caption, "TcxDBRadioGroup")
    {
    }
};

} // namespace ui
