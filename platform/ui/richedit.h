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
    void clearLines()
    {
        clear();
        m_lines.clear();
    }

    /// A line as it was added: its text, colour (original encoding) and weight.
    struct Line
    {
        QString text;
        int color = clWindowText;
        bool bold = false;
    };
    /// The lines added since the last clearLines, in order.
    const QList<Line> &coloredLines() const { return m_lines; }

    bool isReadOnly() const override { return QTextEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QTextEdit::setReadOnly(readOnly); }

private:
    QList<Line> m_lines;
};

} // namespace ui
