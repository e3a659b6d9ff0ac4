#pragma once

// The attachments tab: the document's own files and those of its payable titles in one list;
// add, change and remove of the document's own through the attachment editor, the chosen file
// written into the row inside the editor's save, and a file of either kind opened from the list.

#include <invoice/header/context/headerbase.h>

namespace header {

class AttachmentsRoom : public virtual HeaderBase
{
public:
    void B_AdicionaAnexosClick();
    void B_ModificaAnexosClick();
    void B_ExcluiAnexosClick();
    /// Runs the change.
    void view_AnexosDblClick();
    /// The "Arquivo" link: the row's stored file opened by its type.
    void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
    /// Outside "F", "C" and "R": change and remove only on the document's own rows.
    void Q_NotaEntradaAnexosAfterScroll(db::Query &q);
    void Q_NotaEntradaAnexosAfterInsert(db::Query &q);
    void Q_NotaEntradaAnexosBeforePost(db::Query &q);
    /// Inside the editor's save: the row applied, then the chosen file into it.
    void Q_NotaEntradaAnexosAfterPost(db::Query &q);
    /// The grid's columns, the buttons, the pop-up and the dataset's events.
    void wireAnexos();

private:
    /// The document row saved and back in edit when it is being edited.
    void gravaNotaEmEdicao();
};

} // namespace header
