/*
 * Ties a radio group to a dataset field in both directions. The link's load callback turns the
 * field's text into a chosen item, while a click runs userChose(), which asks the link for edit
 * state and stores the new value at once. m_loading makes userChose() return early while code is
 * setting the item.
 */
#include "dbradiogroup.h"

#include "fieldtext.h"
#include <platform/ui/guard.h>
#include <platform/ui/vclclass.h>

#include <platform/db/field.h>

#include <QButtonGroup>

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget *parent, const QString &name, const QString &caption)
    : DBRadioGroup(parent, name, caption, "TDBRadioGroup")
{}

DBRadioGroup::DBRadioGroup(QWidget *parent, const QString &name, const QString &caption,
                           const QByteArray &vclClass)
    : RadioGroup(parent, name, caption), DBControl(this)
{
    setVclClass(this, vclClass);
    m_link->load = [this] {
        db::Field *f = m_link->field();
        m_loading = true;
        setValue(f && !f->isNull() ? fieldText(*f, false) : QString());
        // A null field must show no choice, even if an item's own value is the empty text just
        // passed to setValue().
        if (!f || f->isNull())
            setItemIndex(-1);
        m_loading = false;
    };
    m_link->write = [this] {
        if (db::Field *f = m_link->field())
            setFieldText(*f, value());
    };
    // Runs after the group's own handler has chosen the item.
    if (auto *group = findChild<QButtonGroup *>())
        connect(group, &QButtonGroup::idClicked, this, [this] { userChose(); });
}

void DBRadioGroup::setReadOnly(bool readOnly)
{
    RadioGroup::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
}

void DBRadioGroup::userChose()
{
    if (m_loading || RadioGroup::isReadOnly())
        return;
    db::Field *f = m_link->field();
    if (f && fieldText(*f, false) == value() && !f->isNull())
        return;
    const int chosen = itemIndex();
    bool ok = false;
    guard(this, [&] { ok = m_link->edit(); });
    if (!ok) {
        m_link->reload();
        return;
    }
    // Edit may insert into an empty dataset, which reloads the group.
    m_loading = true;
    setItemIndex(chosen);
    m_loading = false;
    // Must come after edit(), since a reload there clears the mark and store() writes nothing
    // without it.
    m_link->setModified();
    if (!guard(this, [&] { m_link->store(); }))
        m_link->reload();
}

} // namespace ui
