#pragma once

#include "dbcontrol.h"
#include <platform/ui/checkbox.h>

namespace ui {

/// A data-aware check box (TDBCheckBox). Checked when the field's text equals one of the
/// checked values, unchecked for one of the unchecked values, grayed (or unchecked when grayed
/// is not allowed) otherwise. Values are lists separated by ';' compared without letter case;
/// a toggle writes the first one at once. Defaults "True"/"False"; Boolean fields use their
/// value. A toggle first puts the dataset in edit; when it cannot, the box does not change.
class DBCheckBox : public CheckBox, public DBControl
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent, const QString &name = {}, const QString &caption = {});

    const QString &valueChecked() const { return m_checked; }
    void setValueChecked(const QString &values);
    const QString &valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &values);

    void setReadOnly(bool readOnly) override;

protected:
    DBCheckBox(QWidget *parent, const QString &name, const QString &caption,
               const QByteArray &vclClass);
    void nextCheckState() override;

private:
    void loadField();

    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
};

/// The DevExpress data-aware check box (TcxDBCheckBox): the same behaviour, its own class.
class CxDBCheckBox : public DBCheckBox
{
    Q_OBJECT
public:
    explicit CxDBCheckBox(QWidget *parent, const QString &name = {}, const QString &caption = {})
        : DBCheckBox(parent, name, caption, "TcxDBCheckBox")
    {}
};

} // namespace ui
