#pragma once

#include <platform/ui/clipboard.h>

namespace ui::test {

/// A clipboard in memory: tests read what the screens copied.
class MemoryClipboard : public ui::Clipboard
{
public:
    void setText(const QString &text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace ui::test
