#pragma once

// "Distribuição Financeira": the line editor of one distribution row of the title editor's
// Q_Custo_Titulo_Pagar. Its controls and rules come with the distribution tab.

#include <framework/forms/C_DetailGrid2.h>

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2
{
    Q_OBJECT

public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(QWidget *owner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;
};

extern TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo;
