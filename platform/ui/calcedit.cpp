/*
 * Keeps an optional number apart from the text that shows it. Focus in swaps the formatted text
 * for the plain number; Enter or focus out parses the text back through setValue, which stores,
 * redraws and reports a change.
 */
#include "calcedit.h"

#include "formats.h"

#include <QRegularExpressionValidator>

namespace ui {

CalcEdit::CalcEdit(QWidget *parent, const QString &name)
    : CalcEdit(parent, name, "TcxCalcEdit", QString())
{}

CalcEdit::CalcEdit(QWidget *parent, const QString &name, const QByteArray &vclClass,
                   const QString &displayFormat)
    : QLineEdit(parent), Control(this, vclClass), m_displayFormat(displayFormat)
{
    setObjectName(name);
    setColorRole(QPalette::Base);
    setColor(clWindow);
    setAlignment(Qt::AlignRight);
    const FormatSettings &s = formatSettings();
    // Built once, from the separators in force at construction; it limits the characters and
    // leaves the grouping of thousands to parseFloat.
    const QString pattern = QStringLiteral("[+-]?[0-9%1]*%2?[0-9]*")
                                .arg(QRegularExpression::escape(s.thousandSeparator),
                                     QRegularExpression::escape(s.decimalSeparator));
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    connect(this, &QLineEdit::returnPressed, this, [this] { commitTyped(); });
}

void CalcEdit::setValue(std::optional<double> value)
{
    const bool changed = value != m_value;
    // Stored before onChange fires, so a handler reads the new value; setting an equal value only
    // redraws.
    m_value = value;
    showValue(hasFocus());
    if (changed)
        fire(onChange);
}

void CalcEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    showValue(hasFocus());
}

void CalcEdit::focusInEvent(QFocusEvent *event)
{
    showValue(true);
    QLineEdit::focusInEvent(event);
}

void CalcEdit::focusOutEvent(QFocusEvent *event)
{
    commitTyped();
    QLineEdit::focusOutEvent(event);
}

void CalcEdit::commitTyped()
{
    const QString typed = QLineEdit::text().trimmed();
    std::optional<double> value;
    // A lone sign counts as empty. Text that parseFloat refuses also clears the value: "1.5"
    // passes the validator, but its thousand separator is misplaced.
    if (!typed.isEmpty() && typed != QLatin1String("-") && typed != QLatin1String("+"))
        value = parseFloat(typed);
    setValue(value);
    showValue(hasFocus());
}

void CalcEdit::showValue(bool editing)
{
    if (!m_value) {
        QLineEdit::setText(QString());
        return;
    }
    // Editing skips the display format so that committing untouched text loses no decimals: with
    // ",0.00", 1234.567 shows as "1.234,57" but is edited as "1234,567".
    QString text = editing || m_displayFormat.isEmpty() ? formatFloat(QString(), *m_value)
                                                        : formatFloat(m_displayFormat, *m_value);
    QLineEdit::setText(text);
}

} // namespace ui
