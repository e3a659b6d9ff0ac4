#pragma once

#include "control.h"

#include <QToolButton>

namespace ui {

/// A tool-bar button (TSpeedButton): flat by default, caption with accelerator, glyph.
class SpeedButton : public QToolButton, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit SpeedButton(QWidget *parent, const QString &name = {}, const QString &caption = {});
    QString caption() const override { return text(); }
    void setCaption(const QString &caption) override;

    bool isFlat() const { return autoRaise(); }
    void setFlat(bool flat) { setAutoRaise(flat); }

    /// Runs OnClick through the guard; also on a disabled button, as a click from code does
    /// (callers that honour the state test isEnabled() first).
    void click();

    /// Qt's own size hint, its caption's measure kept for the process (`KeptMeasures`): the same
    /// captions are measured again on every form's tool bar.
    QSize sizeHint() const override;
};

} // namespace ui
