#pragma once

// The classic header's controls, bound to the browse's row.

#include <invoice/header/context/headercontrols.h>

#include <QString>

class QWidget;

namespace db {
class DataSource;
}
namespace ui {
class DBDateEdit;
class DBEdit;
class Label;
class PageControl;
class SpeedButton;
class TabSheet;
} // namespace ui

namespace header {

/// Builds the shared controls on form: company, entry date, category, party and its tax id,
/// series, number and total on the "Dados" tab of `PageControl1`, next to an "Itens" tab; returns
/// the "Dados" tab.
ui::TabSheet *buildHeaderControls(HeaderControls &c, QWidget *form, db::DataSource *ds);

/// A data-aware edit on ds.field, labelled, on the next row of parent.
ui::DBEdit *addBoundEdit(QWidget *parent, const QString &name, const QString &label,
                         db::DataSource *ds, const QString &field);
ui::DBDateEdit *addBoundDate(QWidget *parent, const QString &name, const QString &label,
                             db::DataSource *ds, const QString &field);

} // namespace header
