#pragma once

// The equipment-history tab: free-text notes on the fixed assets the document bought, added,
// changed and removed through the asset-history editor, each asset checked against the items'
// cost-object lines.

#include <invoice/header/context/headerbase.h>

namespace header {

class EquipmentHistoryRoom : public virtual HeaderBase
{
public:
    /// The document saved first, then a new note in the editor.
    void b_AdicionaHistoricoClick();
    /// The note in the editor, then the list read again.
    void b_ModificaHistClick();
    void b_ExcluiHistoricoClick();
    /// Clicks "Modifica" when it is enabled.
    void view_HistoricoEquipDblClick();
    void MenuItem6Click();
    void MenuItem7Click();
    void MenuItem8Click();
    void Q_HistoricoEquipAfterInsert(db::Query &q);
    /// The asset must have a cost-object line on the document's items; the grid's text is the
    /// note's first 40 characters.
    void Q_HistoricoEquipBeforePost(db::Query &q);
    /// The grid's columns, the buttons, the pop-up and the dataset's events.
    void wireHistoricoEquip();
};

} // namespace header
