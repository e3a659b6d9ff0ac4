#pragma once

// "Título Pagar Detalhe Anexos": the editor of one attachment of the title editor's
// Q_TituloPagarAnexos: the form alone, without controls or rules of its own.

#include <framework/forms/C_DetailGrid5.h>

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5
{
    Q_OBJECT

public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(QWidget *owner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Anexos() override;
};

extern TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos;
