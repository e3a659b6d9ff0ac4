/*
 * Looks up rendered items by the name of the printable that made them, and writes a whole document
 * out as text. Both lookups scan a page's items in drawing order, and the dump follows that same
 * order page by page.
 */
#include "document.h"

#include <cmath>

namespace report {

namespace {

QString kindName(PageItem::Kind kind)
{
    switch (kind) {
    case PageItem::Kind::Text:
        return QStringLiteral("text");
    case PageItem::Kind::Image:
        return QStringLiteral("image");
    case PageItem::Kind::Line:
        return QStringLiteral("line");
    case PageItem::Kind::Rectangle:
        return QStringLiteral("rect");
    case PageItem::Kind::Fill:
        return QStringLiteral("fill");
    }
    // Reached only by a value outside the enumeration; a kind without a case would dump with an
    // empty kind column.
    return {};
}

QString whole(double v)
{
    // Halves round away from zero, so 10.5 becomes 11.
    return QString::number(std::lround(v));
}

} // namespace

QStringList Page::textsOf(const QString &name) const
{
    QStringList texts;
    for (const PageItem &item : items)
        if (item.name == name && item.kind == PageItem::Kind::Text)
            texts << item.text;
    return texts;
}

const PageItem *Page::find(const QString &name) const
{
    // Any kind matches, so for an opaque printable the hit can be its background fill.
    for (const PageItem &item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

QString Document::dump() const
{
    QString out;
    for (int p = 0; p < pageCount(); ++p) {
        for (const PageItem &item : pages[p].items) {
            const QRectF &r = item.rect;
            out += QString::number(p + 1) + u'|' + kindName(item.kind) + u'|' + item.name + u'|' +
                   whole(r.x()) + u',' + whole(r.y()) + u',' + whole(r.width()) + u',' +
                   whole(r.height()) + u'|' + item.text + u'\n';
        }
    }
    return out;
}

} // namespace report
