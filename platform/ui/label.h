/*
 * A QLabel whose own text is the caption, so Control's virtual calls and the Qt property reach the
 * same string.
 */
#pragma once

#include "control.h"

#include <QLabel>

namespace ui {

/// A text label (TLabel).
class Label : public QLabel, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit Label(QWidget *parent, const QString &name = {}, const QString &caption = {});
    QString caption() const override { return text(); }
    void setCaption(const QString &caption) override { setText(caption); }
};

} // namespace ui
