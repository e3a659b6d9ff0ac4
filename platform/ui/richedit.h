#pragma once

#include "control.h"

#include <QTextEdit>

namespace ui {

/// A rich-text log (TRichEdit): lines added with their own colour and weight.
class RichEdit : public QTextEdit, public Control
{
    Q_OBJECT

public:
    explicit RichEdit(QWidget *parent, const QString &name = {});

    /// Appends one line in the colour (original encoding) and weight given.
    void addLine(const QString &text, int color = clWindowText, bool bold = false);
    QString text() const { return toPlainText(); }
    QStringList lines() const;
    void clearLines() { clear(); }

    bool isReadOnly() const override { return QTextEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QTextEdit::setReadOnly(readOnly); }
};

} // namespace ui
