#pragma once

namespace subforms {

/// Registers with the header the factories of its child-row editors and of the divergence list
/// (header::registerSubFormFactory); the item editor registers its own.
void registerSubForms();

} // namespace subforms
