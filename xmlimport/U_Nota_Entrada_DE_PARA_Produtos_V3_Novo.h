#pragma once

// The current-layout mapping form of the unified flow (NF-e 4.00, CT-e 3.00 and 4.00): created by
// the unified browse for one document, handed its values and XML, shown to the user or driven
// without one. Its frame: the entry date and category with what their changes trigger, the
// automatic entry-tax switch, the rule view, F3 in the item grid, the DANFE and the report of
// the import's divergences.

#include "deparaform.h"

#include <QDate>
#include <QVariant>

#include <memory>
#include <optional>

namespace net {
class MiddlewareClient;
}
namespace report {
class Image;
class Label;
class Report;
} // namespace report
namespace ui {
class GroupBox;
class DateEdit;
class Edit;
class Panel;
class RadioGroup;
class SpeedButton;
} // namespace ui

namespace xmlimport {
struct Gravacao;
class RegrasImpostoMapeamento;
/// The registration of the form for the unified browse's openers.
void registerMappingFormV3Novo();
} // namespace xmlimport

class TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo : public xmlimport::DeParaForm
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(QWidget *owner = nullptr);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() override;

    // Handed over by the opener.
    double CodigoEmpresa = 0;
    QString UfEmpresa;
    QString nChaveAcesso;
    /// "NFE" or "CTE".
    QString nEspecie;
    double MultiCte_CONTA = 0;
    double MultiCte_OBJETO_CUSTO = 0;
    QString MultiCte_DESCR_CONTA_CONTABIL_MC;
    QString MultiCte_DESCR_OBJETO_CUSTO_MC;
    /// The import's XML size limit the opener read; unset, the form reads it itself.
    std::optional<qint64> LimiteXml;
    /// The browse's middleware client (`IdHTTP1`); set up from the company's settings when the
    /// opener gave none.
    std::shared_ptr<net::MiddlewareClient> IdHTTP1;
    /// The automatic entry-tax rules (the configuration's when unset).
    xmlimport::RegrasImpostoMapeamento *regrasImposto = nullptr;

    // Set by ExecutaWS.
    QString CNPJDestinatario;

    // State of the frame.
    bool vImpostoEntradaAutomatico = false;
    QVariant vDataImpostoEntradaAutomatico;
    int vRealizaApontamentoRetornoNotaRemessa = 0;
    int vCategoriaServico = 0;
    int vIdModalidadeTransporte = 0;

    // Category switches of the panels (order, cattle order, occurrence report, contract); the
    // category exit's panel step sets them.
    int contrato_despesa = 0;
    int ordem_compra_animais = 0;
    int solicita_boletim_ocorrencia = 0;
    /// `nNF`: put in front of the save's messages; nothing fills it.
    QString nNF;
    /// The material the save's per-material distribution check works on.
    double CodigoProdutoAux = 0;

    // Controls of the unified frame.
    ui::Panel *pnTopoDireito = nullptr;
    ui::GroupBox *gbBoletimOcorrencia = nullptr;
    ui::GroupBox *gbRegraFinanceira = nullptr;
    ui::GroupBox *gbOrdemCompra = nullptr;
    ui::GroupBox *gbOrdemCompraAnimais = nullptr;
    ui::GroupBox *gbContratoDespesas = nullptr;
    ui::Panel *Panel13 = nullptr;
    ui::SpeedButton *btnVisualizaRegrasImpostos = nullptr;
    ui::Panel *pnlGerandoNota = nullptr;

    /// The contract panel: the contract number and the instalment's due date.
    ui::Edit *edtContrato = nullptr;
    ui::DateEdit *edtDataVencimento = nullptr;
    /// The financial rule of a return ("Reembolso" first), inside `gbRegraFinanceira`.
    ui::RadioGroup *cxDB_RegraFinanceira = nullptr;

    db::Query *Q_Divergencia = nullptr;
    report::Report *ppRDivergencia = nullptr;
    report::Image *ppImageLogo = nullptr;
    report::Label *ppLabelUsuario = nullptr;
    report::Label *ppLabelRazaoSocial = nullptr;

    void FormCreate();
    /// Binds `XMLDocument1` for the kind: "NFE" an NF-e (`nfeProc`), anything else a CT-e
    /// (`cteProc`); the recipient's and the emitter's tax ids. @throw xml::Error when the text
    /// is not well-formed or not such a document.
    void ExecutaWS(const QString &sEspecie);
    void FormShow();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    void b_PesquisaClick(QObject *Sender);
    void edt_CategoriaEntradaChange();
    void edt_DataPropertiesChange();
    void edt_CategoriaEntradaExit(QObject *Sender);
    void edt_CategoriaEntradaKeyDown(int &Key);
    void edt_DataPropertiesEditValueChanged();
    void HabilitaDesabilitaImpostoEntradaAutomatico();
    void HabilitaDesabilitaColunasImpostoAuto();
    void btnVisualizaRegrasImpostosClick();
    void btnPreviewClick();
    void B_NovoClick();
    void ppRDivergenciaBeforePrint();
    /// The import save (U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_gravacao.cpp): the opening
    /// checks, the steps in one unit, the commit, the hand-over to the browse and the header, the
    /// report and the form closed. A failure is "Erro ao importar nota " + number + " - " + its
    /// message (raised); nothing of the attempt stays unless it failed after the commit.
    void B_GravaClick();

    // ---- Steps of the import save, in the order B_GravaClick runs them ----

    /// Opening checks 1 to 9 (nothing written); check 9 asks. @throw shell::Error
    void verificacoesIniciais();
    /// The attempt's shared values read from the form (before the transaction).
    void preparaGravacao(xmlimport::Gravacao &g);
    /// Everything the unit holds, in order (from the key's guard to the XML), inside the
    /// caller's `db::SaveScope`; its last statements (the item rows, the payables, the box
    /// quantities, the XML) are left unsent in fim, for the caller to send with its COMMIT
    /// (db::SaveScope::commitWith).
    void gravaNaUnidade(xmlimport::Gravacao &g, std::optional<db::Batch> &fim);
    /// A second entry of the access key in the company refused, under a lock held until the
    /// unit ends. @throw shell::Error
    void recusaChaveCadastrada(xmlimport::Gravacao &g);
    /// Rows posted, row checks, automatic distribution, its copy and check, the
    /// titles' total, the entity. @throw shell::Error
    void verificaLinhas(xmlimport::Gravacao &g);
    void distribuiAutomatico();
    void copiaDistribuicao();
    /// Expects the rows in the order verificaLinhas sorts them.
    void verificaDistribuicao();
    void verificaTotalTitulos(const xmlimport::Gravacao &g);
    void verificaEntidade(xmlimport::Gravacao &g);
    /// The new key (also the header's imported-document key) and the header row.
    void gravaCabecalho(xmlimport::Gravacao &g);
    /// Cattle orders, occurrence reports and the financial rule.
    void gravaOrdensGado(xmlimport::Gravacao &g);
    void gravaBoletins(xmlimport::Gravacao &g);
    /// Cost objects and purchase orders.
    void gravaDistribuicao(xmlimport::Gravacao &g);
    void gravaOrdensCompra(xmlimport::Gravacao &g);
    /// The box quantities of the transfer orders.
    void atualizaQtdeCaixas(xmlimport::Gravacao &g);
    /// After the commit: the browse re-opened on the new invoice and the header's close, the
    /// report, the header editor; then the form closes.
    void entregaAoCabecalho(xmlimport::Gravacao &g);

    // ---- Routines the save calls (U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_rotinas.cpp) ----

    /// The CFOP direction of the current mapping row: `nNF` + " - " + the refusal, raised.
    /// @throw shell::Error
    void VerificaCFOPOperacao();
    /// The direction check of a CFOP about to be written (raised as VerificaCFOPOperacao).
    void verificaSentidoCFOP(const QString &cfopPara) override;
    /// The restricted CFOP list of the current row (the core's rule: a CT-e keeps the lists).
    void MontaRegraCFOP() { defineRegraCFOP(); }
    /// Set by the save: it credited a tax on some item.
    bool geraCustoMedio = false;
    /// With `geraCustoMedio`: the unified header's items of the invoice SQ_NotaEntrada opened
    /// again, its occurrence-report request cleared and each item re-posted through the item
    /// form's `Valor_Unitario`; nothing otherwise. @throw db::Error, shell::Error
    void atualizaDadosCustoMedioUnitario(double SQ_NotaEntrada);
    /// The rate columns: the core's locks and the automatic rules' lock.
    void aplicaEdicaoAliquotas() override;
    /// An occurrence report of the invoice belongs to a card-paid sales order.
    bool ExisteBOPedidoCartao(double nota);
    /// The save's three distribution routines, in the order it calls them.
    void DistribuiCustoOrdemCompra();
    void DistribuiCustoMultiCTe();
    void DistribuiCustoFrete();
    /// The loader: prepares the form, loads the document's header, payables and related
    /// documents, then sorts the rows, sets `Confere`, the hint and the rule columns.
    void CarregaDadosNotaFiscal();

    /// `ExibeColunaNotaRemessa`: the remittance column only for a category that points returns.
    void ExibeColunaNotaRemessa();
    /// The mapping engine (motormapeamento.h) on the confirmed category, with the automatic
    /// rules when they apply; sets `old_Categoria`.
    virtual void buscaDeParaCategoria();
    virtual void ConsolidaOrdensCompra();
    virtual void geraTitulosAutomaticos();
    /// The panels emptied (U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_paineis.cpp): contract and
    /// instalment, the three tables, the flags; the memo follows the emptied order table.
    virtual void LimpaPaineisCategoria();
    /// The group the confirmed category asks for, and its flags.
    virtual void ConfiguraPaineisCategoria();
    /// The new financial return applies on the entry date (the header's rule).
    bool NovaDevolucaoFinanceiraAtiva();

    // The panels' tables, grids and buttons.
    db::DataSource *DS_BO = nullptr;
    db::DataSource *DS_OcAnimais = nullptr;
    // Each group's grid, made when the category first shows its group.
    ui::GridTableView *cxGridOrdemCompra() { return m_cxGridOrdemCompra->grade(); }
    ui::GridTableView *cxGridBO() { return m_cxGridBO->grade(); }
    ui::GridTableView *cxGridOcAnimais() { return m_cxGridOcAnimais->grade(); }
    ui::SpeedButton *b_add_ordem = nullptr;
    ui::SpeedButton *b_exclui_ordem = nullptr;
    ui::SpeedButton *btnAdicionaBO = nullptr;
    ui::SpeedButton *btnExcluiBO = nullptr;
    ui::SpeedButton *btnAdicionaOcAnimais = nullptr;
    ui::SpeedButton *btnExcluiOcAnimais = nullptr;
    ui::SpeedButton *btnContrato = nullptr;
    ui::SpeedButton *btnParcela = nullptr;
    ui::Edit *txtContrato = nullptr;
    ui::Edit *edtParcela = nullptr;
    ui::Edit *txtValor = nullptr;
    /// The occurrence reports' customer: the supplier entity's customer record and its tax id.
    double ClienteBOCodigo = 0;
    QString ClienteBOCnpj;
    /// The instalment chosen: its title and number.
    double SeqTituloPagar = 0;
    QString NumeroTitulo;
    void b_add_ordemClick();
    /// The order the lookup answered ("year/number") listed, then the rows refreshed by the orders.
    void adicionaOrdemEscolhida(const QString &escolha);
    void b_exclui_ordemClick();
    void btnAdicionaBOClick();
    void btnExcluiBOClick();
    void btnAdicionaOcAnimaisClick();
    void btnExcluiOcAnimaisClick();
    void btnContratoClick();
    void edtContratoExit();
    void btnParcelaClick();
    void edtParcelaExit();
    void edtDataVencimentoExit();

protected:
    QString tipoDocumento() const override;
    xmlimport::ModoRecusa modoRecusa() const override;
    /// The material completion's company: the one handed over.
    QVariant empresaImportacao() const override { return CodigoEmpresa; }
    bool teclaF3(const ui::GridTableView *grade, const ui::GridColumn *coluna) const override;
    bool impostoAutomatico() const override { return vImpostoEntradaAutomatico; }

private:
    xmlimport::GradeSobDemanda *m_cxGridOrdemCompra = nullptr;
    xmlimport::GradeSobDemanda *m_cxGridBO = nullptr;
    xmlimport::GradeSobDemanda *m_cxGridOcAnimais = nullptr;
    void buildFrame();
    void buildPaineis();
    /// Contract, description, instalment and value emptied, the due date cleared.
    void limpaContrato();
    void buildDivergencia();
    void atualizaPreenchimento();
    xmlimport::RegrasImpostoMapeamento &regras() const;

    /// The entry date the value-changed handler last saw.
    QDate m_dataVista;
    /// The customer of a return, found by the save's entity step.
    QVariant m_clienteNota;
    /// The rule columns and the read-only state each has of its own.
    std::vector<std::pair<ui::GridColumn *, bool>> m_colunasRegra;
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *F_Nota_Entrada_DE_PARA_Produtos_V3_Novo;
