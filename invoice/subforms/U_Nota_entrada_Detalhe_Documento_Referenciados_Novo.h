#pragma once

// The editor of one related-document row over the header's q_DocumentosRelacionados, created per
// add or change: a page per kind of reference with the row's fields. It saves through the base
// form's save cycle; the header's dataset events check the row.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/related/documentoreferenciado.h>

namespace header {
class HeaderContext;
}

class TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo
    : public TF_DetailGrid2,
      public header::DocumentoReferenciadoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(header::HeaderContext &context,
                                                                  QWidget *owner = nullptr);
    ~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The page of the row's kind (a new row: of the document's kind of references).
    void FormShow();

private:
    db::DataSource *m_source = nullptr;
    header::HeaderContext &m_context;
};

extern TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo
    *F_Nota_entrada_Detalhe_Documento_Referenciados_Novo;

namespace subforms {
/// Registers the editor's factory with the related-documents room.
void registerDocumentoReferenciado();
} // namespace subforms
