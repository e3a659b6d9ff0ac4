#pragma once

#include "control.h"

#include <QComboBox>
#include <QStringList>

namespace ui {

/// A combo box (TComboBox): Items, ItemIndex, Text, Sorted, the drop-down-list style (choose
/// only) or the editable style. OnChange runs when the user chooses or types, not when code
/// sets ItemIndex or Text; OnCloseUp once each time a list that dropped down closes (chosen,
/// cancelled or left), after the choice is made, never for a box that hides or goes.
class ComboBox : public QComboBox, public Control
{
    Q_OBJECT

public:
    enum class Style { DropDown, DropDownList };

    explicit ComboBox(QWidget *parent, const QString &name = {}, Style style = Style::DropDownList);

    Style style() const { return isEditable() ? Style::DropDown : Style::DropDownList; }
    void setStyle(Style style);

    QStringList items() const;
    void setItems(const QStringList &items);
    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
    QString text() const { return currentText(); }
    /// Chooses the item with this text; an editable box shows any text.
    void setText(const QString &text);

    bool isSorted() const { return m_sorted; }
    void setSorted(bool sorted);

    bool isReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;

    void showPopup() override;
    void hidePopup() override;
    /// True while the list is dropped down.
    bool isDroppedDown() const { return m_droppedDown; }

    NotifyEvent onChange;
    NotifyEvent onCloseUp;

protected:
    ComboBox(QWidget *parent, const QString &name, Style style, const QByteArray &vclClass);
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_sorted = false;
    bool m_readOnly = false;
    bool m_byCode = false;
    bool m_droppedDown = false;
};

} // namespace ui
