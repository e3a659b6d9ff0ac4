#pragma once

// The browse's cancellation of the current document: refused for a note of the firm's own NF-e
// emitter in production, confirmed, handed to the database package, and the list re-read on the
// same document.

#include "browseparameters.h"

namespace db {
class Query;
}

namespace browse {

/// `b_cancela_notaClick` on the list `notaEntrada`. The block commits whatever the session has
/// pending; its errors pass on.
void cancelaNota(db::Query &notaEntrada, const NfeParameters &parametros);

} // namespace browse
