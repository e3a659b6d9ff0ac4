#pragma once

#include <QObject>
#include <QPixmap>
#include <QRect>

class QAbstractScrollArea;
class QScrollBar;

namespace ui {

/// Keeps the picture of a scroll bar while nothing it shows changes, and paints that instead.
///
/// The Fusion style draws a bar's long edges pixel by pixel, and Qt's raster engine hands every
/// few hundred of those pixels to its thread pool: each repaint of a wide grid's bar woke the
/// pool dozens of times for a picture that had not changed. The picture is the style's own
/// drawing of the bar (into a pixmap), made again when its size, range, position, state, palette
/// or style changes. Under the mouse, while pressed or in a drag, and in styles whose bars fade
/// in and out, the bar paints itself as Qt does.
class ScrollBarPicture : public QObject
{
    Q_OBJECT
public:
    /// Owned by bar.
    explicit ScrollBarPicture(QScrollBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        QRect rect;
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        QRgb background = 0;
        int orientation = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int value = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        qreal ratio = 1;
        const void *style = nullptr;
        bool operator==(const Key &) const = default;
    };

    QScrollBar *m_bar;
    Key m_key;
    QPixmap m_picture;
};

/// Keeps the picture of a scroll area's frame while nothing it shows changes, and paints the
/// frame's edges from it.
///
/// The Fusion style draws the frame as a one-pixel outline, which Qt's cosmetic stroker hands on a
/// pixel at a time down each side: the frame of a grid 700 pixels high cost more than the cells of
/// a row at every full repaint (a grab). The picture is the frame's own drawing (QFrame::drawFrame)
/// into a pixmap, made again when the frame's size, shape, widths, state, palette or style
/// changes; only its edges are painted (the children cover the rest). With both bars shown (the
/// scroll area paints the corner between them) the area paints itself as Qt does.
class FramePicture : public QObject
{
    Q_OBJECT
public:
    /// Owned by area.
    explicit FramePicture(QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        QRect rect;
        QRect contents;
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        int shape = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        qreal ratio = 1;
        const void *style = nullptr;
        bool operator==(const Key &) const = default;
    };

    QAbstractScrollArea *m_area;
    Key m_key;
    QPixmap m_picture;
};

} // namespace ui
