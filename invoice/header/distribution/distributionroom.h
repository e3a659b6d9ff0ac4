#pragma once

// The items' apportionment and average cost: the remainder of discount and expenses, the unit-cost
// re-posts of an imported document, and whether an item's cost-object distribution matches it.

#include <invoice/header/context/headerbase.h>

class QObject;

namespace header {

class DistributionRoom : public virtual HeaderBase
{
public:
    /// The distribution check of the current item (header::verificaRateioItem).
    bool Verifica_RateioItem() override;
    /// After the items' shares were re-apportioned (inside the reprocessing's unit): the
    /// remainder of the discount and expenses to the largest item, that item's cost objects
    /// aligned, and with a discount every item's unit value again.
    void AjustaDiferencaRateioNota(double descontos, double despesas, double sequencial_nota);
    /// An imported document's items re-posted with their unit cost recomputed, when the first
    /// item's situations make the cost depend on a credited tax. A refused item raises out; the
    /// item row refused is left as stored.
    void atualizaDadosCustoMedioUnitario() override;
    /// Every item of `Q_Item_Entrada` as it stands re-posted through the item form's
    /// `Valor_Unitario` (Sender), the document summed before the first and after the last.
    void repostaItensPeloValorUnitario(QObject *Sender);

    /// Before payables are added: every item whose category or direct application asks for cost
    /// objects and whose distribution diverges is listed in one message, then aborts. The items
    /// end on the first.
    void verificaDivergenciaRateioItem() override;
    /// Whether the distribution of the current item of Q_Item_Entrada differs from its value (the
    /// value less the note's discount share, plus freight and accessory expenses) by a cent.
    bool divergenciaRateioItem();
};

} // namespace header
