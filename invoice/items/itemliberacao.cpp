// The release boxes a changed value withdraws, by the table of situacaochamadores.

#include "itemeditor.h"
#include "situacaochamadores.h"

namespace items {

void ItemEditor::retiraLiberacoes(CampoLiberacao campo)
{
    for (const char *nome : caixasRetiradas(campo))
        retiraLiberacao(m_caixasLiberacao.value(QString::fromLatin1(nome)));
}

} // namespace items
