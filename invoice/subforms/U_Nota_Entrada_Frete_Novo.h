#pragma once

// The carried-document rows of the header's Q_Frete_Nota (NovoRegistro, ExcluiRegistro). It saves
// through the base form's save cycle and has no checks of its own.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Frete_Novo : public TF_DetailGrid2, public header::FreteServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Frete_Novo(header::HeaderContext &context, QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Frete_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source of the rows (not owned; nullptr when the header has none).
    db::DataSource *DS_Frete_Nota = nullptr;
};

extern TF_Nota_Entrada_Frete_Novo *F_Nota_Entrada_Frete_Novo;
