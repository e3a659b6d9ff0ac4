/*
 * Supplies a text that is the same for every row: the render context is ignored and the caption is
 * returned as it stands at the call.
 */
#pragma once

#include "textprintable.h"

namespace report {

/// A fixed text (TQRLabel).
class Label : public TextPrintable
{
    Q_OBJECT
public:
    explicit Label(Band *band, const QString &name = {}, const QString &caption = {});

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    QString textFor(const RenderContext &) const override { return m_caption; }

private:
    QString m_caption;
};

} // namespace report
