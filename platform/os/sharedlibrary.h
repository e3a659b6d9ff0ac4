#pragma once

#include <QString>

namespace os {

/// A shared library loaded by name (searched as the dynamic loader searches) or by path; unloaded
/// when this goes.
class SharedLibrary
{
public:
    /// When the library's own references are bound: when first used, or all at load (a missing
    /// one then fails the load instead of a later call).
    enum class Binding { Lazy, Now };

    explicit SharedLibrary(const QString &nameOrPath, Binding binding = Binding::Lazy);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    bool isLoaded() const { return m_handle != nullptr; }
    /// The loader's reason when it did not load.
    QString errorString() const { return m_error; }
    /// The address of the exported symbol of that exact name, or nullptr (also when not loaded).
    void *symbol(const char *name) const;

private:
    void *m_handle = nullptr;
    QString m_error;
};

} // namespace os
