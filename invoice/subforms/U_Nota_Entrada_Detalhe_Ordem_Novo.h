#pragma once

// The purchase-order links of the header's Q_Ordem_Compra_Entregue (NovoRegistro, ExcluiRegistro):
// the order's own number is typed; the header's checks run at the post. When the header generates
// items from the orders and shows its items tab, the save also generates the items of the linked
// order in the same unit, after the link is written.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

namespace ui {
class DBEdit;
}

class TF_Nota_Entrada_Detalhe_Ordem_Novo : public TF_DetailGrid2, public header::OrdemServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Ordem_Novo(header::HeaderContext &context,
                                                QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Ordem_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// An empty order number is refused; otherwise the link is saved (with the order's items
    /// when the header asks for them).
    void Grava() override;

    /// The header's source of the rows (not owned; nullptr when the header has none).
    db::DataSource *DS_Ordem_Compra_Entregue = nullptr;
    ui::DBEdit *DBEdit1 = nullptr; // NUMERO_ORDEM

private:
    /// Inside the save's unit, after the link is written: the linked order's items.
    static void geraItensDaOrdem(bool deleting);

    header::HeaderContext &m_header;
    bool m_geraItens = false;
};

extern TF_Nota_Entrada_Detalhe_Ordem_Novo *F_Nota_Entrada_Detalhe_Ordem_Novo;
