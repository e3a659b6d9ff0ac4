#include "memo.h"

namespace ui {

Memo::Memo(QWidget *parent, const QString &name) : Memo(parent, name, "TMemo") {}

Memo::Memo(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : QPlainTextEdit(parent), Control(this, vclClass)
{
    setObjectName(name);
    setTabChangesFocus(true);
    setColorRole(QPalette::Base);
    setColor(clWindow);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { fire(onChange); });
}

QStringList Memo::lines() const
{
    const QString all = toPlainText();
    if (all.isEmpty())
        return {};
    return all.split(QLatin1Char('\n'));
}

void Memo::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void Memo::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

} // namespace ui
