#pragma once

#include <platform/os/desktopfiles.h>

#include <QStringList>

#include <memory>

namespace tests {

/// Stands in for the desktop: records each request as "open <path>" or "print <path>" and gives
/// `answer`, so that nothing is opened or printed.
class RecordingDesktop : public os::DesktopFiles
{
public:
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

    QStringList calls;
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
