#include "ui_application.h"

#include <platform/ui/defaultfont.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

namespace ui::test {

QApplication *ensureApplication()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "norva-test";
    static char *argv[] = {name, nullptr};
    // Lives until the process ends: widgets of static fixtures may outlive main's scope.
    auto *app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ui::installDefaultFont(); // before any widget, as the library does
    return app;
}

bool onXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

static void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
    QTest::qWait(150);
}

void xClick(QWidget *widget, const QPoint &at)
{
    // pressed and released apart, as a hand does: what the application does in between counts
    const QPoint g = widget->mapToGlobal(at);
    xdotool({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void xKey(const QString &name)
{
    xdotool({QStringLiteral("key"), name});
}

} // namespace ui::test
