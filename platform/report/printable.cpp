/*
 * Covers what printables share: joining a band, their bounds, their place on the page and an
 * opaque background. The band is the QObject parent and so deletes its printables.
 */
#include "printable.h"

#include "band.h"

namespace report {

Printable::Printable(Band *band, const QString &name) : QObject(band)
{
    setObjectName(name);
    // The font is copied now; later changes to the band's default do not reach it.
    m_font = band ? band->defaultFont() : QFont(QStringLiteral("Arial"), 10);
    // The subclass part is not constructed yet, so its overrides cannot be called from here.
    if (band)
        band->addPrintable(this);
}

Band *Printable::band() const
{
    return qobject_cast<Band *>(parent());
}

void Printable::setBounds(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

QRectF Printable::boxAt(const QPointF &origin, double width, double h) const
{
    double x = m_left;
    // In a band 700 wide, a box of 100 goes to 600, 300 or 0, and m_left is ignored.
    if (m_alignToBand && band()) {
        const double bandWidth = band()->width();
        if (m_alignment & Qt::AlignRight)
            x = bandWidth - width;
        else if (m_alignment & Qt::AlignHCenter)
            x = (bandWidth - width) / 2;
        else
            x = 0;
    }
    return {origin.x() + x, origin.y() + m_top, width, h};
}

void Printable::produceBackground(const QRectF &box, Page &page) const
{
    if (m_transparent)
        return;
    PageItem fill;
    fill.kind = PageItem::Kind::Fill;
    fill.name = objectName();
    fill.rect = box;
    fill.color = m_color;
    page.items.push_back(std::move(fill));
}

} // namespace report
