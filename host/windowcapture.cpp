#include "windowcapture.h"

#include <QApplication>
#include <QPixmap>
#include <QThread>
#include <QWidget>

namespace {

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
            windows.append(w);
    }
    return windows;
}

QWidget *windowToCapture()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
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
    if (!window->grab().save(m_file, "PNG"))
        m_error = QStringLiteral("Não foi possível gravar a imagem em \"%1\".").arg(m_file);
    for (QWidget *w : visibleWindows())
        w->close();
}
