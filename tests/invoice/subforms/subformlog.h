#pragma once

// Watching the header's forms come and go: the registered factory of one form wrapped so that
// each creation ("+name") and destruction ("-name") is written to a log.

#include <invoice/header/context/services/subformservices.h>

#include <QString>

#include <vector>

namespace subformstest {

/// Wraps the factory registered for which; with fail the wrapper throws instead of creating.
void logSubForm(header::SubForm which, std::vector<QString> &log, bool fail = false);

} // namespace subformstest
