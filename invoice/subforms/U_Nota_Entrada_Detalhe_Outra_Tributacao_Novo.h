#pragma once

// The other-tax editor over the header's Q_Outra_Tributacao (withholdings and the taxes that
// are not tax lines). It saves through the base form's save cycle and has no checks of its own.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo : public TF_DetailGrid2,
                                                      public header::OutraTributacaoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(header::HeaderContext &context,
                                                           QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *DS_Outra_Tributacao = nullptr;
};

extern TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo *F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo;
