// The merge of the mapping rows into items and the item rows of an import.
#include "gravacaoimportacao.h"

#include <stdexcept>

namespace xmlimport {

void agrupaItens(Gravacao &)
{
    throw std::logic_error("agrupaItens: não construído");
}

void gravaItens(Gravacao &)
{
    throw std::logic_error("gravaItens: não construído");
}

} // namespace xmlimport
