#include "ui_application.h"

#include <platform/ui/defaultfont.h>

#include <QApplication>
#include <QStyleFactory>

namespace ui::test {

QApplication *ensureApplication()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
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

} // namespace ui::test
