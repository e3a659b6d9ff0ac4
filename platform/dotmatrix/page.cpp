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
    QString result;
    appendText(result);
    return result;
}

void Page::appendText(QString &out) const
{
    // One buffer for the whole grid: each line at its final length and its "\n", the texts
    // copied in their order, then each line's trailing blanks squeezed out in place.
    QList<qsizetype> lengths;
    for (const Placement &p : m_placements) {
        if (lengths.size() < p.line)
            lengths.resize(p.line);
        lengths[p.line - 1] = std::max(lengths[p.line - 1], p.column - 1 + p.text.size());
    }
    QList<qsizetype> starts;
    starts.reserve(lengths.size());
    const qsizetype base = out.size();
    qsizetype size = 0;
    for (const qsizetype length : std::as_const(lengths)) {
        starts.append(base + size);
        size += length + 1;
    }
    out.resize(base + size, u' ');
    QChar *grid = out.data();
    for (const Placement &p : m_placements)
        std::copy(p.text.cbegin(), p.text.cend(), grid + starts[p.line - 1] + (p.column - 1));
    qsizetype write = base;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const QChar *line = grid + starts[i];
        qsizetype end = lengths[i];
        while (end > 0 && line[end - 1] == u' ')
            --end;
        if (grid + write != line)
            std::copy(line, line + end, grid + write);
        write += end;
        grid[write++] = u'\n';
    }
    out.truncate(write);
}

} // namespace dotmatrix
