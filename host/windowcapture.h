#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

/// The windows on screen, menus and tool tips aside.
QList<QWidget *> visibleWindows();
/// Saves window as a PNG file; returns the error text, empty on success.
QString saveWindow(QWidget *window, const QString &file);
/// Writes a JSON array with one object per visible widget of window (the window first): class,
/// name, text and the rectangle x, y, w, h in window coordinates. Returns the error text.
QString saveGeometry(QWidget *window, const QString &file);

/// Saves the window that an opening call shows as a PNG file, then closes the module's windows.
/// A modal opening runs its own event loop: the capture is queued before the call and taken from
/// inside that loop, and closing the window ends it. A modeless opening has returned by then, so
/// finish() takes the capture after the call.
class WindowCapture : public QObject
{
public:
    explicit WindowCapture(QString file);

    /// Queues the capture for the next round of the event loop.
    void arm();
    /// Takes the capture now unless it was taken; returns the error text, empty on success.
    QString finish();

private:
    void capture();

    QString m_file;
    QTimer m_timer;
    bool m_done = false;
    QString m_error;
};
