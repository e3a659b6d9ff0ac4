#pragma once

// The Brazilian tax validations of an item's save, one piece for the item save of both header
// generations: the order the item checks give them.

namespace db {
class Query;
}

namespace header {

class ItemServices;

/// What the Multi-CTe import records instead of a refusal it cannot show.
inline constexpr const char *kMultiCteInconsistente = "Multi CTe importado com inconsistências.";

/// For a document of country 55 (`CODIGO_PAIS`), in this order: the CFOP (not during the Multi-CTe
/// import), the deferred ICMS percentage (0 to 100), the credit base and type, the ICMS, IPI and
/// PIS/COFINS situations (messages on, no release boxes) and the natural-person supplier. False
/// at the first refusal, after its message; any other country passes. Under the Multi-CTe import
/// a deferred percentage out of range raises shell::Error(kMultiCteInconsistente).
bool validaImpostosItem(ItemServices &item, db::Query &itemRow, db::Query &documento,
                        double transferenciaICMS, bool multiCte);

} // namespace header
