// What an import learns of the user's mapping: supplier codes, unit factors, category mappings.
#include "gravacaoimportacao.h"

#include <stdexcept>

namespace xmlimport {

void aprendeCodigosFornecedor(Gravacao &)
{
    throw std::logic_error("aprendeCodigosFornecedor: não construído");
}

void aprendeConversoesEMapeamentos(Gravacao &)
{
    throw std::logic_error("aprendeConversoesEMapeamentos: não construído");
}

} // namespace xmlimport
