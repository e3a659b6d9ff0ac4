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

    NotifyEvent onChange;

protected:
    Memo(QWidget *parent, const QString &name, const QByteArray &vclClass);
};

} // namespace ui
