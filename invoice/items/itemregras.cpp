#include "itemregras.h"
#include "itemeditor.h"

namespace items {

bool ItemEditor::aplicaRegrasImpostoEntrada(QObject *)
{
    return true;
}

} // namespace items
