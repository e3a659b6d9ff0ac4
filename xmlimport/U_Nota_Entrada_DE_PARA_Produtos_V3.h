#pragma once

// The classic current-layout mapping form, created by the import dialog for an NF-e 4.00 or a
// CT-e 3.00/4.00.

#include "deparaform.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V3 : public xmlimport::DeParaForm
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V3(QWidget *owner = nullptr);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V3() override;

    /// The CT-e payer's CNPJ and its role ("Remetente", "Expedidor", "Recebedor",
    /// "Destinatario", "Tomador").
    QString CNPJEmitenteCTe;
    QString CNPJTipoCTe;

    /// The import dialog's document-kind choice (`RGPTIPO`: 0 NF-e, otherwise CT-e).
    int tipoDialogo = 0;

protected:
    QString tipoDocumento() const override;
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V3 *F_Nota_Entrada_DE_PARA_Produtos_V3;
