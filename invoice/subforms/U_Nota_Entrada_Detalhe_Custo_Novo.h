#pragma once

// The cost-line editor over the header's Q_DistribuicaoCusto. It saves through the base form's
// save cycle, with no account check and no rules of the line's own.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Detalhe_Custo_Novo : public TF_DetailGrid2, public header::CustoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Custo_Novo(header::HeaderContext &context,
                                                QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Custo_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *DS_DistribuicaoCusto = nullptr;

    /// Still empty: Q_ContaContabil gets its statement with the distribution screen.
    void verifica_conta_contabil(double codigo_empenho) override;
};

extern TF_Nota_Entrada_Detalhe_Custo_Novo *F_Nota_Entrada_Detalhe_Custo_Novo;
