#pragma once

#include "control.h"

#include <QFrame>

namespace ui {

/// A panel (TPanel): a container with an optional centred caption.
class Panel : public QFrame, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit Panel(QWidget *parent, const QString &name = {}, const QString &caption = {});
    QString caption() const override { return m_caption; }
    void setCaption(const QString &caption) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

} // namespace ui
