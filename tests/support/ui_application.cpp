/*
 * Creates the application object that widget tests run on and keeps a forgotten modal window from
 * blocking the binary. ensureApplication starts a ModalWatchdog along with the QApplication; its
 * timer looks at the active modal window, and one that stays past the limit fails the test and
 * goes to closeModal. While a DrivenModals object lives, the watchdog stands back. The X functions
 * send input through the xdotool program, and onXServer tells whether that can work.
 */
#include "ui_application.h"

#include <platform/ui/defaultfont.h>
#include <platform/ui/form.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace ui::test {

namespace {

int watchdogLimitMs = 5000;
// A count and not a flag, so that drivers can nest: the watchdog resumes when the last one is
// gone.
int drivenModals = 0;

/// The window as a failure names it: class, name, title and the texts it shows.
std::string describeWindow(QWidget *w)
{
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        s += QLatin1Char(' ') + w->objectName();
    s += QStringLiteral(" \"%1\"").arg(w->windowTitle());
    // isVisibleTo(w) leaves out what is hidden inside the window, so the message names only texts
    // a user would see in it.
    QStringList texts;
    if (auto *box = qobject_cast<QMessageBox *>(w))
        texts << box->text();
    else
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w) && !l->text().isEmpty())
                texts << l->text();
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(w) && !b->text().isEmpty())
            texts << QStringLiteral("[%1]").arg(b->text());
    if (!texts.isEmpty())
        s += QStringLiteral(": ") + texts.join(QStringLiteral(" | "));
    return s.toStdString();
}

} // namespace

void closeModal(QWidget *w)
{
    if (auto *form = qobject_cast<ui::Form *>(w)) {
        // The handlers are cleared before the result is set, because a close query that refuses
        // would keep the modal loop running.
        form->onCloseQuery.clear();
        form->onClose.clear();
        form->setModalResult(ui::ModalResult::Cancel);
    } else if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->reject();
    }
    // Catches plain widgets, which neither branch handles, and windows still showing. hide()
    // follows because a widget may ignore the close event.
    if (w->isVisible()) {
        w->close();
        w->hide();
    }
}

namespace {

/// Looks at the innermost modal window a few times a second; its timers run in every nested
/// event loop, the modal windows' included.
class ModalWatchdog : public QObject
{
public:
    explicit ModalWatchdog(QObject *parent) : QObject(parent)
    {
        auto *timer = new QTimer(this);
        timer->setInterval(100);
        connect(timer, &QTimer::timeout, this, &ModalWatchdog::look);
        timer->start();
    }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // Forgetting the window here means that one still open after a driven phase gets the full
        // limit again.
        if (!modal || drivenModals > 0) {
            m_watched = nullptr;
            return;
        }
        // Another window starts a new count, so the time measured is that of one window staying
        // innermost. With looks 100 ms apart, the limit is noticed slightly late.
        if (modal != m_watched) {
            m_watched = modal;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < watchdogLimitMs)
            return;
        // Cleared before the close, so a window that survives it gets a new count instead of
        // another failure at the next look.
        m_watched = nullptr;
        ADD_FAILURE() << "a modal window nobody expected stayed open " << watchdogLimitMs
                      << " ms and was closed: " << describeWindow(modal);
        closeModal(modal);
    }

    QPointer<QWidget> m_watched;
    QElapsedTimer m_since;
};

} // namespace

void setModalWatchdogLimit(int ms)
{
    watchdogLimitMs = ms;
}

int modalWatchdogLimit()
{
    return watchdogLimitMs;
}

DrivenModals::DrivenModals()
{
    ++drivenModals;
}

DrivenModals::~DrivenModals()
{
    --drivenModals;
}

QApplication *ensureApplication()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    // Without a DISPLAY the xcb platform would abort the process. The variable has to be set
    // before the QApplication is built, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "norva-test";
    static char *argv[] = {name, nullptr};
    // Lives until the process ends: widgets of static fixtures may outlive main's scope.
    auto *app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ui::installDefaultFont(); // before any widget, as the library does
    new ModalWatchdog(app);
    return app;
}

bool onXServer()
{
    // The platform alone is not enough: xClick and xKey need the xdotool program.
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

static void xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
    // xdotool has ended by now, but its events still travel through the X server; the wait runs
    // the event loop so that the application handles them.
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
