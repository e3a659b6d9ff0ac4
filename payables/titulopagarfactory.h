#pragma once

// The payables host form offered to the header editors (header::createTituloPagar).

namespace payables {

/// Registers the factory of the host form with the headers (the module does it at load, tests
/// before they create a host).
void registerTituloPagar();

} // namespace payables
