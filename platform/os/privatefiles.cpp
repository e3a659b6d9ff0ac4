/*
 * Gives the process one private folder and writes uniquely named files into it. The folder is made
 * on first use, kept in a function-local static and remembered with the process id that made it,
 * so a forked child drops its inherited copy and makes its own. writePrivateFile() asks for the
 * folder at each call and leaves its finished files to be removed with it.
 */
#include "privatefiles.h"
#include "temporaryfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>
#include <mutex>

namespace os {

namespace {

/// The folder lives as long as the library: its destructor runs at unload.
struct Folder
{
    std::mutex mutex;
    std::unique_ptr<QTemporaryDir> dir;
    /// A forked child neither removes nor writes into its parent's folder.
    qint64 pid = 0;

    ~Folder()
    {
        if (dir && pid != QCoreApplication::applicationPid())
            dir->setAutoRemove(false);
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

// Drops characters rather than replacing them: "../nf e.pdf" becomes "..nfe.pdf", with no
// separator left to lead out of the folder.
QString plain(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c == u'-' || c == u'_' || c == u'.')
            out += c;
    return out;
}

} // namespace

QString privateFolder()
{
    Folder &f = folder();
    std::lock_guard lock(f.mutex);
    const qint64 pid = QCoreApplication::applicationPid();
    if (f.dir && f.pid != pid) {
        // Turned off before the reset, whose destructor would otherwise delete the parent's files.
        f.dir->setAutoRemove(false);
        f.dir.reset();
    }
    if (!f.dir) {
        // QTemporaryDir makes the folder 0700 with a random name.
        auto dir = std::make_unique<QTemporaryDir>(
            QDir(temporaryFolder())
                .filePath(
                    QStringLiteral("norva-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
        if (!dir->isValid() ||
            !QFile::setPermissions(dir->path(),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
        // Stored only once usable: after a failure the slot stays empty and the next call tries
        // again.
        f.dir = std::move(dir);
        f.pid = pid;
    }
    return f.dir->path();
}

QString writePrivateFile(const QString &prefix, const QString &suffix, const QByteArray &content,
                         QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString pasta = privateFolder();
    if (pasta.isEmpty())
        return fail(QStringLiteral("a pasta temporária não pôde ser criada"));
    QTemporaryFile file(
        QDir(pasta).filePath(plain(prefix) + QStringLiteral("XXXXXX") + plain(suffix)));
    // QTemporaryFile creates the file 0600 and exclusively: nobody else's file is reused.
    if (!file.open())
        return fail(file.errorString());
    if (file.write(content) != content.size() || !file.flush())
        return fail(file.errorString());
    // Until here, an early return lets the destructor delete the partial file.
    file.setAutoRemove(false);
    return file.fileName();
}

} // namespace os
