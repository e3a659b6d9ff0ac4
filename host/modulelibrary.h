#pragma once

#include <platform/os/sharedlibrary.h>

#include <QString>

/// The module, loaded with every reference bound at once; unloaded when this goes.
class ModuleLibrary
{
public:
    /// @throw std::runtime_error with the loader's message.
    explicit ModuleLibrary(const QString &path);
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    /// The entry point of that exact name.
    /// @throw std::runtime_error when the module does not export it.
    template <typename Function> Function resolve(const char *name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    /// The module next to the host in the build tree, else the loader's search path.
    static QString defaultPath();

private:
    void *symbol(const char *name) const;

    os::SharedLibrary m_library;
};
