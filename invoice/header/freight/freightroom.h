#pragma once

// The freight tab: the goods documents whose freight this document carries, added and removed
// through the freight editor, each carried document's entry date compared with this one's; the
// freight letter's formats; and two lookups of the header beside them: the freight modalities
// the document's layout version offers and the product receptions of the supplier.

#include <invoice/header/context/headerbase.h>

namespace header {

class FreightRoom : public virtual HeaderBase
{
public:
    /// The document saved first, then a new carried document in the editor.
    void B_Adiciona_NotaClick();
    void B_Exclui_NotaClick();
    void Adiciona4Click();
    void Exclui4Click();
    void Q_Frete_NotaAfterInsert(db::Query &q);
    void Q_Frete_NotaAfterOpen(db::Query &q);
    /// A carried document of another entry date only when the user agrees.
    void Q_Frete_NotaBeforePost(db::Query &q);
    void Q_CartaFreteAfterOpen(db::Query &q);
    /// The layout version of the company's parameters ("3.10" when none) into :VERSAO_XML_NFE.
    void Q_ModalidadeFreteBeforeOpen(db::Query &q);
    /// The supplier's receptions no document holds yet; a choice passes the reception's exit.
    void SpeedButton7Click();
    /// The grid's columns, the buttons, the pop-up and the datasets' events.
    void wireFrete();
};

} // namespace header
