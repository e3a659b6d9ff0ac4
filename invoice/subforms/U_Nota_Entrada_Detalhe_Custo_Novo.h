#pragma once

// The cost-line editor over the header's Q_DistribuicaoCusto. It saves through the base form's
// save cycle; the line's checks are the header's, before the post.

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

    /// Re-opens Q_ContaContabil for the commitment and the document's company; on an open
    /// document a new or changed line takes the commitment as its account and, for an account
    /// with one cost object, that object (its edit locked).
    void verifica_conta_contabil(double codigo_empenho) override;

private:
    header::HeaderContext &m_context;
};

extern TF_Nota_Entrada_Detalhe_Custo_Novo *F_Nota_Entrada_Detalhe_Custo_Novo;
