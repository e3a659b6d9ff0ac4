#pragma once

#include "control.h"
#include "editmask.h"

#include <QLineEdit>

namespace ui {

/// A one-line edit (TEdit), with an optional edit mask changeable at run time.
///
/// text()/setText() are the original's Text: with a mask, the value without or with the
/// literals as the mask says; editText() is what the user sees (literals and blanks).
/// OnChange runs on every change of the text, by the user or by code, as in the original.
class Edit : public QLineEdit, public Control
{
    Q_OBJECT

public:
    enum class CharCase { Normal, Upper, Lower };

    explicit Edit(QWidget *parent, const QString &name = {});

    QString text() const;
    void setText(const QString &text);
    QString editText() const
    {
        syncDisplay();
        return displayText();
    }

    QString editMask() const { return m_mask.mask(); }
    /// Sets the mask; the current value is kept and shown in the new mask.
    void setEditMask(const QString &mask);
    const EditMask &mask() const { return m_mask; }

    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase charCase);

    bool isReadOnly() const override { return QLineEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QLineEdit::setReadOnly(readOnly); }

    NotifyEvent onChange;

protected:
    Edit(QWidget *parent, const QString &name, const QByteArray &vclClass);
    void focusInEvent(QFocusEvent *event) override;
    /// Brings what the edit shows up to date before it is read or set: a data-aware edit that
    /// is not on screen may show its field later.
    virtual void syncDisplay() const {}

private:
    EditMask m_mask;
    CharCase m_charCase = CharCase::Normal;
};

} // namespace ui
