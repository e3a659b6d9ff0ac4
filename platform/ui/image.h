/*
 * Shows a pixmap through QLabel, which itself holds the picture and the stretch flag.
 */
#pragma once

#include "control.h"

#include <QLabel>
#include <QPixmap>

namespace ui {

/// A picture (TImage); Stretch scales it to the control.
class Image : public QLabel, public Control
{
    Q_OBJECT

public:
    explicit Image(QWidget *parent, const QString &name = {})
        : QLabel(parent), Control(this, "TImage")
    {
        setObjectName(name);
    }
    void setPicture(const QPixmap &picture) { setPixmap(picture); }
    QPixmap picture() const { return pixmap(); }
    bool stretch() const { return hasScaledContents(); }
    // Scaling ignores the aspect ratio: a 100x50 picture in a 100x100 label is drawn twice as
    // high.
    void setStretch(bool stretch) { setScaledContents(stretch); }
};

} // namespace ui
