/*
 * Binds a combo box to a field's text through m_link. Picking an item stores it at once, while
 * typing only marks the link modified and leaves the write for later; when the change is refused,
 * the field's value is loaded back.
 */
#include "dbcombobox.h"

#include "fieldtext.h"
#include <platform/ui/guard.h>

#include <platform/db/field.h>

#include <QLineEdit>

namespace ui {

DBComboBox::DBComboBox(QWidget *parent, const QString &name, Style style)
    : ComboBox(parent, name, style, "TDBComboBox"), DBControl(this)
{
    m_link->load = [this] {
        db::Field *f = m_link->field();
        const QString text = f ? fieldText(*f, false) : QString();
        // A text not in the list gives -1, which selects nothing; an editable box then still shows
        // it through setEditText.
        const int index = findText(text);
        setCurrentIndex(index);
        if (isEditable())
            setEditText(text);
    };
    m_link->write = [this] {
        if (db::Field *f = m_link->field())
            setFieldText(*f, currentText());
    };
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!beginChange()) {
            m_link->reload();
            return;
        }
        setCurrentIndex(index); // edit may have inserted a row and reloaded the box
        m_link->setModified();
        if (!guard(this, [&] { m_link->store(); }))
            m_link->reload();
    });
    // Only an editable box has a line edit. textEdited reports typing but not setEditText, so
    // loading a value does not start an edit.
    if (QLineEdit *edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (beginChange())
                m_link->setModified();
            else
                m_link->reload();
        });
}

void DBComboBox::setReadOnly(bool readOnly)
{
    ComboBox::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
}

} // namespace ui
