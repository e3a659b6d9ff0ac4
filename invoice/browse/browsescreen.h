#pragma once

// What both browse forms do alike with their tool bar and the update objects of the lists that
// are never applied.

#include <QString>

class QObject;
class QWidget;

class TF_EntryGrid2;

namespace db {
class UpdateSql;
}
namespace ui {
class GridBandedTableView;
class SpeedButton;
} // namespace ui

namespace browse {

/// The tool-bar order of the browses: "&Novo" 0, "&Altera" 1, "&Exclui" 2, divider 3, "&Localiza"
/// 4 (when given), "&Filtro" 6, divider 7, "&Sair" 8; "&Imprime" hidden.
void placeToolBarTags(TF_EntryGrid2 *form, ui::SpeedButton *localiza);

/// The controls of a filter panel stay where they were placed while the panel is wide enough for
/// them; a narrower panel puts those that no longer fit on further rows (in the order of their
/// places, each as far from the one before as it was placed) and grows by those rows. The places
/// are those the controls have when the panel is first shown or resized.
void wrapWhenNarrow(QWidget *panel);

/// An update object whose statements are comments: the list's cache never reaches the database.
db::UpdateSql *neverAppliedUpdateObject(QObject *owner, const QString &name);

void createImportaXmlColumns(ui::GridBandedTableView &view);
void createMultiCteColumns(ui::GridBandedTableView &view);

} // namespace browse
