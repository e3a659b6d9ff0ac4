#pragma once

// Whether an item's cost-object distribution matches the item, for both header generations (the
// item checks and the item editor's close ask it through HeaderContext::Verifica_RateioItem).

namespace db {
class Query;
}

namespace header {

class HeaderContext;
class ItemServices;

/// The current item of the header's `Q_Item_Entrada` (keys from the item editor's
/// `Q_Objeto_Custo_Empenho` when it is open): a distribution that differs from the item's value
/// by a cent or more is a warning that lets the save go on, or a silent refusal (false) while the
/// classic XML import dialog is on screen outside an import close; a maintenance service-order
/// quantity that differs from the item's is a refusal after its error. True otherwise.
/// item may be null (no item editor).
/// @throw db::Error when a sum cannot be read.
bool verificaRateioItem(HeaderContext &header, ItemServices *item);

/// The value the item's distribution must add up to: the total less the note discount share
/// (when the document has a discount and products or services), plus freight and accessory
/// expenses, plus the retained ST when the item has no ST of its own. Null columns read as 0.
struct ValorRateioItem
{
    double valorTotal = 0;
    double descontoNota = 0;
    double valorFrete = 0;
    double despesasAcessorias = 0;
    double valorIcmsSt = 0;
    double valorIcmsStRetido = 0;
    double descontosDocumento = 0;
    double produtosServicosDocumento = 0;

    /// The amounts of the current row of itens (an item row) and of nota (its document).
    static ValorRateioItem doItem(const db::Query &itens, const db::Query &nota);

    double esperado() const;
    /// Whether a distribution total matches the expected amount, both rounded to the cent.
    bool confere(double rateado) const;
};

} // namespace header
