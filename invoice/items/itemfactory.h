#pragma once

namespace items {

/// Registers the item editor's factory with the header (header::registerSubFormFactory).
void registerItemEditor();

} // namespace items
