#pragma once

// "Detalhes Ocorrências": the editor of one occurrence of the title editor's
// Q_HistoricoOcorrencia: the form alone, without controls or rules of its own.

#include <framework/forms/C_DetailGrid2.h>

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2
{
    Q_OBJECT

public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *owner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Ocorrencia() override;
};

extern TF_Titulo_Pagar_Detalhe_Ocorrencia *F_Titulo_Pagar_Detalhe_Ocorrencia;
