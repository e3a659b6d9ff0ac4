#pragma once

// The orders a document delivers: the purchase orders typed in the order-link editor (their check
// against the document's supplier family and emission), the cattle orders chosen from the open
// ones, the supply orders of the supplier's trips, and the history of an item's purchase order.

#include <invoice/header/context/headerbase.h>

namespace db {
class Query;
}
namespace ui {
class GridTableView;
class MenuItem;
class PopupMenu;
} // namespace ui

namespace header {

class OrdersRoom : public virtual HeaderBase
{
public:
    /// The grids, menus, buttons and dataset events of the three order groups and the history
    /// button.
    void wireOrdens();

    // Purchase orders.
    void b_add_ordemClick();
    void b_exclui_ordemClick();
    void Adiciona1Click();
    void Exclui1Click();
    void Q_Ordem_Compra_EntregueAfterOpen(db::Query &q);
    void Q_Ordem_Compra_EntregueAfterInsert(db::Query &q);
    /// The typed order number must be an order of the supplier's family, emitted no later than
    /// the document when the category asks; refusals keep the row in edit.
    void Q_Ordem_Compra_EntregueBeforePost(db::Query &q);

    // Cattle orders.
    void btnAdicionaOcClick();
    void btnExcluiOcClick();
    void qryOrdCompAnimaisAfterInsert(db::Query &q);
    void qryOrdCompAnimaisAfterOpen(db::Query &q);

    // Supply orders.
    void btnAdicionaOrdemAbastecimentoClick();
    void btnExcluiOrdemAbastecimentoClick();
    void MenuItem15Click();
    void Q_OrdemAbastecimentoAfterOpen(db::Query &q);

    // Order-item history.
    /// `AtualizaBotaoHistoricoOC`: "Histórico OC" shows while the current item's material is an
    /// item of one of the document's orders.
    void exibeHistoricoOrdemCompra() override;
    void AtualizaBotaoHistoricoOC();
    void b_Historico_OCClick();

    ui::GridTableView *view_OC = nullptr;
    ui::GridTableView *view_OrdCompAnimais = nullptr;
    ui::GridTableView *view_OrdemAbastecimento = nullptr;
    ui::PopupMenu *PopupMenu15 = nullptr;
    ui::MenuItem *MenuItem16 = nullptr; // "Adiciona"
    ui::MenuItem *MenuItem17 = nullptr; // "Modifica" (no handler)
    ui::MenuItem *MenuItem18 = nullptr; // "Exclui"
    ui::PopupMenu *PopupMenu12 = nullptr;
    ui::MenuItem *MenuItem14 = nullptr; // "Adiciona"
    ui::MenuItem *MenuItem15 = nullptr; // "Exclui"

private:
    /// Whether the company's document parameters allow a second purchase order.
    bool permiteVariasOrdens();
    void recusaVariasOrdens();
};

} // namespace header
