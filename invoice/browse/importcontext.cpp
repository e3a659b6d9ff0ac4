#include "importcontext.h"

namespace browse {

ImportContext &importContext()
{
    static ImportContext context;
    return context;
}

} // namespace browse
