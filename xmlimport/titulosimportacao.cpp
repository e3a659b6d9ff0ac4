// The payables of an import.
#include "gravacaoimportacao.h"

#include <stdexcept>

namespace xmlimport {

void gravaTitulos(Gravacao &)
{
    throw std::logic_error("gravaTitulos: não construído");
}

} // namespace xmlimport
