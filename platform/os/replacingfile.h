#pragma once

#include <QString>
#include <QTemporaryFile>

namespace os {

// A file written beside its target and moved over it once complete, so that a failure leaves the
// old file as it was. What the module writes is data: the result is never executable.
// Writers that take a path write to path(); writers that take a device write to device().
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &target);
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // False with the reason in errorString() when the work file cannot be made.
    bool open();
    QString path() const { return m_temp.fileName(); }
    QFile &device() { return m_temp; }
    QString target() const { return m_target; }

    // Flushes, drops any execute permission and moves the work file over the target. False with
    // the reason in errorString(); the work file is removed with this object unless committed.
    bool commit();
    QString errorString() const { return m_error; }

private:
    QString m_target;
    QTemporaryFile m_temp;
    QString m_error;
};

} // namespace os
