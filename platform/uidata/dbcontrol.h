#pragma once

#include "fieldlink.h"

class QWidget;

namespace ui {

/// What every data-aware control offers: DataSource and DataField (rebindable at run time) and
/// its link to the field. Mixed into the control: `class DBEdit : public Edit, public DBControl`.
class DBControl
{
public:
    explicit DBControl(QWidget *self) : m_self(self), m_link(new FieldLink(self)) {}
    /// Runs after the control's own destructor and before its widget's (the mixin is the second
    /// base): the link lets go while the widget still stands, so the focus-out of a dying
    /// control neither writes nor shows anything.
    virtual ~DBControl() { m_link->release(); }
    DBControl(const DBControl &) = delete;
    DBControl &operator=(const DBControl &) = delete;

    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->dataField(); }
    void setDataField(const QString &name) { m_link->setDataField(name); }
    db::Field *field() const { return m_link->field(); }
    FieldLink *fieldLink() const { return m_link; }

protected:
    /// The user starts a change: asks the dataset for edit through the guard. False when the
    /// change must be rejected.
    bool beginChange();

    QWidget *m_self;
    FieldLink *m_link;
};

} // namespace ui
