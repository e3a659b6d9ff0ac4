#pragma once

#include "printable.h"

#include <QImage>

namespace report {

/// A picture (TQRImage): drawn at its natural size from the top-left corner, scaled into the
/// box with stretch (keeping nothing of the proportions, as the original), nothing when empty.
class Image : public Printable
{
    Q_OBJECT
public:
    explicit Image(Band *band, const QString &name = {});

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    void produce(const RenderContext &context, const QPointF &origin, Page &page) const override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace report
