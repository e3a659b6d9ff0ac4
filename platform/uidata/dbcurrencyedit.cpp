/*
 * Supplies the number side of the base edit's load and store: fieldText() formats the value,
 * writeText() parses it back, and loaded() restores the right alignment.
 */
#include "dbcurrencyedit.h"

#include <platform/ui/formats.h>

#include <platform/db/error.h>
#include <platform/db/field.h>

namespace ui {

DBCurrencyEdit::DBCurrencyEdit(QWidget *parent, const QString &name)
    : DBCurrencyEdit(parent, name, "TcxDBCurrencyEdit", QStringLiteral(",0.00"))
{}

DBCurrencyEdit::DBCurrencyEdit(QWidget *parent, const QString &name, const QByteArray &vclClass,
                               const QString &format)
    : DBEdit(parent, name, vclClass), m_displayFormat(format)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DBCurrencyEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    // Typed text that is not stored yet is kept; the new format shows at the next load.
    if (!m_link->isModified())
        m_link->reload();
}

QString DBCurrencyEdit::fieldText(const db::Field &field, bool editing) const
{
    if (field.isNull())
        return {};
    const double v = field.asFloat();
    if (editing)
        return formatFloat(QString(), v);
    const QString format = !m_displayFormat.isEmpty() ? m_displayFormat : field.displayFormat();
    return formatFloat(format, v);
}

void DBCurrencyEdit::writeText(db::Field &field, const QString &text)
{
    const QString t = text.trimmed();
    // Blank text, spaces included, stores NULL and not 0.
    if (t.isEmpty()) {
        field.clear();
        return;
    }
    const std::optional<double> v = parseFloat(t);
    // Nothing is written before the throw, so the field keeps its value.
    if (!v)
        throw db::UsageError(QStringLiteral("'%1' não é um valor numérico válido para o campo %2")
                                 .arg(t, field.displayLabel()));
    field.setAsFloat(*v);
}

void DBCurrencyEdit::loaded(const db::Field *)
{
    // Replaces the base version, which would align a field that is not numeric to the left.
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<double> DBCurrencyEdit::value() const
{
    return parseFloat(text().trimmed());
}

} // namespace ui
