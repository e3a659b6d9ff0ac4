#include "xmlimportfactories.h"

namespace xmlimport {

void registerImportForms()
{
}

} // namespace xmlimport
