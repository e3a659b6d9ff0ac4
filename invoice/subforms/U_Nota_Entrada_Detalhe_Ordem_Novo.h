#pragma once

// "Detalhes Ordem Compra", the purchase-order link editor of both headers: one new row of the
// header's Q_Ordem_Compra_Entregue (NovoRegistro; ExcluiRegistro deletes without showing it). The
// order's own number is typed or picked among the open orders of the document's supplier family;
// the check shows its date, purchase process and converted value. When the header generates the
// items from the orders and shows its items tab, the link's save and the generation of the
// order's items are one unit, and the document's totals are taken from its linked orders.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace ui {
class DBEdit;
class Label;
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace ui

class TF_Nota_Entrada_Detalhe_Ordem_Novo : public TF_DetailGrid2, public header::OrdemServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Ordem_Novo(header::HeaderContext &context,
                                                QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Ordem_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The order field first, the framework's show, the value labels blanked.
    void FormShow();
    /// F3 opens the lookup; Enter runs the order check (`Enter1`).
    void DBEdit1KeyDown(int &key);
    /// The order check: the typed number among the open orders of the supplier family; found,
    /// the labels and the link's order key take its values; not found, the number is cleared
    /// after the warning.
    void DBEdit1Exit();
    void Enter1Click();
    /// The open orders of the document's company and supplier family; the chosen one is checked
    /// as a typed one.
    void b_pesquisaClick();
    /// Refuses a link without an order; otherwise generates the items (when the header asks) and
    /// closes, the framework asking to save a link not saved yet.
    void B_GravaClick();
    /// Saves the link (with its items under the same rule as "&Grava"), reads the links again,
    /// takes the totals from them and starts a new link.
    void B_NovoClick();
    /// When the header generates items from orders and shows its items tab: the link saved with
    /// its order's items in one unit (a failure leaves neither, the row in edit), the header's
    /// items read again and the totals taken from the linked orders.
    void GeraItemEntrada();
    /// The document's products, services and IPI totals (and, where the orders give them, its
    /// discount and ancillary expenses through their exits) from every linked order.
    void atualizaDados();

    /// The header's source of the rows (not owned; nullptr when the header has none).
    db::DataSource *DS_Ordem_Compra_Entregue = nullptr;
    ui::DBEdit *DBEdit1 = nullptr; // NUMERO_ORDEM
    ui::SpeedButton *b_pesquisa = nullptr;
    ui::Label *Edit1 = nullptr; // the order's date
    ui::Label *Edit2 = nullptr; // its purchase process
    ui::Label *Edit4 = nullptr; // its converted value
    ui::PopupMenu *PopupMenu3 = nullptr;
    ui::MenuItem *Enter1 = nullptr; // hidden, Enter

private:
    void limpaRotulos();
    /// The items tab is shown and the header generates items from the orders.
    bool geraItens();
    /// The framework's save of the link, with the order's items written in its unit.
    void gravaComItens();
    /// Inside the save's unit, after the link is written: its order's items.
    static void geraItensDaOrdem(bool deleting);

    header::HeaderContext &m_header;
};

extern TF_Nota_Entrada_Detalhe_Ordem_Novo *F_Nota_Entrada_Detalhe_Ordem_Novo;
