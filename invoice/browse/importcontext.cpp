#include "importcontext.h"

namespace browse {

ImportContext &importContext()
{
    static ImportContext context;
    return context;
}

void ImportContext::GravaLogErroMultiCTE(int FProtocoloIntegracao, const QString &FMessage)
{
    logErrosMultiCTE.append({FProtocoloIntegracao, FMessage});
}

} // namespace browse
