#pragma once

// The unified header's equipment-history editor (the one editor of both headers, under the
// unified name and global instance).

#include "historicoequipamentoeditor.h"

class TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    : public subforms::HistoricoEquipamentoEditor
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(header::HeaderContext &context,
                                                                QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo() override;
};

extern TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    *F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo;
