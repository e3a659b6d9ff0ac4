/*
 * Measures texts and adds them to a page as background and text items. produce gets the text from
 * the subclass through textFor, works out the box height and hands both to produceText, which
 * picks the width. requiredHeight and produce use the same measure, so a stretched box is drawn as
 * high as it was reported.
 */
#include "textprintable.h"

#include "units.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

/// A paint device of the report's own resolution, so metrics are in report units whatever
/// the screen.
const QPaintDevice *metricsDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 96 / 0.0254 is about 3779.5; adding 0.5 before the cut to int rounds it to 3780 dots per
        // metre.
        const int dotsPerMetre = int(unitsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

} // namespace

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, metricsDevice()).horizontalAdvance(text);
}

double wrappedTextHeight(const QFont &font, const QString &text, double width)
{
    const QFontMetricsF metrics(font, metricsDevice());
    // An empty text still takes the height of one line.
    if (text.isEmpty())
        return metrics.height();
    // The huge height leaves only the width to limit the lines.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
}

double TextPrintable::requiredHeight(const RenderContext &context) const
{
    if (!m_stretch)
        return height();
    // The set height is a minimum: the box grows but never shrinks.
    return std::max(height(), wrappedTextHeight(font(), textFor(context), width()));
}

void TextPrintable::produce(const RenderContext &context, const QPointF &origin, Page &page) const
{
    const QString text = textFor(context);
    produceText(text, origin, m_stretch ? requiredHeight(context) : height(), page);
}

void TextPrintable::produceText(const QString &text, const QPointF &origin, double h,
                                Page &page) const
{
    // Only an unwrapped text sizes its own box; wrapping needs the fixed width to break the lines
    // at.
    const double w = autoSize() && !m_wordWrap ? textWidth(font(), text) : width();
    const QRectF box = boxAt(origin, w, h);
    produceBackground(box, page);
    if (text.isEmpty())
        return;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.name = objectName();
    item.rect = box;
    item.text = text;
    item.font = font();
    item.flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                 (m_wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine));
    item.color = fontColor();
    page.items.push_back(std::move(item));
}

} // namespace report
