#pragma once

// The related documents of a document: the tab's list, the kind of reference and the manual
// apportionment, the add, change and delete through the row editor, and the checks each row
// passes before it is stored.

#include <invoice/header/context/headerbase.h>

#include <QVariant>

namespace db {
class Query;
}

namespace header {

class DocumentoReferenciadoServices;

enum class TTipo_Nota { tn_Entrada, tn_Saida };

class RelatedDocumentsRoom : public virtual HeaderBase
{
public:
    /// The tab's buttons, pop-up, grid columns and footers, and the list's events.
    void wireDocumentosRelacionados();

    void b_addDocumentosRelacionadosClick();
    void B_modificaRefClick();
    void b_delDocumentosRelacionadosClick();
    void dbcomboTipoCloseUp();
    void checkRateioManualClick();
    void q_DocumentosRelacionadosAfterOpen(db::Query &q);
    void q_DocumentosRelacionadosAfterInsert(db::Query &q);
    /// The row's checks by the editor's page; a refusal aborts with the row in the editor. The
    /// notes of a load list are stored in the same unit as the row.
    void q_DocumentosRelacionadosBeforePost(db::Query &q);
    /// The key of the note typed in the editor, or -1 after showing why none fits.
    double sequencial_nota(TTipo_Nota tipo_nota);
    /// False after "Documento já relacionado!" when the document already references the note.
    bool verificaNotaRelacionada(const QVariant &key);
    /// Reads the load list's transshipment flag and the category's permission; accepts.
    bool verificaRomaneioRelacionado(const QVariant &nota, const QVariant &romaneio);
    /// The part of the document's value not yet apportioned (0 when none).
    double retornaValorPendenteRel();
    /// Aborts when the apportioned values exceed the document's value.
    void validaValorRateioDocRel();

private:
    /// Type box and "Rateio Manual" locked once a reference exists, else the close-up rule.
    void travaTipoReferencia();
    /// The row editor over the list (new or current row), the list again, then released.
    void editaReferencia(bool nova);
    void relacionaRomaneio(db::Query &q);
    void verificaNotaProdutor(db::Query &q);

    /// The editor while a row is in it.
    DocumentoReferenciadoServices *m_referencia = nullptr;
};

} // namespace header
