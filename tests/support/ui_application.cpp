#include "ui_application.h"

#include <platform/ui/defaultfont.h>

#include <QApplication>
#include <QGuiApplication>
#include <QStyleFactory>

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
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace ui::test
