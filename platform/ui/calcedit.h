#pragma once

#include "control.h"

#include <QLineEdit>

#include <optional>

namespace ui {

/// A number edit with a display format (TcxCalcEdit; CurrencyEdit for TcxCurrencyEdit).
/// Out of focus it shows the value in its display format ("###,###,##0.00"); in focus the plain
/// number ("1234,5"). The value may be empty. OnChange runs when the value changes.
class CalcEdit : public QLineEdit, public Control
{
    Q_OBJECT

public:
    explicit CalcEdit(QWidget *parent, const QString &name = {});

    std::optional<double> value() const { return m_value; }
    void setValue(std::optional<double> value);
    double valueOr(double fallback) const { return m_value.value_or(fallback); }

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    bool isReadOnly() const override { return QLineEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QLineEdit::setReadOnly(readOnly); }

    NotifyEvent onChange;

protected:
    CalcEdit(QWidget *parent, const QString &name, const QByteArray &vclClass,
             const QString &displayFormat);
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commitTyped();
    void showValue(bool editing);

    std::optional<double> m_value;
    QString m_displayFormat;
};

/// The currency edit (TcxCurrencyEdit): a CalcEdit with two decimals by default.
class CurrencyEdit : public CalcEdit
{
    Q_OBJECT

public:
    explicit CurrencyEdit(QWidget *parent, const QString &name = {})
        : CalcEdit(parent, name, "TcxCurrencyEdit", QStringLiteral(",0.00"))
    {}
};

} // namespace ui
