#pragma once

#include "dbcontrol.h"
#include <platform/ui/radiogroup.h>

namespace ui {

/// A data-aware radio group (TDBRadioGroup): the item whose value (Values, else its caption)
/// equals the field's text is chosen, none when no item has it. A click puts the dataset in edit
/// and writes the chosen item's value at once; when the dataset cannot edit, the choice reverts.
class DBRadioGroup : public RadioGroup, public DBControl
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent, const QString &name = {}, const QString &caption = {});

    void setReadOnly(bool readOnly) override;
    /// Items and values changed: shows the field again.
    void refresh() { m_link->reload(); }

protected:
    DBRadioGroup(QWidget *parent, const QString &name, const QString &caption,
                 const QByteArray &vclClass);

private:
    void userChose();

    bool m_loading = false;
};

/// The DevExpress data-aware radio group (TcxDBRadioGroup): the same behaviour, its own class.
class CxDBRadioGroup : public DBRadioGroup
{
    Q_OBJECT
public:
    explicit CxDBRadioGroup(QWidget *parent, const QString &name = {}, const QString &caption = {})
        : DBRadioGroup(parent, name, caption, "TcxDBRadioGroup")
    {}
};

} // namespace ui
