#pragma once

#include <QString>

#include <memory>

namespace ui {

/// The clipboard as the system's code uses it (text only); tests install a memory clipboard.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

/// The installed clipboard (the system clipboard unless one was installed).
Clipboard &clipboard();
/// Installs a clipboard and returns the previous one; nullptr restores the system clipboard.
std::shared_ptr<Clipboard> setClipboard(std::shared_ptr<Clipboard> clipboard);

} // namespace ui
