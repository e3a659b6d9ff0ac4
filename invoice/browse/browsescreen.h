#pragma once

// What both browse forms do alike with their tool bar and the update objects of the lists that
// are never applied.

#include <QString>

class QObject;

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

/// An update object whose statements are comments: the list's cache never reaches the database.
db::UpdateSql *neverAppliedUpdateObject(QObject *owner, const QString &name);

void createImportaXmlColumns(ui::GridBandedTableView &view);
void createMultiCteColumns(ui::GridBandedTableView &view);

} // namespace browse
