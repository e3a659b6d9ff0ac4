#include "xmlimportfactories.h"
#include "U_Nota_Entrada_DE_PARA_Produtos_V3.h"

namespace xmlimport {

void registerImportForms()
{
    registerMappingFormV3();
}

} // namespace xmlimport
