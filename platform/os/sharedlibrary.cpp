#include "sharedlibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace os {

SharedLibrary::SharedLibrary(const QString &nameOrPath)
    : m_handle(dlopen(QFile::encodeName(nameOrPath).constData(), RTLD_LAZY | RTLD_LOCAL))
{
    if (!m_handle) {
        const char *reason = dlerror();
        m_error = reason ? QString::fromLocal8Bit(reason) : QString();
    }
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

} // namespace os
