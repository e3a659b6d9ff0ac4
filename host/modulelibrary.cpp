/*
 * Loads a shared module when constructed and hands out its entry points, turning a failed load or
 * lookup into a std::runtime_error, so that callers get a usable address or an exception.
 */
#include "modulelibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

ModuleLibrary::ModuleLibrary(const QString &path) : m_library(path, os::SharedLibrary::Binding::Now)
{
    if (!m_library.isLoaded())
        throw std::runtime_error("Não foi possível carregar o módulo: " +
                                 m_library.errorString().toStdString());
}

void *ModuleLibrary::symbol(const char *name) const
{
    void *address = m_library.symbol(name);
    if (!address)
        throw std::runtime_error(std::string("O módulo não tem o ponto de entrada \"") + name +
                                 "\".");
    return address;
}

QString ModuleLibrary::defaultPath()
{
    const QString inBuildTree =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../module/libnotaentrada.so");
    // canonicalFilePath() is empty for a missing file, hence the check first; it also resolves the
    // "/.." step and symbolic links.
    if (QFileInfo::exists(inBuildTree))
        return QFileInfo(inBuildTree).canonicalFilePath();
    return QStringLiteral("libnotaentrada.so");
}
