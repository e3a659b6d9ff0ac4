/*
 * Builds a label that shows its caption literally, even when it looks like markup.
 */
#include "label.h"

namespace ui {

Label::Label(QWidget *parent, const QString &name, const QString &caption)
    : QLabel(parent), Control(this, "TLabel")
{
    setObjectName(name);
    setText(caption);
    setTextFormat(Qt::PlainText);
}

} // namespace ui
