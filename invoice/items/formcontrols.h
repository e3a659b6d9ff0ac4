#pragma once

// Laying out the controls of the header's smaller editors: one captioned row per control in a
// form layout, each data-aware control bound to one of the header's data sources.

#include <QString>

#include <initializer_list>

class QWidget;

namespace db {
class DataSource;
}

namespace items {

/// A panel filling parent's client area, with a form layout for the rows below.
QWidget *addClientPanel(QWidget *parent);

/// Adds control to parent's form layout with caption in front of it.
void addRow(QWidget *parent, const QString &caption, QWidget *control);

/// The controls side by side in one row of parent (an edit, its lookup button, what it shows),
/// at their own widths, the rest of the row left empty.
QWidget *inRow(QWidget *parent, std::initializer_list<QWidget *> controls);

/// A data-aware control of type Control named name, bound to field of source (none: unbound),
/// in a captioned row of parent.
template <typename Control>
Control *addBound(QWidget *parent, const QString &name, const QString &caption,
                  db::DataSource *source, const QString &field)
{
    auto *control = new Control(parent, name);
    control->setDataSource(source);
    control->setDataField(field);
    addRow(parent, caption, control);
    return control;
}

} // namespace items
