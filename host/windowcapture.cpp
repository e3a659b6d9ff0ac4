/*
 * Takes a picture of the window that a call brings up and can list a window's widgets as JSON.
 * arm() has to come before the opening call and finish() after it: the zero timer captures from
 * inside a modal loop, and finish() does it when no such loop ran. Both ways end in capture(),
 * which sets m_done and leaves its error text in m_error for finish() to return.
 */
#include "windowcapture.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QThread>
#include <QWidget>

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
            windows.append(w);
    }
    return windows;
}

QString saveWindow(QWidget *window, const QString &file)
{
    return window->grab().save(file, "PNG")
               ? QString()
               : QStringLiteral("Não foi possível gravar a imagem em \"%1\".").arg(file);
}

namespace {

/// What the widget shows as its text: a caption, a title, an edit's text, a list's current text.
QString shownText(const QWidget *w)
{
    // The first property the widget has wins, even with an empty value; property() gives an
    // invalid QVariant for a name it lacks.
    for (const char *property : {"text", "title", "currentText", "plainText"}) {
        const QVariant value = w->property(property);
        if (value.isValid())
            return value.toString();
    }
    return {};
}

} // namespace

QString saveGeometry(QWidget *window, const QString &file)
{
    QJsonArray widgets;
    QList<QWidget *> all{window};
    all += window->findChildren<QWidget *>();
    for (const QWidget *w : std::as_const(all)) {
        // findChildren() also goes into child dialogs, which are windows of their own and have no
        // place in this window's coordinates.
        if (!w->isVisible() || (w != window && w->window() != window))
            continue;
        const QPoint at = w == window ? QPoint() : w->mapTo(window, QPoint());
        widgets.append(
            QJsonObject{{QStringLiteral("class"), QLatin1String(w->metaObject()->className())},
                        {QStringLiteral("name"), w->objectName()},
                        {QStringLiteral("text"), shownText(w)},
                        {QStringLiteral("x"), at.x()},
                        {QStringLiteral("y"), at.y()},
                        {QStringLiteral("w"), w->width()},
                        {QStringLiteral("h"), w->height()}});
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(QJsonDocument(widgets).toJson()) < 0 || !out.flush())
        return QStringLiteral("Não foi possível gravar a geometria em \"%1\".").arg(file);
    return {};
}

namespace {

QWidget *windowToCapture()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // There may be no active window, for instance when the program lacks the focus; then the first
    // visible one is taken.
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QList<QWidget *> windows = visibleWindows();
    return windows.isEmpty() ? nullptr : windows.constFirst();
}

} // namespace

WindowCapture::WindowCapture(QString file) : m_file(std::move(file))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Outside any event loop the module is still opening its screen (a form that lets
        // pending events run while it is shown): wait for the modal loop, or for finish().
        if (QThread::currentThread()->loopLevel() == 0) {
            m_timer.start();
            return;
        }
        capture();
    });
}

void WindowCapture::arm()
{
    m_timer.start();
}

QString WindowCapture::finish()
{
    m_timer.stop();
    if (!m_done) {
        // With the timer stopped, this round cannot trigger the capture; it lets a modeless window
        // handle its pending events before it is grabbed.
        QCoreApplication::processEvents();
        capture();
    }
    return m_error;
}

void WindowCapture::capture()
{
    m_done = true;
    QWidget *window = windowToCapture();
    if (!window) {
        m_error = QStringLiteral("O módulo não abriu nenhuma janela para capturar.");
        return;
    }
    m_error = saveWindow(window, m_file);
    // Runs even when saving failed, because closing the modal window is what lets the opening call
    // return.
    for (QWidget *w : visibleWindows())
        w->close();
}
