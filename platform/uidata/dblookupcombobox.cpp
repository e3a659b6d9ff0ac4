/*
 * Offers the rows of a list dataset in a drop-down and stores the chosen row's key in a bound
 * field, or in m_key when no field is bound. A user's choice goes through choose() to
 * setKeyValue(), while field loads and list resets go through showKey(), which finds the row for
 * the current key. Combo rows are used directly as row numbers of the list dataset.
 */
#include "dblookupcombobox.h"

#include "datasetmodel.h"
#include <platform/ui/guard.h>

#include <platform/db/field.h>

namespace ui {

DBLookupComboBox::DBLookupComboBox(QWidget *parent, const QString &name)
    : ComboBox(parent, name, Style::DropDownList, "TDBLookupComboBox"), DBControl(this),
      m_list(new DataSetModel(this)), m_listColumn(new GridColumn(this))
{
    m_list->setColumns({m_listColumn});
    setModel(m_list);
    m_link->load = [this] { showKey(); };
    m_link->write = [this] {
        db::Field *f = m_link->field();
        db::Query *q = m_list->dataSet();
        db::Field *key = q ? q->findField(m_keyField) : nullptr;
        const int row = currentIndex();
        if (!f || !key)
            return;
        // With no row selected the field receives a null value.
        f->setValue(row >= 0 && row < q->rowCount() ? q->valueAt(row, key->index()) : QVariant());
    };
    // Connected after setModel(), so the combo box handles the reset itself first and showKey()
    // then has the last word on the index.
    connect(m_list, &QAbstractItemModel::modelReset, this, [this] { showKey(); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) { choose(row); });
}

db::DataSource *DBLookupComboBox::listSource() const
{
    return m_list->dataSource();
}

void DBLookupComboBox::setListSource(db::DataSource *source)
{
    m_list->setDataSource(source);
}

void DBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    showKey();
}

QString DBLookupComboBox::listField() const
{
    return m_listColumn->fieldName();
}

void DBLookupComboBox::setListField(const QString &name)
{
    m_listColumn->setFieldName(name);
    m_list->setColumns({m_listColumn});
}

void DBLookupComboBox::setReadOnly(bool readOnly)
{
    ComboBox::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
}

QVariant DBLookupComboBox::keyValue() const
{
    if (db::Field *f = m_link->field())
        return f->value();
    return m_key;
}

// Scans the list from the top and returns the first match, so with duplicate keys the earliest row
// wins. Values are compared as text, which lets an integer 5 match a string "5". A null key
// matches nothing.
int DBLookupComboBox::rowOfKey(const QVariant &key) const
{
    db::Query *q = m_list->dataSet();
    db::Field *k = q ? q->findField(m_keyField) : nullptr;
    if (!k || key.isNull())
        return -1;
    const QString wanted = key.toString();
    for (int r = 0; r < q->rowCount(); ++r)
        if (q->valueAt(r, k->index()).toString() == wanted)
            return r;
    return -1;
}

void DBLookupComboBox::showKey()
{
    setCurrentIndex(rowOfKey(keyValue()));
}

void DBLookupComboBox::setKeyValue(const QVariant &key)
{
    const int row = rowOfKey(key);
    if (!m_link->field()) {
        // The key is kept even if the list has no such row yet; showKey() finds it after a later
        // list reset.
        m_key = key;
        setCurrentIndex(row);
        if (row >= 0)
            m_list->dataSet()->setCurrentRow(row);
        return;
    }
    if (!m_link->edit())
        return;
    setCurrentIndex(row);
    // The index is set before this point because the write callback takes the key from
    // currentIndex(). A refused edit() has already returned, leaving both the index and the field
    // alone.
    m_link->setModified();
    m_link->store();
    if (row >= 0)
        m_list->dataSet()->setCurrentRow(row);
}

void DBLookupComboBox::choose(int row)
{
    guard(this, [&] {
        db::Query *q = m_list->dataSet();
        db::Field *k = q ? q->findField(m_keyField) : nullptr;
        if (!k || row < 0 || row >= q->rowCount())
            return;
        setKeyValue(q->valueAt(row, k->index()));
    });
    // The combo box has already moved to the clicked row when activated arrives. If the change was
    // refused or failed, the key is still the old one and the display is put back to it.
    if (currentIndex() != rowOfKey(keyValue()))
        showKey();
}

} // namespace ui
