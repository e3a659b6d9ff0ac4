#pragma once

// The history of a purchase-order item: the header's items of its orders for one material, and
// the documents that delivered the current one (Q_Notas).

#include <framework/forms/C_Form.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/orders/historicoordem.h>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBGrid;
class DBText;
} // namespace ui

class TF_Nota_Entrada_Detalhe_OC_Novo : public TF_Single_Form, public header::HistoricoOrdemServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_OC_Novo(header::HeaderContext &context,
                                             QWidget *owner = nullptr);

    void abre(const QVariant &ano, const QVariant &numero, const QVariant &material) override;
    void mostra() override;

    db::Query *Q_Notas = nullptr;
    db::DataSource *DS_Notas = nullptr;
    /// The header's `DS_ItensOrdemCompra` (not owned).
    db::DataSource *DS_ItensOrdemCompra = nullptr;
    ui::DBText *DBText3 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr; // the order items
    ui::DBGrid *DBGrid2 = nullptr; // the documents
};

namespace subforms {
void registerHistoricoOrdem();
}
