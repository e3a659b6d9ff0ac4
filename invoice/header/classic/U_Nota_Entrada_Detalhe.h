#pragma once

// The classic header editor of an incoming document: its controls bound to the browse's row, the
// child datasets, the sub-forms it creates, what it does each time it is shown and the close.

#include <invoice/header/context/browseboundcontext.h>
#include <invoice/header/context/headerbase.h>
#include <invoice/header/headerrooms.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/ui/form.h>

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace browse {
class BrowseContext;
}
namespace header {
class ItemServices;
class SubFormSet;

/// Where the classic header opens on a screen: centred on a screen narrower than 780 or wider
/// than 820 pixels, at left 11, top 1 otherwise.
QPoint classicPlacement(const QRect &screen, const QSize &form);
} // namespace header
namespace ui {
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBText;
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
    ~TF_Nota_Entrada_Detalhe() override;

    /// The base form's creation, the sub-forms (through their registered factories, in their
    /// order) and the views' styles.
    void FormCreate();
    /// Releases the sub-forms in the order they were created.
    void FormDestroy();
    /// The framework's state, the per-document state reset, the framework's show, then the
    /// rooms' showing under the classic policy.
    void FormShow();
    /// The framework's close.
    void FormClose(QObject *Sender, ui::CloseAction &Action);

    /// The classic header's commit hook: OnCommitReclassificacao of F_Nota_Entrada_Detalhe.
    static void enviaWebhookReclassificacao(bool deleting);

    /// The item editor created by FormCreate (null without a registered factory).
    header::ItemServices *itemEditor() const;
    header::ItemServices *itemServices() const override { return itemEditor(); }

    /// The emission date the classic browse enables for a new document (`dbDataEmissao`).
    ui::DBDateEdit *DBDateEdit2 = nullptr;
    // The stamped paper's number, validity and payment form (a company of country 5860).
    ui::DBEdit *DBETimbrado = nullptr;
    ui::DBText *DBText17 = nullptr;
    ui::DBComboBox *DBComboBox1 = nullptr;

    // header::HeaderContext
    ui::Form *headerForm() override { return this; }
    const header::GenerationPolicy &policy() const override
    {
        return header::GenerationPolicy::classic();
    }
    ui::DBEdit *noteDiscountEdit() override { return DBEdit8; }
    bool itemsTabVisible() override;
    void gravaDocumento() override;
    void reabreItens() override;
    /// The forms created by FormCreate (null before it and after FormDestroy).
    header::SubFormSet *subForms() const override { return m_subForms.get(); }

private:
    void buildToolBar();
    void buildPanel1();
    void buildDadosTab();
    void buildDadosGroups();
    void buildLowerPageControl();
    void buildItensTab();
    void buildImpostosTab();
    void buildChildTabs();
    void buildConferenciaTab();
    void wire();
    /// The document's data and totals, the items' search and the tax grid's key.
    void wireDadosTotais();
    /// The contract group, the commission panels, the origin document, the rural property and
    /// the stamped paper.
    void wirePaineis();

    std::unique_ptr<header::SubFormSet> m_subForms;
};

extern TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe;
