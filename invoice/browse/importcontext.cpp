/*
 * Holds the import state shared by the whole process and records its errors.
 */
#include "importcontext.h"

namespace browse {

ImportContext &importContext()
{
    static ImportContext context;
    return context;
}

void ImportContext::GravaLogErroMultiCTE(int FProtocoloIntegracao, const QString &FMessage)
{
    // Stored before the optional callback runs, so the entry exists even without one.
    logErrosMultiCTE.append({FProtocoloIntegracao, FMessage});
    if (gravaLogErroMultiCTE)
        gravaLogErroMultiCTE(FProtocoloIntegracao, FMessage);
}

} // namespace browse
