/*
 * Shows the bound field's display text in a label; no write callback is set, so the link never
 * stores.
 */
#include "dbtext.h"

#include "fieldtext.h"
#include <platform/ui/vclclass.h>

#include <platform/db/field.h>

namespace ui {

DBText::DBText(QWidget *parent, const QString &name) : Label(parent, name), DBControl(this)
{
    setVclClass(this, "TDBText");
    m_link->load = [this] {
        db::Field *f = m_link->field();
        setText(f ? fieldText(*f, true) : QString());
    };
}

} // namespace ui
