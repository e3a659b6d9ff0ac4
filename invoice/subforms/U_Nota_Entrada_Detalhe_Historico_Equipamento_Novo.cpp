/*
 * Defines the equipment-history editor by passing context, owner and object name to
 * subforms::HistoricoEquipamentoEditor, which supplies the behaviour.
 */
#include "U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    *F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::
    TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(header::HeaderContext &context,
                                                       QWidget *owner)
    : HistoricoEquipamentoEditor(
          context, owner, QStringLiteral("F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo"))
{}

TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo::
    ~TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo()
{
    // The comparison matters when a second instance exists: destroying one must not clear the
    // pointer to the other.
    if (F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo == this)
        F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = nullptr;
}
