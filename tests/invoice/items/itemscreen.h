#pragma once

// The item editor reached as the user reaches it: "&Altera" on document 1 in the header of a
// generation, "Modifica" on one of its items.

#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/ui_driver.h>

#include <functional>
#include <vector>

namespace itemstest {

class ItemScreen : public headertest::HeaderScreen
{
protected:
    using InItem = std::function<void(items::ItemEditor &, db::Query &)>;

    static items::ItemEditor *itemEditor(browse::Generation generation)
    {
        return generation == browse::Generation::Classic
                   ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                   : F_Nota_Entrada_Detalhe_Item_Novo;
    }

    /// The steps run in turn in the item editor of item ("Modifica"; 0: "Adiciona") (a step that
    /// opens a dialog lets the next run inside it), which is then left, unless a step closed it:
    /// the row discarded and "&Sair", so the close checks run.
    void inItem(browse::Generation generation, double item, const std::vector<InItem> &inside)
    {
        using namespace ui::test;
        const bool classico = generation == browse::Generation::Classic;
        listCompany(1, generation);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        TF_DetailGrid2 *header = classico ? static_cast<TF_DetailGrid2 *>(classic) : e;
        db::Query &q = classico ? *classic->Q_Item_Entrada : *e->Q_Item_Entrada;
        std::vector<Step> steps{[&] {
            clickTab(classico ? classic->TabSheetItens : e->TabSheetItens);
            if (!item) {
                click(classico ? classic->b_add_item : e->b_add_item);
                return;
            }
            ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), item));
            click(classico ? classic->b_modifica_item : e->b_modifica_item);
        }};
        for (std::size_t i = 0; i < inside.size(); ++i)
            steps.push_back([generation, &q, &inside, i] {
                items::ItemEditor *f = itemEditor(generation);
                ASSERT_TRUE(f);
                if (i == 0) {
                    ASSERT_TRUE(f->isShowingModal());
                    showAndActivate(f);
                }
                inside[i](*f, q);
            });
        steps.push_back([generation, &q] {
            if (!itemEditor(generation)->isShowingModal())
                return;
            if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
                q.cancel();
            q.cancelUpdates();
            click(itemEditor(generation)->B_Sair);
        });
        steps.push_back([generation, header] {
            // an editor kept open by a No to the close's question is left for good
            if (itemEditor(generation)->isShowingModal())
                closeModalForms();
            if (header->isShowingModal())
                click(header->B_Sair);
        });
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { header->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }
};

} // namespace itemstest
