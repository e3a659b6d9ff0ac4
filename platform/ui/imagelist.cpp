/*
 * Stores images under the index add() returns, bringing those of another size to the list's own.
 */
#include "imagelist.h"

#include "vclclass.h"

namespace ui {

ImageList::ImageList(QObject *parent, const QString &name, int width, int height, bool transparent)
    : QObject(parent), m_width(width), m_height(height), m_transparent(transparent)
{
    setObjectName(name);
    setVclClass(this, "TImageList");
}

int ImageList::add(const QImage &image)
{
    // Proportions are not kept: a 32x16 image in a 16x16 list is squeezed to half its width.
    m_images.append(
        image.size() == QSize(m_width, m_height)
            ? image
            : image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return int(m_images.size()) - 1;
}

} // namespace ui
