#pragma once

// The asset-history line editor over the header's Q_HistoricoEquip; it saves through the base
// form's save cycle.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    : public TF_DetailGrid2,
      public header::HistoricoEquipamentoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(header::HeaderContext &context,
                                                                QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source (not owned; nullptr when the header has none).
    db::DataSource *DS_HistoricoEquip = nullptr;

    /// The base form's, then the asset code is the first field.
    void FormCreate();
};

extern TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    *F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
