/*
 * Forwards the header's dataset requests to the browse, and saves a document through the grid
 * editor, leaving its row in edit.
 */
#include "browseboundcontext.h"

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/query.h>

namespace header {

db::Query *BrowseBoundContext::documento()
{
    return m_browse.notaEntrada();
}

db::DataSource *BrowseBoundContext::dsDocumento()
{
    return m_browse.dsNotaEntrada();
}

db::Query *BrowseBoundContext::configNorva()
{
    return m_browse.configNorva();
}

void gravaEmEdicao(TF_DetailGrid2 &editor, db::Query &documento)
{
    // A row already in Insert stays there, so a new document reaches Grava as an insert.
    if (documento.state() != db::DataSetState::Edit &&
        documento.state() != db::DataSetState::Insert)
        documento.edit();
    editor.MainTable = &documento;
    editor.Grava();
    // Unlike the check before the save, this one calls edit() even from Insert.
    if (documento.state() != db::DataSetState::Edit)
        documento.edit();
}

} // namespace header
