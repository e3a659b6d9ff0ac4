#pragma once

#include "printable.h"

#include <QString>

namespace report {

/// A printable that draws one text: labels, data texts and system data share the drawing,
/// the automatic width and the word wrap with stretch.
class TextPrintable : public Printable
{
    Q_OBJECT
public:
    using Printable::Printable;

    /// Wraps long texts into lines inside the width.
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    /// The box (and its band) grows to hold every wrapped line.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    /// The text printed for the current row and page.
    virtual QString textFor(const RenderContext &context) const = 0;

    double requiredHeight(const RenderContext &context) const override;
    void produce(const RenderContext &context, const QPointF &origin, Page &page) const override;

protected:
    /// Adds the background and the text item for text in the box of the given height.
    void produceText(const QString &text, const QPointF &origin, double height, Page &page) const;

private:
    bool m_wordWrap = false;
    bool m_stretch = false;
};

/// Width and wrapped height of texts in report units.
double textWidth(const QFont &font, const QString &text);
double wrappedTextHeight(const QFont &font, const QString &text, double width);

} // namespace report
