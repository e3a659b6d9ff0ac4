#pragma once

// The classic current-layout mapping form, created by the import dialog for an NF-e 4.00 or a
// CT-e 3.00/4.00.

#include "deparaform.h"
#include "mappingform.h"

#include <platform/xml/document.h>

namespace xmlimport {

/// The CT-e payer: its CNPJ ("" when it is known by a CPF) and its role.
struct Tomador
{
    QString cnpj;
    QString tipo;
};

/// The payer of a CT-e by the toma code of CTe/infCte/ide (toma3, else toma03, else toma4).
Tomador retornaTomador(const xml::Node &infCte);

/// The registration of the form in the import dialog's version table.
void registerMappingFormV3();

} // namespace xmlimport

class TF_Nota_Entrada_DE_PARA_Produtos_V3 : public xmlimport::DeParaForm
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V3(
        QWidget *owner = nullptr, xmlimport::ImportDialogServices *dialogo = nullptr);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V3() override;

    /// The CT-e payer's CNPJ and its role ("Remetente", "Expedidor", "Recebedor",
    /// "Destinatario", "Tomador").
    QString CNPJEmitenteCTe;
    QString CNPJTipoCTe;

    /// The document as the import dialog got it (UTF-8, checked, or the ISO-8859-1 it declares),
    /// in place of the text of `XMLDocument1`, which then stays empty; parsed as it is. Empty: the
    /// creator gave the text.
    QByteArray XMLBytes;
    /// The document's text: `XMLDocument1`, or the bytes decoded.
    QString documentoXML() const
    {
        return XMLBytes.isEmpty() ? XMLDocument1 : xml::decodeText(XMLBytes);
    }
    QString textoArquivoXML() const override { return documentoXML(); }

    /// Without a dialog: the kind as its `RGPTIPO` would give it (0 NF-e, otherwise CT-e).
    int tipoDialogo = 0;

    /// Parses `XMLDocument1` for the dialog's kind: the dialog's `CNPJDestinatario` (recipient's
    /// CNPJ, else CPF), `CNPJEmitente` (emitter's CNPJ; an NF-e's, else CPF) and, for a CT-e, the
    /// payer. @throw xml::Error when the text is no such document.
    void ExecutaWS();

    xmlimport::ImportDialogServices *dialogo() const { return m_dialogo; }

    // The entry category.
    int vRealizaApontamentoRetornoNotaRemessa = 0;
    int vCategoriaServico = 0;
    /// The category's `INFORMAR_QTDE_AUX_MOV_ESTOQUE`, read when the rows are built.
    double calcula_qtd = 0;
    /// Category acceptance: on leaving the edit, after a choice in the lookup `b_Pesquisa` and
    /// with F3 in the edit. An unknown category gets the box ".:: Informação ::." and the focus
    /// back; the rows are built once per form.
    void edt_CategoriaEntradaExit(QObject *Sender);
    void b_PesquisaClick(QObject *Sender);
    /// The mapping engine (motormapeamento.h) on the accepted category.
    virtual void buscaDeParaCategoria();
    /// The orders the XML named, applied after the rows are built: the memo's lines and the
    /// orders the references name, each once, then the rows' refresh; nothing without references.
    virtual void aplicaOrdensCompraXML();
    /// The order lookup: a choice added as a line of the memo, then the rows' refresh.
    void B_OrdemCompraClick();
    /// The memo emptied; the rows keep what the orders gave them.
    void B_LimpaOCClick();
    /// The CT-e's payables for the category (`propoeTitulosDaCategoria`).
    virtual void geraTitulosAutomaticos();
    /// The "Nota Remessa" column only for a category that points returns.
    void exibeColunaNotaRemessa();

    /// Set by the save when an item credits a tax: the items' average unit costs are computed
    /// again after it.
    bool geraCustoMedio = false;
    /// With `geraCustoMedio`: under the classic browse, its company box and list reduced to the
    /// session's company when it was opened from the invoice screen; then the classic header's
    /// items of invoice SQ_NotaEntrada opened and each re-posted through the item editor's unit
    /// cost, all in one unit (a refused item raises and leaves every item, in the database and in
    /// the header, as stored). The browse's list must stand on the invoice, whose document the
    /// costs read: an invoice it does not list is refused with nothing written.
    void atualizaDadosCustoMedioUnitario(double SQ_NotaEntrada);

protected:
    QString tipoDocumento() const override;

private:
    xmlimport::ImportDialogServices *m_dialogo;
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V3 *F_Nota_Entrada_DE_PARA_Produtos_V3;
