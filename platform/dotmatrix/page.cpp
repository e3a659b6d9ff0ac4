#include "page.h"

#include <QStringList>

#include <algorithm>

namespace dotmatrix {

namespace {

bool isControl(QChar c)
{
    // The control characters are exactly U+0000-U+001F and U+007F-U+009F: no table look-up.
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

} // namespace

void Page::place(Placement placement)
{
    // Read first: the caller usually still holds the text, and a write would copy it.
    const QString &text = placement.text;
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        std::replace_if(placement.text.begin(), placement.text.end(), isControl, u' ');
    // A form page takes some hundred texts: grow in few steps.
    if (m_placements.isEmpty())
        m_placements.reserve(128);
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
