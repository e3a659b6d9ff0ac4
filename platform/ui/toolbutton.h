#pragma once

#include "control.h"

#include <QFrame>

namespace ui {

/// A tool-bar separator or divider (TToolButton of separator style).
class ToolButton : public QFrame, public Control
{
    Q_OBJECT

public:
    enum class Style { Separator, Divider };
    explicit ToolButton(QWidget *parent, const QString &name = {}, Style style = Style::Divider);

    Style style() const { return m_style; }
    void setStyle(Style style);

private:
    Style m_style;
};

} // namespace ui
