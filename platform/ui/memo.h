#pragma once

#include "control.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace ui {

/// A multi-line edit (TMemo): Lines, Text, ReadOnly, WordWrap; OnChange on every change.
/// Tab leaves the memo; Enter starts a new line.
class Memo : public QPlainTextEdit, public Control
{
    Q_OBJECT

public:
    explicit Memo(QWidget *parent, const QString &name = {});

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
    QStringList lines() const;
    void setLines(const QStringList &lines);
    void addLine(const QString &line) { appendPlainText(line); }

    bool wordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }
    void setWordWrap(bool wrap);

    bool isReadOnly() const override { return QPlainTextEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QPlainTextEdit::setReadOnly(readOnly); }

    /// Characters the memo takes, typed or pasted (0: no limit; MaxLength).
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    NotifyEvent onChange;

protected:
    Memo(QWidget *parent, const QString &name, const QByteArray &vclClass);

private:
    int m_maxLength = 0;
};

/// The memo takes no more than maxLength characters, typed or pasted: the surplus of what was
/// just put in is dropped before the cursor. A longer text it already holds (holdText) stays
/// whole unless the user shortens it.
void limitLength(QPlainTextEdit *memo, int maxLength);
/// The memo's text, set by the program, is not cut by its limit.
void holdText(QPlainTextEdit *memo, const QString &text);

} // namespace ui
