#pragma once

#include "dbcontrol.h"
#include <platform/ui/combobox.h>

namespace ui {

class DataSetModel;
class GridColumn;

/// A data-aware lookup combo box (TDBLookupComboBox): the list comes from a list data source
/// (ListSource), shows its ListField and stores its KeyField in the bound field. Choosing an
/// item puts the dataset in edit, writes the key at once and makes that row the list dataset's
/// current row. Unbound, it keeps the key itself (keyValue/setKeyValue locate the list row).
class DBLookupComboBox : public ComboBox, public DBControl
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent, const QString &name = {});

    db::DataSource *listSource() const;
    void setListSource(db::DataSource *source);
    const QString &keyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    QString listField() const;
    void setListField(const QString &name);

    /// The key shown: the field's value when bound, else the one chosen or set.
    QVariant keyValue() const;
    /// Shows the item of key (none when the list has no such key) and makes its row current in
    /// the list dataset; when bound, writes it to the field (the dataset goes into edit).
    void setKeyValue(const QVariant &key);

    void setReadOnly(bool readOnly) override;

private:
    void showKey();
    int rowOfKey(const QVariant &key) const;
    void choose(int row);

    DataSetModel *m_list;
    GridColumn *m_listColumn;
    QString m_keyField;
    QVariant m_key;
};

} // namespace ui
