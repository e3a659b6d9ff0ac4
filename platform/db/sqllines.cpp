/*
 * Keeps one text in two forms, a joined string and a list of lines, and derives either from the
 * other when it is asked for. At least one form is valid at any moment. An edit changes one form,
 * marks the other stale and ends in changed(), which calls the handler or, during a bundled
 * update, only notes that a call is due.
 */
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

const QStringList &SqlLines::linesNow() const
{
    if (!m_linesValid) {
        // Splitting an empty string would give one empty line, so an empty text is made a list of
        // none.
        m_lines = m_text.isEmpty() ? QStringList() : m_text.split(QLatin1Char('\n'));
        m_linesValid = true;
    }
    return m_lines;
}

QStringList &SqlLines::editLines()
{
    // m_lines may be stale, so it is filled before the caller edits it; the caller then calls
    // changed() itself.
    linesNow();
    m_textValid = false;
    return m_lines;
}

void SqlLines::changed()
{
    if (m_updating > 0) {
        m_pending = true;
        return;
    }
    if (m_changed)
        m_changed();
}

void SqlLines::endUpdate()
{
    // With nested updates only the outermost end reports; a surplus call leaves the counter at 0.
    if (m_updating > 0 && --m_updating == 0 && m_pending) {
        m_pending = false;
        changed();
    }
}

void SqlLines::setText(const QString &text)
{
    QString t = text;
    if (t.contains(QLatin1Char('\r')))
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(QLatin1Char('\n'))) {
        // the last line break ends the last line: no empty line after it
        m_lines = t.split(QLatin1Char('\n'));
        m_lines.removeLast();
        m_linesValid = true;
        m_textValid = false;
    } else {
        m_text = t;
        m_textValid = true;
        m_linesValid = false;
    }
    changed();
}

void SqlLines::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_linesValid = true;
    m_textValid = false;
    changed();
}

void SqlLines::clear()
{
    setLines({});
}

void SqlLines::add(const QString &line)
{
    editLines().append(line);
    changed();
}

void SqlLines::insert(int index, const QString &line)
{
    QStringList &lines = editLines();
    // In a list of 2 lines, -3 inserts at 0 and 99 at 2.
    lines.insert(qBound(0, index, int(lines.size())), line);
    changed();
}

void SqlLines::replace(int index, const QString &line)
{
    if (index < 0 || index >= count())
        return;
    editLines()[index] = line;
    changed();
}

void SqlLines::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    editLines().removeAt(index);
    changed();
}

int SqlLines::indexOf(const QString &line, int from) const
{
    const QStringList &lines = linesNow();
    for (int i = qMax(0, from); i < lines.size(); ++i)
        if (lines.at(i).compare(line, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int SqlLines::indexOfContaining(const QString &text, int from, Qt::CaseSensitivity cs) const
{
    const QStringList &lines = linesNow();
    for (int i = qMax(0, from); i < lines.size(); ++i)
        if (lines.at(i).contains(text, cs))
            return i;
    return -1;
}

} // namespace db
