#pragma once

// The unified header editor of an incoming document: every control bound to the browse's row,
// the child datasets, the sub-forms it creates, what it does each time it is shown, the close,
// and the display states by situation with the main tab change.

#include <invoice/header/category/categoryroom.h>
#include <invoice/header/context/browseboundcontext.h>
#include <invoice/header/context/headerbase.h>
#include <invoice/header/display/displayroom.h>
#include <invoice/header/parties/partiesroom.h>
#include <invoice/header/protocol/protocolroom.h>
#include <invoice/header/taxation/taxationroom.h>
#include <invoice/header/taxauthority/taxauthorityroom.h>
#include <invoice/header/totals/totalsroom.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/ui/dialogs.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace browse {
class BrowseContext;
}
namespace db {
class DataSource;
class Field;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class CheckBox;
class Clock;
class ComboBox;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
class Edit;
class GridBandedTableView;
struct GridCellStyle;
class GridColumn;
class GridTableView;
class GroupBox;
class Image;
class Label;
class MenuItem;
class PageControl;
class PopupMenu;
class Panel;
class SpeedButton;
class TabSheet;
class Timer;
} // namespace ui

namespace report {
class Report;
}
namespace header {
class TituloPagarHost;
class SubFormSet;
} // namespace header

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2,
                                     public virtual header::HeaderBase,
                                     public header::PartiesRoom,
                                     public header::CategoryRoom,
                                     public header::TotalsRoom,
                                     public header::TaxationRoom,
                                     public header::TaxAuthorityRoom,
                                     public header::ProtocolRoom,
                                     public header::DisplayRoom,
                                     public header::BrowseBoundContext
{
    Q_OBJECT

public:
    /// The controls bind to the browse's `DS_Nota_Entrada`; the header reads the browse only
    /// through browse.
    TF_Nota_Entrada_Detalhe_Novo(QWidget *owner, browse::BrowseContext &browse);
    ~TF_Nota_Entrada_Detalhe_Novo() override;

    void FormCreate();
    void FormShow();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    void FormDestroy();

    // Routines of the fields, close, divergences and child rows the showing and the tab change
    // call at their places (those in U_Nota_Entrada_Detalhe_Novo_rotinas.cpp are neutral).
    void verificaWorkflow();
    bool existemItensCompostos();
    void aplicaRegrasTitulosPagar();
    /// The commit hook: posts the reclassification webhook of a closed or reopened document with
    /// composed items; a failed post fails the save.
    static void enviaWebhookReclassificacao(bool deleting);
    // The items tab.
    void b_add_itemClick();
    void Q_Item_EntradaAfterInsert(db::Query &q);
    /// The display formats of the item dataset, set at each opening (the classic header's item
    /// dataset takes the same).
    static void Q_Item_EntradaAfterOpen(db::Query &q);
    // The item events, selecting, changing, deleting and searching items.
    ui::SpeedButton *b_Historico_OC = nullptr;
    ui::PopupMenu *PopupMenu4 = nullptr;
    ui::MenuItem *Adiciona3 = nullptr;
    ui::MenuItem *Modifica3 = nullptr;
    ui::MenuItem *Exclui3 = nullptr;
    /// The check column of the items grid that selects rows for the delete.
    ui::GridColumn *view_ItensEntradaSELECIONADO = nullptr;
    /// Applies the posted item and regenerates the automatic tax lines: inside the item editor's
    /// save it joins the save's unit, otherwise it is a unit of its own.
    void Q_Item_EntradaAfterPost(db::Query &q);
    void Q_Item_EntradaBeforeEdit(db::Query &q);
    void Q_Item_EntradaBeforeInsert(db::Query &q);
    /// The questions, then the item's dependent rows, in the unit of the delete that runs it.
    void Q_Item_EntradaBeforeDelete(db::Query &q);
    void Q_Item_EntradaAfterDelete(db::Query &q);
    void Q_Item_EntradaBeforeScroll(db::Query &q);
    void Q_Item_EntradaAfterScroll(db::Query &q);
    void DS_Item_EntradaStateChange();
    void ExcluiTitulosDifal(double codigo_empresa, double sequencial_nota_entrada);
    void b_modifica_itemClick();
    void b_exclui_itemClick();
    int QuantidadeItensSelecionados();
    void cbCampoPesqClick();
    void edtPesqChange();
    /// The totals panel's events and the import-invoice expenses' footer.
    void wireTotais();
    /// Builds the items tab's check column, menu and history button and wires their events.
    void wireItensTab();
    /// SELECIONADO as the row had it when its edit or insert began.
    QVariant m_selecionadoAoEditar;
    /// Whether the post only records a tick of SELECIONADO in the grid.
    bool soMarcouSelecao(db::Query &q) const;
    /// What a posted item changes of the whole document: its totals from the items and its
    /// automatic tax lines made again, in one unit.
    void refazNotaDosItens();
    /// While set, an item's post leaves refazNotaDosItens to whoever re-posts every item.
    bool m_notaRefeitaNoFim = false;
    // The item save checks.
    /// Checks and completes an item row before its post; aborts (after the refusal's message) to
    /// refuse it. During a Multi-CTe import most refusals raise instead.
    void Q_Item_EntradaBeforePost(db::Query &q);
    bool validar_emissao_compra() override;
    /// The fixed observation text of a CFOP, tax and taxation type for a company; empty when
    /// there is none.
    QVariant Observacao_Imposto(double cfop, double Tipo_Imposto, double Tipo_Tributacao,
                                double Codigo_empresa);

    // Close, reopen and save of the document.
    /// Database user and text of the audit row of a number change.
    QString Usuario;
    QString Log_Norva;
    /// Closes ("&Fechar Nota") or reopens (any other caption) the document.
    void b_conferir_notaClick(QObject *Sender);
    /// The evaluation of a close: the server's validation, the counts, the situation.
    void Verifica_Divergencia();
    /// True after its message when a finished inventory blocks "Fechar" or "Reabrir".
    bool verificaInventarioFechado(const QString &acao);
    /// True after its message when a closed apuração blocks a reopen.
    bool verificaApuracaoFechada(double sequencial);
    /// Aborts after its message when the payables were already approved.
    void verificaAprovacaoTitulos();
    /// The text after the last "|" of the tax authority's reply.
    static QString extraiSituacaoSefaz(const QString &retorno);
    bool existemItensEntradaComposto(double sequencial);
    void B_GravaClick();
    void B_NovoClick();
    /// The framework's save of the row; a row holding a move into "F" that the close or the
    /// discharge did not save gets its stored situation back first.
    void Grava() override;
    // Routines the close and the showing call.
    void controlaBotoesTitulosPagar();

    // Item apportionment and average cost.
    /// The distribution check of the current item (header::verificaRateioItem).
    bool Verifica_RateioItem() override;
    /// After the items' shares were re-apportioned (inside the reprocessing's unit): the
    /// remainder of the discount and expenses to the largest item, that item's cost objects
    /// aligned, and with a discount every item's unit value again.
    void AjustaDiferencaRateioNota(double descontos, double despesas, double sequencial_nota);
    /// An imported document's items re-posted with their unit cost recomputed, when the first
    /// item's situations make the cost depend on a credited tax. A refused item raises out; the
    /// item row refused is left as stored.
    void atualizaDadosCustoMedioUnitario();

private:
    void wireSefaz();

public:
    // header::HeaderContext
    ui::Form *headerForm() override { return this; }
    TF_DetailGrid2 &detailForm() override { return *this; }
    const header::GenerationPolicy &policy() const override;
    ui::DBEdit *noteDiscountEdit() override { return DBEdit8; }
    bool itemsTabVisible() override;
    void gravaDocumento() override;
    void reabreItens() override;
    void BeforePostItemEntrada() override;

    /// The forms created by FormCreate (null before it and after FormDestroy).
    header::SubFormSet *subForms() const override { return m_subForms.get(); }

private:
    void buildToolBar();
    void buildTopLeft();
    void buildTopRight();
    void buildItensTab();
    void buildImpostosTab();
    void buildFreteTab();
    void buildCustoTab();
    void buildOtherTabs();
    void buildConferenciaTab();
    void buildLowerPageControl();
    void buildBottom();
    void createDataSets();
    void wirePartes();
    void wireCategoria();

    // Pieces of the close.
    void confereSituacaoSefaz(bool viaImportacao);
    void confereRecepcaoFisica(const QVariant &chave, bool viaImportacao);
    QList<QVariant> lotesDevolucao(const QVariant &chave);
    /// The return lots of the document's occurrence reports marked processed, or unmarked.
    void marcaLotesDevolucao(const QVariant &chave, bool marcar);
    /// podeFechar false: divergences and warnings give "D" and "V", a clean document keeps its
    /// situation.
    void avaliaDivergencias(const QVariant &chave, bool podeFechar);
    /// The conference tab's list of the document's divergences.
    void reabreConferenciaCompra();
    /// The close routine would run on "&Grava" and "&Novo": no discharge and the button enabled.
    bool fechamentoPendente();
    /// The document's stored situation (none when it is not stored), read under the row's lock:
    /// inside a unit it is held until the unit ends.
    std::optional<QString> situacaoGravada(const QVariant &chave);
    /// A document another user closed, reopened or removed since it was shown is refused: the
    /// screen shows it again as stored, then the message and the silent abort.
    void confereSituacaoMostrada(const std::optional<QString> &gravada);
    /// The current row read again from the database; what the user typed stays on it.
    void mostraDocumentoGravado();
    /// `saveAndEdit` of a close or a discharge: the only saves that may store a move into "F".
    void gravaFechamento();
    bool m_gravandoFechamento = false;

    std::unique_ptr<header::SubFormSet> m_subForms;

public:
    // Divergence of the items' distribution
    /// Before payables are added: every item whose category or direct application asks for cost
    /// objects and whose distribution diverges is listed in one message, then aborts. The items
    /// end on the first.
    void verificaDivergenciaRateioItem();
    /// Whether the distribution of the current item of Q_Item_Entrada differs from its value (the
    /// value less the note's discount share, plus freight and accessory expenses) by a cent.
    bool divergenciaRateioItem();

private:
    void wireTributacaoTab();

public:
    // Divergence discharge, workflow lock and analysis
    /// "&Baixar Divergências": a justification closes the document, the workflow asks approval.
    void b_baixarClick(QObject *Sender);
    /// "Rea&brir Divergências": validates again and applies what the request decides now.
    void b_reabrirClick(QObject *Sender);
    /// "Enviar para Análise" or "Desfazer Envio", by the button's caption.
    void b_EnviarAnaliseClick(QObject *Sender);
    /// The workflow's validation: no "O" row; warnings get a justification and a request "P".
    void verificaAdvertencia();
    /// The justification's validation: no "O" row.
    void verificaAdvertenciaObrigatoria();
    /// The browse's master rows read again, positioned back on the document.
    void recarregaNotaEntrada();

    // Conference tabs
    ui::GridTableView *gridDivergenciaCompra = nullptr;
    ui::GridBandedTableView *view_ItensOcorrencias = nullptr;
    ui::DBText *lblIdOcorrencia = nullptr;
    ui::DBText *lblSituacaoOcorrencia = nullptr;
    ui::DBMemo *DBMemoComoResolver = nullptr;
    /// "Conferência" shown: the console's sub-tabs by the company's parameter, then the sub-tab's.
    void TabSheetConferenciaShow();
    void tbsDivergenciaNotaShow();
    void tbsDivergenciaCompraShow();
    void tbsDivergenciaResolvidaShow();
    void pgcConferenciaChange(QObject *Sender);
    void Q_DivergenciasBeforeOpen(db::Query &DataSet);
    void Q_DivergenciaRecepcaoFisicaAfterOpen(db::Query &DataSet);
    void Q_DivergenciaRecepcaoFisicaDetAfterOpen(db::Query &DataSet);
    /// Red "O" rows; a selected row white on navy (both divergence grids).
    void view_ConferenciaCustomDrawCell(ui::GridTableView *Sender, int record,
                                        ui::GridColumn *column, ui::GridCellStyle &style);
    /// The weight difference red and bold when negative as a whole number.
    void RecepcaoFisicaDBDifPesoCustomDrawCell(ui::GridTableView *Sender, int record,
                                               ui::GridColumn *column, ui::GridCellStyle &style);
    /// `utiliza_console_divergencia` of the document's company is 1.
    bool utilizaConsoleDivergencia();

private:
    void wireDivergencias();
    void wireConferencia();
    /// The company's FORMA_BAIXAR_DIVERGENCIA (0 justification).
    int formaBaixarDivergencia();
    /// VALIDAR_NOTA, then the rows of each type whatever their situation.
    std::pair<int, int> validaTiposDivergencia();
    /// The re-login and the typed user's right, when the company asks for them; aborts otherwise.
    void confirmaUsuarioBaixa();
    void bloqueiaWorkflow();
    void liberaWorkflow();

public:
    // Payables of a document
    /// Add (the carrier's freight instalments, or one title through the payables host and its
    /// editor), change and remove; each does nothing while its button is disabled.
    void b_add_vencimentoClick();
    void b_modifica_vencimentoClick();
    void b_exclui_vencimentoClick();
    /// The grid's double click and its menu (PopupMenu3) click the buttons when enabled.
    void view_Titulo_PagarDblClick();
    void Adiciona2Click();
    void Modifica2Click();
    void Exclui2Click();
    void Q_Titulo_PagarAfterOpen(db::Query &q);
    /// Modify and remove by the current title (a withheld-tax title is not removed here).
    void Q_Titulo_PagarAfterScroll(db::Query &q);
    /// The suggested due date of a new title as "dd/MM/yyyy", empty when none: from the
    /// document's delivered orders (FromOrders 1) or the sales orders staged under key 70 (0).
    void BuscaVencimentoPedido(int FromOrders, QString &Vencimento);
    ui::GridTableView *view_Titulo_Pagar = nullptr;
    ui::PopupMenu *PopupMenu3 = nullptr;

private:
    struct NovosTitulos
    {
        double restante; // R: the document's total less what is linked
        double retido;   // W: the withheld taxes
        QVariant empresaLocal;
        QVariant fornecedor;
    };
    void wireTitulos();
    void mostraTitulosAdiantamento();
    /// The title number of the document (NORVA_FIN.COMPLEMENTO_TITULO).
    QString numeroTitulo();
    void geraParcelasFrete(const NovosTitulos &novos);
    void adicionaTituloPeloHost(const NovosTitulos &novos);
    QVariant gravaTituloAutomatico(header::TituloPagarHost &host);
};

extern TF_Nota_Entrada_Detalhe_Novo *F_Nota_Entrada_Detalhe_Novo;
