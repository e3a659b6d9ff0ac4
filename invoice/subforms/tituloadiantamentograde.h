#pragma once

// What the two advance pickers share: their grid of advances and their refusals.

#include <platform/ui/dialogs.h>

#include <QString>

namespace db {
class DataSource;
}
namespace ui {
class DBGrid;
class Form;
} // namespace ui

namespace subforms::adiantamento {

/// `DBGrid1` filling the form below its tool bar over fonte: read-only, several rows selectable,
/// the columns of the advance list.
ui::DBGrid *criaGrade(ui::Form *form, db::DataSource *fonte);

/// The message box, the focus back to the grid, then the silent abort.
[[noreturn]] void recusa(ui::DBGrid &grade, ui::MessageKind kind, const QString &texto);

/// Refuses when no row of the grid is selected.
void exigeSelecao(ui::DBGrid &grade);

/// The refusal of an advance not paid yet, by its number.
QString naoLiquidado(const QString &numeroTitulo);

} // namespace subforms::adiantamento
