#pragma once

// The tax-line editor over the header's Q_Grid_Tributacao. The header enables the tax-type
// group and shows PnlTributacao before a manual add; the editor saves through the base form's
// save cycle.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Detalhe_Tributacao_Novo : public TF_DetailGrid2,
                                                public header::TributacaoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Tributacao_Novo(header::HeaderContext &context,
                                                     QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Tributacao_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *ds_grid_tributacao = nullptr;
};

extern TF_Nota_Entrada_Detalhe_Tributacao_Novo *F_Nota_Entrada_Detalhe_Tributacao_Novo;
