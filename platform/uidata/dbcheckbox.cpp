/*
 * Binds a check box to a field through m_link: load turns the field's value into a check state,
 * and write turns the state back into a value. A click goes through nextCheckState, which puts the
 * dataset in edit, changes the box, marks the link modified and stores, in that order.
 */
#include "dbcheckbox.h"

#include "fieldtext.h"
#include <platform/ui/guard.h>
#include <platform/ui/vclclass.h>

#include <platform/db/field.h>

namespace ui {

// Spaces around an item are ignored, so "1; Yes" matches "yes". Empty items count: "1;" also
// matches an empty text.
static bool matches(const QString &values, const QString &text)
{
    const QStringList list = values.split(QLatin1Char(';'));
    for (const QString &v : list)
        if (v.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

static QString firstValue(const QString &values)
{
    return values.section(QLatin1Char(';'), 0, 0).trimmed();
}

DBCheckBox::DBCheckBox(QWidget *parent, const QString &name, const QString &caption)
    : DBCheckBox(parent, name, caption, "TDBCheckBox")
{}

DBCheckBox::DBCheckBox(QWidget *parent, const QString &name, const QString &caption,
                       const QByteArray &vclClass)
    : CheckBox(parent, name, caption), DBControl(this)
{
    setVclClass(this, vclClass);
    m_link->load = [this] { loadField(); };
    m_link->write = [this] {
        db::Field *f = m_link->field();
        if (!f)
            return;
        if (f->kind() == db::FieldKind::Boolean)
            f->setAsBoolean(checkState() == Qt::Checked);
        else if (checkState() == Qt::PartiallyChecked)
            f->clear();
        else
            setFieldText(*f, firstValue(checkState() == Qt::Checked ? m_checked : m_unchecked));
    };
}

void DBCheckBox::setValueChecked(const QString &values)
{
    m_checked = values;
    // The same field value may now mean another state, so the box is loaded again.
    m_link->reload();
}

void DBCheckBox::setValueUnchecked(const QString &values)
{
    m_unchecked = values;
    m_link->reload();
}

void DBCheckBox::setReadOnly(bool readOnly)
{
    CheckBox::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
}

void DBCheckBox::loadField()
{
    db::Field *f = m_link->field();
    // Grayed is the start value and stays for a null field, no field or a text in neither list.
    // Checked values are tried first, so a text in both lists checks the box.
    Qt::CheckState state = Qt::PartiallyChecked;
    if (f && !f->isNull()) {
        if (f->kind() == db::FieldKind::Boolean)
            state = f->asBoolean() ? Qt::Checked : Qt::Unchecked;
        else if (matches(m_checked, fieldText(*f, false)))
            state = Qt::Checked;
        else if (matches(m_unchecked, fieldText(*f, false)))
            state = Qt::Unchecked;
    }
    if (state == Qt::PartiallyChecked && !isTristate())
        state = Qt::Unchecked;
    setCheckState(state);
}

void DBCheckBox::nextCheckState()
{
    // Edit may insert into an empty dataset, which reloads the box: toggle what the user saw.
    const Qt::CheckState seen = checkState();
    bool ok = false;
    guard(this, [&] { ok = m_link->edit(); });
    if (!ok)
        return;
    // A grayed box becomes checked, and a click never leads back to grayed, even when the box
    // allows that state.
    setCheckState(seen == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_link->setModified();
    guard(this, [&] { m_link->store(); });
}

} // namespace ui
