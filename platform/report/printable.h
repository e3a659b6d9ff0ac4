#pragma once

#include "page.h"
#include "rendercontext.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>

namespace report {

class Band;

/// Something placed on a band (TQRPrintable): position and size in report units relative to
/// the band, alignment (to its own box or, with alignToBand, to the band's width), font and
/// colours, transparency, automatic sizing and an Enabled flag. Subclasses say what they draw.
class Printable : public QObject
{
    Q_OBJECT
public:
    /// Adds the printable to band (its parent), after the printables already there.
    explicit Printable(Band *band, const QString &name = {});

    Band *band() const;

    double left() const { return m_left; }
    void setLeft(double left) { m_left = left; }
    double top() const { return m_top; }
    void setTop(double top) { m_top = top; }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    void setBounds(double left, double top, double width, double height);
    /// Right edge (left + width).
    double right() const { return m_left + m_width; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    /// Horizontal alignment (Qt::AlignLeft, AlignRight, AlignHCenter).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    /// Placed by the alignment inside the band's width instead of at left.
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }
    /// Width follows the text (texts only).
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setFontBold(bool bold) { m_font.setBold(bold); }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    /// Background; drawn only when not transparent.
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    /// Called once before a rendering starts (resolve fields, load pictures).
    virtual void prepare(const RenderContext &) {}
    /// Height this printable needs for the current row (stretching texts grow).
    virtual double requiredHeight(const RenderContext &) const { return m_height; }
    /// Adds the items of this printable to page, the band's top-left corner at origin.
    virtual void produce(const RenderContext &context, const QPointF &origin, Page &page) const = 0;

protected:
    /// The box on the page (alignment to the band applied), height h.
    QRectF boxAt(const QPointF &origin, double width, double h) const;
    /// Background fill item when opaque.
    void produceBackground(const QRectF &box, Page &page) const;

private:
    double m_left = 0;
    double m_top = 0;
    double m_width = 65;
    double m_height = 17;
    bool m_enabled = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
    bool m_autoSize = true;
    QFont m_font;
    QColor m_fontColor = Qt::black;
    QColor m_color = Qt::white;
    bool m_transparent = true;
    int m_tag = 0;
};

} // namespace report
