#pragma once

// A related-document record editor over the header's q_DocumentosRelacionados. It saves through
// the base form's save cycle and has no checks of its own.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Detalhe_Documentos_Novo : public TF_DetailGrid2,
                                                public header::DocumentosServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Documentos_Novo(header::HeaderContext &context,
                                                     QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Documentos_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source of the rows (not owned; nullptr when the header has none).
    db::DataSource *ds_DocumentosRelacionados = nullptr;
};

extern TF_Nota_Entrada_Detalhe_Documentos_Novo *F_Nota_Entrada_Detalhe_Documentos_Novo;
