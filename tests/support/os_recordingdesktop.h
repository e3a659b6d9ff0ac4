#pragma once

#include <platform/os/desktopfiles.h>

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

namespace tests {

/// Stands in for the desktop: records each request as "open <path>" or "print <path>", each
/// program run in `runs`, and gives `answer`, so that nothing is opened, printed or run.
class RecordingDesktop : public os::DesktopFiles
{
public:
    struct Run
    {
        QString program;
        QStringList arguments;
        QByteArray input;
    };

    explicit RecordingDesktop(bool answer = true) : answer(answer) {}
    bool open(const QString &path) override
    {
        calls << QStringLiteral("open ") + path;
        return answer;
    }
    bool print(const QString &path) override
    {
        calls << QStringLiteral("print ") + path;
        return answer;
    }
    bool run(const QString &program, const QStringList &arguments, const QByteArray &input) override
    {
        runs.append({program, arguments, input});
        return answer;
    }

    QStringList calls;
    QList<Run> runs;
    bool answer;
};

/// Installs a recording desktop for its lifetime and puts back the service installed before.
class RecordingDesktopScope
{
public:
    explicit RecordingDesktopScope(bool answer = true)
        : desktop(std::make_shared<RecordingDesktop>(answer)),
          m_previous(os::setDesktopFiles(desktop))
    {}
    ~RecordingDesktopScope() { os::setDesktopFiles(m_previous); }
    RecordingDesktopScope(const RecordingDesktopScope &) = delete;
    RecordingDesktopScope &operator=(const RecordingDesktopScope &) = delete;

    const std::shared_ptr<RecordingDesktop> desktop;

private:
    std::shared_ptr<os::DesktopFiles> m_previous;
};

} // namespace tests
