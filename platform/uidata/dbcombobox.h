#pragma once

#include "dbcontrol.h"
#include <platform/ui/combobox.h>

namespace ui {

/// A data-aware combo box (TDBComboBox): the field's text chooses the item (an editable box shows
/// any text). Choosing an item puts the dataset in edit and writes its text at once; typed text
/// goes to the field on focus loss, post and hand-over.
class DBComboBox : public ComboBox, public DBControl
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent, const QString &name = {},
                        Style style = Style::DropDownList);

    void setReadOnly(bool readOnly) override;
};

} // namespace ui
