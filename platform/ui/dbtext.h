#pragma once

#include "fieldlink.h"
#include "label.h"

namespace ui {

/// A data-aware label (TDBText): shows the field's display text of the current record.
class DBText : public Label
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent, const QString &name = {});

    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->dataField(); }
    void setDataField(const QString &name) { m_link->setDataField(name); }

private:
    FieldLink *m_link;
};

} // namespace ui
