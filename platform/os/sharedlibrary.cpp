/*
 * Wraps dlopen() in an object that owns the handle, so addresses obtained from symbol() can dangle
 * once that object is gone.
 */
#include "sharedlibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace os {

SharedLibrary::SharedLibrary(const QString &nameOrPath, Binding binding)
    : m_handle(dlopen(QFile::encodeName(nameOrPath).constData(),
                      (binding == Binding::Now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL))
{
    if (!m_handle) {
        // Read at once, since a later dl call can replace the loader's message.
        const char *reason = dlerror();
        m_error = reason ? QString::fromLocal8Bit(reason) : QString();
    }
}

void *SharedLibrary::symbol(const char *name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

} // namespace os
