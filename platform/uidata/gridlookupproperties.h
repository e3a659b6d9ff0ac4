#pragma once

#include "grideditproperties.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h> // before datasource.h, whose inline dataSet() needs Query

#include <QPointer>
#include <QVariant>

namespace ui {

/// The list editor of a grid column (TcxEditRepositoryLookupComboBoxItem, a column's lookup combo
/// properties): the list comes from a data source (ListSource); a cell shows the ListField of the
/// list row whose KeyField equals the field's value (empty when no row has it), and the editor, a
/// drop-down list of the ListField texts, stores the chosen row's key (a row with a null key
/// clears the field). Keys compare as numbers when both are numbers, else as texts.
///
/// The editor opens as any other: typing into the cell (the typed letters pick the first item
/// that begins with them, as they are typed), F2, or a click on the drop-down arrow drawn at the
/// right of the cell (on the focused row, or on every row with ShowButtons::Always), which also
/// drops the list down; Alt+Down and F4 drop it down too, Up and Down step through the items. A
/// choice is written to the field at once (the row goes into edit and posts when it is left).
class GridLookupProperties : public GridEditProperties
{
    Q_OBJECT
public:
    explicit GridLookupProperties(QObject *parent, const QString &name = {});

    db::DataSource *listSource() const { return m_listSource; }
    void setListSource(db::DataSource *source) { m_listSource = source; }
    const QString &keyField() const { return m_keyField; }
    void setKeyField(const QString &name) { m_keyField = name; }
    const QString &listField() const { return m_listField; }
    void setListField(const QString &name) { m_listField = name; }

    /// Rows of the list (0 while its dataset is closed).
    int rowCount() const;
    /// The key and the shown text of list row.
    QVariant keyAt(int row) const;
    QString textAt(int row) const;
    /// The list row of key; -1 when no row has it.
    int rowOfKey(const QVariant &key) const;
    /// What a cell holding key shows.
    QString textOf(const QVariant &key) const;

private:
    db::Query *list() const;

    QPointer<db::DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
};

} // namespace ui
