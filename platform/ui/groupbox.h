/*
 * A QGroupBox whose Qt title is the caption, so Control's caption calls and the Qt property read
 * and write the same text and no second copy is kept.
 */
#pragma once

#include "control.h"

#include <QGroupBox>

namespace ui {

/// A captioned group box (TGroupBox).
class GroupBox : public QGroupBox, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit GroupBox(QWidget *parent, const QString &name = {}, const QString &caption = {});
    QString caption() const override { return title(); }
    void setCaption(const QString &caption) override { setTitle(caption); }

protected:
    GroupBox(QWidget *parent, const QString &name, const QString &caption,
             const QByteArray &vclClass);
};

} // namespace ui
