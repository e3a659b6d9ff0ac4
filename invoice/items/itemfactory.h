#pragma once

namespace header {
class HeaderContext;
class ItemServices;
} // namespace header

namespace items {

/// Registers the item editors' factories with the headers: the unified one as a sub-form of the
/// unified header (header::registerSubFormFactory), the classic one for the classic header
/// (header::registerClassicItemEditorFactory).
void registerItemEditor();

/// The classic header's item editor: creates F_Nota_Entrada_Detalhe_Item (no owner) over
/// context; the header releases it.
header::ItemServices *createClassicItemEditor(header::HeaderContext &context);

} // namespace items
