#include "modulelibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

ModuleLibrary::ModuleLibrary(const QString &path)
    : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        throw std::runtime_error("Não foi possível carregar o módulo: " + std::string(dlerror()));
}

ModuleLibrary::~ModuleLibrary()
{
    dlclose(m_handle);
}

void *ModuleLibrary::symbol(const char *name) const
{
    void *address = dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(std::string("O módulo não tem o ponto de entrada \"") + name +
                                 "\".");
    return address;
}

QString ModuleLibrary::defaultPath()
{
    const QString inBuildTree =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../module/libnotaentrada.so");
    if (QFileInfo::exists(inBuildTree))
        return QFileInfo(inBuildTree).canonicalFilePath();
    return QStringLiteral("libnotaentrada.so");
}
