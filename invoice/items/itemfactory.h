#pragma once

namespace header {
class HeaderContext;
class ItemServices;
} // namespace header

namespace items {

/// Registers the unified item editor's factory with the header (header::registerSubFormFactory).
void registerItemEditor();

/// The classic header's item editor: creates F_Nota_Entrada_Detalhe_Item (no owner) over
/// context; the header releases it.
header::ItemServices *createClassicItemEditor(header::HeaderContext &context);

} // namespace items
