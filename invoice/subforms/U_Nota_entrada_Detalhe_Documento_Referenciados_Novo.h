#pragma once

// The editor of one referenced document over the header's q_DocumentosRelacionados, created per
// add or change by the header of either generation: a page per kind of reference, the lookups
// and fills of each page, and the state the header's row checks read. The classic header's
// editor is this form under its own name (U_Nota_Entrada_Detalhe_Documento_Referenciados.h).

#include <framework/forms/C_DetailGrid5.h>
#include <invoice/header/related/documentoreferenciado.h>

#include <platform/db/database.h>

namespace db {
class DataSource;
class Field;
class Query;
} // namespace db
namespace header {
class HeaderContext;
}
namespace ui {
class DBComboBox;
class DBLookupComboBox;
class DBText;
class Label;
class SpeedButton;
} // namespace ui

class TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo
    : public TF_DetailGrid5,
      public header::DocumentoReferenciadoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(header::HeaderContext &context,
                                                                  QWidget *owner = nullptr);
    ~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid5 *editor() override { return this; }

    /// The pages of the row's stored keys or of the document's kind, their controls' states and
    /// a new row's defaults.
    void FormShow();
    /// Clears the row's reference fields and both chosen keys.
    void limparCampos();
    void pc_NotasChange();
    void B_NovoClick();
    /// The save and close; on a document of kind "NS" the rows left without an outgoing invoice
    /// are removed after the commit.
    void B_GravaClick();
    /// The shared lookup step: the list of sql (values bound), the choice written into edit's
    /// field and edit's exit run with sender; a cancel clears the edit.
    void b_pesquisaClick(ui::DBEdit *edit, const QString &sql, int resultado, QObject *sender,
                         const db::Binds &binds);

    // "Nota Entrada"
    void edt_fornecedor_cliente_neEnter();
    void edt_fornecedor_cliente_neExit();
    void b_fornecedor_cliente_neClick();
    void edt_numero_nota_neEnter();
    void edt_numero_nota_neExit();
    void b_numero_nota_neClick();
    // "Nota Saída"
    void edt_romaneio_nsEnter();
    void edt_romaneio_nsExit();
    void b_romaneio_nsClick();
    void edt_numero_nota_nsEnter();
    void edt_numero_nota_nsExit(QObject *sender);
    void b_numero_nota_nsClick();
    // "Recebimento de Gado"
    void edtfornExit();
    void B_FORNClick();
    void EDTnfpExit();
    void BT_NFPClick();
    void edtRecebimentoExit();
    void b_recebimentoClick();
    // "Nota Fiscal Produtor"
    void DBLookupComboBox1CloseUp();
    void DBEdit2Enter();
    void DBEdit2Exit();
    void SpeedButton3Click();
    void DBEdit3Exit();
    void SpeedButton12Click();
    // "CT-e"
    void edtNumeroCTeEnter();
    void edtNumeroCTeExit();
    void spbBuscaCTeClick();

    // "Nota Entrada"
    ui::DBText *DBTextEmpresaEntrada = nullptr;
    ui::DBEdit *edt_fornecedor_cliente_ne = nullptr;
    ui::SpeedButton *b_fornecedor_cliente_ne = nullptr;
    ui::DBText *DBTextFornClienteEntrada = nullptr;
    ui::SpeedButton *b_numero_nota_ne = nullptr;
    ui::DBEdit *edt_especie_ne = nullptr;
    ui::DBEdit *edt_serie_ne = nullptr;
    ui::DBText *DBTextDataEntrada = nullptr;
    ui::DBEdit *DBEditChaveAcessoNE = nullptr;
    ui::Label *lblValorRateio = nullptr;
    ui::DBEdit *DBEditValorRateio = nullptr;
    // "Nota Saída"
    ui::DBText *DBTextEmpresaSaida = nullptr;
    ui::SpeedButton *b_romaneio_ns = nullptr;
    ui::SpeedButton *b_numero_nota_ns = nullptr;
    ui::DBText *txt_numero_documento_ns = nullptr;
    ui::DBEdit *edt_especie_ns = nullptr;
    ui::DBEdit *edt_serie_ns = nullptr;
    ui::DBEdit *dbeditChaveAcessoNS = nullptr;
    // "Recebimento de Gado"
    ui::DBText *DBTextEmpresaNFP = nullptr;
    ui::DBEdit *edtforn = nullptr;
    ui::SpeedButton *B_FORN = nullptr;
    ui::DBText *DBTextFornecedor = nullptr;
    ui::DBEdit *EDTnfp = nullptr;
    ui::SpeedButton *BT_NFP = nullptr;
    ui::DBText *DBTextNotaFP = nullptr;
    ui::DBEdit *edtSerie = nullptr;
    ui::DBEdit *Editvalor = nullptr;
    ui::DBEdit *edtRecebimento = nullptr;
    ui::SpeedButton *b_recebimento = nullptr;
    ui::DBText *DBTextValor = nullptr;
    // "Nota Fiscal Produtor"
    db::Query *Q_modeloDocumentoFiscal = nullptr;
    db::DataSource *DS_DocumentoFiscal = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;
    ui::DBComboBox *DBComboBox1 = nullptr;
    ui::DBEdit *DBEdit10ChaveAcesso = nullptr;
    ui::DBEdit *DBEdit1 = nullptr;
    ui::DBEdit *DBEdit8 = nullptr;
    ui::DBEdit *DBEdit2 = nullptr;
    ui::SpeedButton *SpeedButton3 = nullptr;
    ui::DBText *DBText1 = nullptr;
    ui::DBEdit *DBEdit3 = nullptr;
    ui::SpeedButton *SpeedButton12 = nullptr;
    ui::DBText *DBText2 = nullptr;
    // "CT-e"
    ui::DBEdit *edtNumeroCTe = nullptr;
    ui::SpeedButton *spbBuscaCTe = nullptr;
    ui::DBEdit *edtEspecieCTe = nullptr;
    ui::DBEdit *edtSerieCTe = nullptr;
    ui::DBText *dbTextDataEmissao = nullptr;
    ui::DBEdit *edtChaveAcessoCTe = nullptr;

    // The editor's state (every text empty, every Variant Null, every number 0 at creation).
    QString sql_busca;
    QVariant result;
    QString seq_anterior, seq_atual;
    QString cgc_anterior, cgc_atual;
    QString rom_anterior, rom_atual;
    double vPecuaristaOld = 0;

private:
    db::Field &coluna(const char *name);
    db::Field &documentoCampo(const char *name);
    db::Database &database();
    /// The document's party entity, for the CT-e lookups.
    QVariant entidadeDaParte();
    void habilita(QWidget *edit, bool enabled);
    QString tipoDocumento();

    header::HeaderContext &m_context;
    db::DataSource *m_source = nullptr;
    /// FormShow turns the pages: that is no change of the user's.
    bool m_mostrando = false;
};

extern TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo
    *F_Nota_entrada_Detalhe_Documento_Referenciados_Novo;

namespace subforms {
/// Registers the editor's factory with the related-documents room (the form of the header's
/// generation).
void registerDocumentoReferenciado();
} // namespace subforms
