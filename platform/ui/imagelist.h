#pragma once

#include <QImage>
#include <QList>
#include <QObject>

namespace ui {

/// A list of images of one size (TImageList), shared by the forms of the module.
class ImageList : public QObject
{
    Q_OBJECT
public:
    ImageList(QObject *parent, const QString &name, int width, int height, bool transparent = true);
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isTransparent() const { return m_transparent; }
    int count() const { return int(m_images.size()); }
    /// Adds the image scaled to the list's size; returns its index.
    int add(const QImage &image);
    QImage image(int index) const { return m_images.value(index); }
    void clear() { m_images.clear(); }

private:
    int m_width;
    int m_height;
    bool m_transparent;
    QList<QImage> m_images;
};

} // namespace ui
