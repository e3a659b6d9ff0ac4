/*
 * Builds captioned form rows out of plain widgets, handing each new widget a parent so that Qt's
 * ownership disposes of it.
 */
#include "formcontrols.h"

#include <platform/ui/label.h>
#include <platform/ui/panel.h>

#include <QFormLayout>
#include <QHBoxLayout>

namespace items {

QWidget *addClientPanel(QWidget *parent)
{
    auto *panel = new ui::Panel(parent);
    panel->setAlign(ui::Align::Client);
    new QFormLayout(panel);
    return panel;
}

void addRow(QWidget *parent, const QString &caption, QWidget *control)
{
    auto *layout = qobject_cast<QFormLayout *>(parent->layout());
    // A parent without a form layout gets one here, so addClientPanel need not have been called
    // before.
    if (!layout)
        layout = new QFormLayout(parent);
    layout->addRow(new ui::Label(parent, {}, caption), control);
}

QWidget *inRow(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : controls) {
        c->setParent(row);
        layout->addWidget(c);
    }
    // The stretch takes the spare width, which keeps the controls together at the left.
    layout->addStretch(1);
    return row;
}

} // namespace items
