/*
 * Wraps Qt's progress bar with a starting range of 0 to 100 and no percentage text; setPosition
 * goes to setValue, which ignores a position outside the range.
 */
#pragma once

#include "control.h"

#include <QProgressBar>

namespace ui {

/// A progress bar (TProgressBar): Min, Max, Position.
class ProgressBar : public QProgressBar, public Control
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent, const QString &name = {})
        : QProgressBar(parent), Control(this, "TProgressBar")
    {
        setObjectName(name);
        setRange(0, 100);
        // A new QProgressBar stands at -1, before its minimum.
        setValue(0);
        setTextVisible(false);
    }
    int position() const { return value(); }
    void setPosition(int position) { setValue(position); }
};

} // namespace ui
