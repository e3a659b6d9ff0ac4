/*
 * Derives the paper and its printable area from orientation and margins, computing them anew on
 * each call so a changed margin counts at once.
 */
#include "pageframe.h"

#include "units.h"

namespace report {

QSizeF PageFrame::paperMillimetres() const
{
    const QSizeF a4(210.0, 297.0);
    return orientation == Orientation::Portrait ? a4 : a4.transposed();
}

QSizeF PageFrame::paperSize() const
{
    const QSizeF mm = paperMillimetres();
    return {fromMillimetres(mm.width()), fromMillimetres(mm.height())};
}

QRectF PageFrame::contentRect() const
{
    const QSizeF paper = paperSize();
    const double left = fromMillimetres(leftMargin);
    const double top = fromMillimetres(topMargin);
    // With the default margins, portrait A4 leaves 190 by 277 mm, converted to units.
    return {left, top, paper.width() - left - fromMillimetres(rightMargin),
            paper.height() - top - fromMillimetres(bottomMargin)};
}

} // namespace report
