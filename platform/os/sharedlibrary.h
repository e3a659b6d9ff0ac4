#pragma once

#include <QString>

namespace os {

/// A shared library loaded by name (searched as the dynamic loader searches) or by path, its
/// symbols bound when first used; unloaded when this goes.
class SharedLibrary
{
public:
    explicit SharedLibrary(const QString &nameOrPath);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    /// The loader's reason when it did not load.
    QString errorString() const { return m_error; }

private:
    void *m_handle = nullptr;
    QString m_error;
};

} // namespace os
