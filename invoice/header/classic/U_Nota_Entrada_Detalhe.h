#pragma once

// The classic header editor: the controls the classic browse enables, disables or focuses, the
// bound controls a save of the document row needs, and what the classic master save reads of it.

#include "classiccontrols.h"
#include <invoice/header/context/browseboundcontext.h>
#include <invoice/header/context/headerbase.h>
#include <invoice/header/headerrooms.h>

#include <framework/forms/C_DetailGrid2.h>

namespace browse {
class BrowseContext;
}
namespace header {
class ItemServices;
}
namespace ui {
class DBDateEdit;
class DBGrid;
class TabSheet;
} // namespace ui

/// Layout and wiring over the rooms; what the classic header does not run yet, or runs
/// differently, its policy (header::GenerationPolicy::classic()) says.
class TF_Nota_Entrada_Detalhe : public TF_DetailGrid2,
                                public virtual header::HeaderBase,
                                public header::HeaderRooms,
                                public header::BrowseBoundContext
{
    Q_OBJECT

public:
    TF_Nota_Entrada_Detalhe(QWidget *owner, browse::BrowseContext &browse);

    /// The base form's creation, then its item editor (through the registered factory).
    void FormCreate();
    /// Releases the item editor.
    void FormDestroy();
    /// The base form's showing, then the controls set for the row being shown.
    void FormShow();
    /// The item editor created by FormCreate (null without a registered factory).
    header::ItemServices *itemEditor() const { return m_itemEditor; }
    header::ItemServices *itemServices() const override { return m_itemEditor; }
    /// The party typed (supplier, or customer for a return) by its code, or by its CPF/CNPJ when
    /// Sender is the tax-id edit, gives the row its code, name, state and tax id, as the list's
    /// join gives a stored row, when it differs from what the edit was entered with; an emptied
    /// edit empties the other one, an unknown party leaves the party empty, an inactive one is
    /// refused.
    void DBEdit1Exit(QObject *Sender = nullptr) override;

    ui::TabSheet *TabSheetDados;
    ui::DBDateEdit *DBDateEdit2;
    // The items tab: the document's items (cached updates), edited only by the item editor.
    ui::DBGrid *DBGrid3;

    // header::HeaderContext (the classic header has no child datasets but its items).
    ui::Form *headerForm() override { return this; }
    const header::GenerationPolicy &policy() const override
    {
        return header::GenerationPolicy::classic();
    }
    ui::DBEdit *noteDiscountEdit() override { return nullptr; }
    bool itemsTabVisible() override;
    void gravaDocumento() override;
    void reabreItens() override;
    /// The classic header creates no sub-form but its item editor.
    header::SubFormSet *subForms() const override { return nullptr; }

private:
    void createItemsTab();

    header::ItemServices *m_itemEditor = nullptr;
    /// The party code or tax id when its edit took the focus.
    QString m_parteAoEntrar;
};

extern TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe;
