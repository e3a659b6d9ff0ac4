#pragma once

// The attachment editor over the header's Q_NotaEntradaAnexos (generation 5: the delete asks
// its question). The header writes the chosen file into the row after the post; the editor
// offers no file choice.

#include <framework/forms/C_DetailGrid5.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Detalhe_Anexos_Novo : public TF_DetailGrid5, public header::AnexosServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Anexos_Novo(header::HeaderContext &context,
                                                 QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Anexos_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid5 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *DS_NotaEntradaAnexos = nullptr;
};

extern TF_Nota_Entrada_Detalhe_Anexos_Novo *F_Nota_Entrada_Detalhe_Anexos_Novo;
