#include "page.h"

#include <QStringList>

namespace dotmatrix {

void Page::place(Placement placement)
{
    for (QChar &c : placement.text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    m_placements.append(std::move(placement));
}

QString Page::text() const
{
    QStringList lines;
    for (const Placement &p : m_placements) {
        while (lines.size() < p.line)
            lines.append(QString());
        QString &line = lines[p.line - 1];
        const qsizetype start = p.column - 1;
        if (line.size() < start + p.text.size())
            line = line.leftJustified(start + p.text.size(), u' ');
        line.replace(start, p.text.size(), p.text);
    }
    QString result;
    for (const QString &line : std::as_const(lines)) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1) == u' ')
            --end;
        result += QStringView(line).left(end);
        result += u'\n';
    }
    return result;
}

} // namespace dotmatrix
