#include "sqllines.h"

namespace db {

QString SqlLines::text() const
{
    if (!m_textValid) {
        m_text = m_lines.join(QLatin1Char('\n'));
        m_textValid = true;
    }
    return m_text;
}

void SqlLines::changed()
{
    m_textValid = false;
    if (m_updating > 0) {
        m_pending = true;
        return;
    }
    if (m_changed)
        m_changed();
}

void SqlLines::endUpdate()
{
    if (m_updating > 0 && --m_updating == 0 && m_pending) {
        m_pending = false;
        changed();
    }
}

void SqlLines::setText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    changed();
}

void SqlLines::setLines(const QStringList &lines)
{
    m_lines = lines;
    changed();
}

void SqlLines::clear()
{
    m_lines.clear();
    changed();
}

void SqlLines::add(const QString &line)
{
    m_lines.append(line);
    changed();
}

void SqlLines::insert(int index, const QString &line)
{
    m_lines.insert(qBound(0, index, int(m_lines.size())), line);
    changed();
}

void SqlLines::replace(int index, const QString &line)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines[index] = line;
    changed();
}

void SqlLines::removeAt(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    changed();
}

int SqlLines::indexOf(const QString &line, int from) const
{
    for (int i = qMax(0, from); i < m_lines.size(); ++i)
        if (m_lines.at(i).compare(line, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int SqlLines::indexOfContaining(const QString &text, int from, Qt::CaseSensitivity cs) const
{
    for (int i = qMax(0, from); i < m_lines.size(); ++i)
        if (m_lines.at(i).contains(text, cs))
            return i;
    return -1;
}

} // namespace db
