#include "page.h"

#include <QStringList>

#include <algorithm>

namespace dotmatrix {

namespace {

bool isControl(QChar c)
{
    // Every control character is below U+00A0; the test of the rest costs a table look-up.
    return c.unicode() < 0xA0 && c.category() == QChar::Other_Control;
}

} // namespace

void Page::place(Placement placement)
{
    // Read first: the caller usually still holds the text, and a write would copy it.
    const QString &text = placement.text;
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        std::replace_if(placement.text.begin(), placement.text.end(), isControl, u' ');
    m_placements.append(std::move(placement));
}

QString Page::text() const
{
    // Each line made once at its final length, then the texts copied in their order.
    QList<qsizetype> lengths;
    for (const Placement &p : m_placements) {
        if (lengths.size() < p.line)
            lengths.resize(p.line);
        lengths[p.line - 1] = std::max(lengths[p.line - 1], p.column - 1 + p.text.size());
    }
    QList<QString> lines;
    lines.reserve(lengths.size());
    for (const qsizetype length : std::as_const(lengths))
        lines.append(QString(length, u' '));
    for (const Placement &p : m_placements)
        std::copy(p.text.cbegin(), p.text.cend(), lines[p.line - 1].begin() + (p.column - 1));
    qsizetype size = 0;
    for (const QString &line : std::as_const(lines))
        size += line.size() + 1;
    QString result;
    result.reserve(size);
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
