#include "replacingfile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os {

ReplacingFile::ReplacingFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath()),
      // A hidden name in the target's own folder, so that the move stays on one file system.
      m_temp(QFileInfo(target).absoluteDir().filePath(
          QStringLiteral(".%1.XXXXXX").arg(QFileInfo(target).fileName())))
{}

bool ReplacingFile::open()
{
    if (m_temp.open())
        return true;
    m_error = m_temp.errorString();
    return false;
}

bool ReplacingFile::commit()
{
    if (m_temp.isOpen()) {
        if (!m_temp.flush() || m_temp.error() != QFileDevice::NoError) {
            m_error = m_temp.errorString();
            return false;
        }
        m_temp.close();
    }
    if (!QFile::setPermissions(m_temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup |
                                                      QFileDevice::ReadOther)) {
        m_error = QStringLiteral("não foi possível ajustar as permissões");
        return false;
    }
    // rename(2), not QFile::rename: it replaces an existing target in one step.
    if (std::rename(QFile::encodeName(m_temp.fileName()).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_temp.setAutoRemove(false);
    return true;
}

} // namespace os
