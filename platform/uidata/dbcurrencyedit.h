#pragma once

#include "dbedit.h"

namespace ui {

/// The DevExpress data-aware currency edit (TcxDBCurrencyEdit): a number shown with a display
/// format (the control's own, else the field's; ",0.00" by default), typed with the decimal
/// comma while focused, right aligned. The empty text stores NULL; other text that is no number
/// is refused with a message when the edit is left.
class DBCurrencyEdit : public DBEdit
{
    Q_OBJECT
public:
    explicit DBCurrencyEdit(QWidget *parent, const QString &name = {});

    /// The control's display format (empty = the field's, else none).
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    /// The number shown (nothing when empty).
    std::optional<double> value() const;

protected:
    DBCurrencyEdit(QWidget *parent, const QString &name, const QByteArray &vclClass,
                   const QString &format);
    QString fieldText(const db::Field &field, bool editing) const override;
    void writeText(db::Field &field, const QString &text) override;
    void loaded(const db::Field *field) override;

private:
    QString m_displayFormat;
};

/// The DevExpress data-aware calculator edit (TcxDBCalcEdit): a number edit whose display
/// format is the field's unless set.
class DBCalcEdit : public DBCurrencyEdit
{
    Q_OBJECT
public:
    explicit DBCalcEdit(QWidget *parent, const QString &name = {})
        : DBCurrencyEdit(parent, name, "TcxDBCalcEdit", QString())
    {}
};

} // namespace ui
