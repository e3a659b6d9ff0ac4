/*
 * Gives code typed, direct access to a header form's widgets, menus, datasets, data sources and
 * update objects. It is data alone: the members are public pointers that start null, and the form
 * that inherits them has to fill them before a routine can use them. This path is separate from
 * HeaderContext, whose query(), dataSource(), updateObject() and control() search by object name
 * at run time. The two reach the same object only when the object's name equals the member's name,
 * so a rename has to cover both.
 */
#pragma once

// The components of the header editor under the names the forms give them: one class both forms
// inherit, so a room's routine reaches them on either form. The first group is what both
// generations declare; a form leaves null what its layout does not have.

namespace db {
// Forward declarations are enough because the struct holds nothing but pointers. A source file
// that calls a member's methods, or converts the pointer to a base class, has to include that
// class's own header.
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class ComboBox;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
class Edit;
class GridBandedTableView;
class GridColumn;
class GridTableView;
class GroupBox;
class Image;
class Label;
class MenuItem;
class PageControl;
class Panel;
class PopupMenu;
class SpeedButton;
class TabSheet;
class Timer;
} // namespace ui

namespace header {

// The struct does not own what it points to: it has no destructor, and a copy would share the same
// objects. The raw pointers are not reset when a component is destroyed, so they are good only for
// the component's lifetime. A form that also derives from a QObject class must list that class
// first among its bases, as Qt's meta-object compiler requires.
struct HeaderControls
{
    // Tool bar.
    ui::SpeedButton *b_conferir_nota = nullptr;

    // The document's fields.
    ui::DBEdit *DBEdit5 = nullptr;
    ui::SpeedButton *b_empresa = nullptr;
    ui::DBDateEdit *DBDateEdit1 = nullptr;
    ui::DBEdit *DBEdit28 = nullptr;
    ui::SpeedButton *b_categoria = nullptr;
    ui::Label *Label1 = nullptr;
    // The numbers in the names give neither position nor order: DBEdit1 is in this shared group,
    // DBEdit2 in the top panel and DBEdit7 in the bottom panel. Search the whole struct before
    // adding a numbered member, since a duplicate name does not compile.
    ui::DBEdit *DBEdit1 = nullptr;
    /// The party's CPF/CNPJ (a `header::DBEditCpfCnpj`).
    ui::DBEdit *DBEdtCNPJPessoa = nullptr;
    ui::DBEdit *DBEdit3 = nullptr;
    ui::DBEdit *DBEdit4 = nullptr;
    ui::DBEdit *DBEdit10 = nullptr;
    // The cost-object edit. verifica_conta_contabil fetches it by the text "DBEdit24", not through
    // this member, and sets it read-only together with b_objeto_custo, which is declared far below
    // in the cost-distribution group.
    ui::DBEdit *DBEdit24 = nullptr;
    ui::DBEdit *DBEdtModeloDocumento = nullptr;
    ui::DBEdit *DBEdit_ChaveAcessoNFe = nullptr;

    // Main page control and the items tab.
    ui::PageControl *PageControl1 = nullptr;
    ui::TabSheet *TabSheetItens = nullptr;
    // The item buttons are split between two groups: adding and modifying are here, while
    // b_exclui_item is among the unified form's components. A routine that sets the state of all
    // three must allow for the last one being null.
    ui::SpeedButton *b_add_item = nullptr;
    ui::SpeedButton *b_modifica_item = nullptr;

    // The document's items (cached updates) and the lookups both generations open.
    db::Query *Q_Item_Entrada = nullptr;
    // Query, update object and data source share the ending Item_Entrada and differ in their
    // prefix, which is the pattern HeaderContext's three lookups expect a caller to spell out in
    // full.
    db::UpdateSql *Upd_Item_Entrada = nullptr;
    db::DataSource *DS_Item_Entrada = nullptr;
    db::Query *Q_NumeroNFe = nullptr;
    // Its data source dsOrdCompAnimais and update object updOrdCompAnimais are declared in the
    // child-dataset group below, so a set query pointer does not prove that its two partners are
    // set.
    db::Query *qryOrdCompAnimais = nullptr;
    // verifica_conta_contabil closes this query, sets its commitment and company parameters and
    // opens it again, so its content reflects the last commitment checked. Code that needs a
    // particular account must not rely on what an earlier call left here.
    db::Query *Q_ContaContabil = nullptr;

    // The components of the unified form (the classic form creates those its layout has).
    // Tool bar and pop-up menu.
    ui::SpeedButton *btnProtocolo = nullptr;
    ui::SpeedButton *b_EnviarAnalise = nullptr;
    ui::MenuItem *FecharNota1 = nullptr;
    // HeaderContext's lookups compare object names exactly, letter case included, so a name has to
    // be written in a string just as it is spelled here.
    ui::MenuItem *BaixarDivergncias1 = nullptr;
    ui::MenuItem *ReabrirDivergncias1 = nullptr;
    ui::MenuItem *Protocolo1 = nullptr;
    ui::Timer *TimerSefaz = nullptr;

    // Top panel.
    ui::Panel *Panel1 = nullptr;
    ui::Panel *pnTopoEsquerdo = nullptr;
    ui::Panel *pnTopoDireito = nullptr;
    ui::GroupBox *GroupBox5 = nullptr;
    ui::DBText *DBText2 = nullptr;
    ui::DBText *dbcategoria = nullptr;
    ui::SpeedButton *b_fornecedor = nullptr;
    ui::DBText *DBText1 = nullptr;
    ui::Panel *PnChaveAcesso = nullptr;
    ui::Panel *Panel25 = nullptr;
    // On the classic form the check's icons, buttons and label sit in PnConsultaChaveAcesso,
    // declared near the end of the struct. Showing one icon has no visible effect while the panel
    // around it is hidden.
    ui::Image *imgChaveValidaSefaz = nullptr;
    ui::Image *imgChaveInvalidaSefaz = nullptr;
    ui::SpeedButton *SBConsultaSEFAZ = nullptr;
    ui::SpeedButton *SBSinconizaSEFAZ = nullptr;
    ui::Label *LblResultadoSefaz = nullptr;
    // From here many members come as an edit, a button and a text, as with DBEdit31, b_moeda and
    // DBText10. Each of the three can be null by itself, so test them one by one, as
    // verifica_conta_contabil does with its edit and button.
    ui::DBEdit *DBEdit31 = nullptr;
    ui::SpeedButton *b_moeda = nullptr;
    ui::DBText *DBText10 = nullptr;
    ui::DBEdit *DBEdit2 = nullptr;
    ui::Label *Label63 = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;
    // The db prefix does not tell the type: dbcategoria is a DBText, dbDataEmissao a DBDateEdit
    // and dbNFOrigem a DBEdit. This matters for control<T>(), which returns nullptr when T does
    // not match the object.
    ui::DBDateEdit *dbDataEmissao = nullptr;
    ui::Panel *panel_propriedade = nullptr;
    ui::DBEdit *DBEdit32 = nullptr;
    ui::SpeedButton *b_propriedade = nullptr;
    ui::DBText *DBText15 = nullptr;
    ui::DBEdit *DBEdit25 = nullptr;
    ui::Label *Label29 = nullptr;
    ui::DBEdit *DBEdit30 = nullptr;
    ui::DBEdit *dbNFOrigem = nullptr;
    ui::SpeedButton *b_NF_Origem = nullptr;
    ui::DBEdit *dbSerieOrigem = nullptr;
    ui::Panel *PnRecepcao = nullptr;
    ui::DBEdit *DBEdit16 = nullptr;
    ui::GroupBox *grbContratoDespesas = nullptr;
    ui::DBEdit *edtContrato = nullptr;
    ui::SpeedButton *btnContrato = nullptr;
    ui::DBText *txtContrato = nullptr;
    ui::DBEdit *edtParcela = nullptr;
    ui::SpeedButton *btnParcela = nullptr;
    ui::DBText *txtValor = nullptr;
    ui::DBDateEdit *edtDataVencimento = nullptr;
    ui::Panel *PnlContaCorrente = nullptr;
    ui::DBEdit *DBContaCorrente = nullptr;
    ui::Panel *Pnl_FechamentoComissaEntidade = nullptr;
    ui::Label *Lb_ComissaoEntidade = nullptr;
    ui::DBEdit *DBE_ComissaoEntidade = nullptr;
    ui::SpeedButton *b_comissaoentidade = nullptr;
    ui::GroupBox *GroupBox6 = nullptr;
    ui::GroupBox *GRB_RegraFinanceira = nullptr;
    ui::DBRadioGroup *cxDB_RegraFinanceira = nullptr;
    ui::SpeedButton *SpeedButton8 = nullptr;
    ui::SpeedButton *SpeedButton9 = nullptr;
    ui::GroupBox *groupOrdemCompraAnimais = nullptr;
    ui::SpeedButton *btnAdicionaOc = nullptr;
    ui::SpeedButton *btnExcluiOc = nullptr;
    ui::GroupBox *GroupBox1 = nullptr;
    ui::SpeedButton *b_add_ordem = nullptr;
    ui::SpeedButton *b_exclui_ordem = nullptr;
    ui::SpeedButton *historicoOrdem = nullptr;
    ui::Panel *panel_Solicitante = nullptr;
    ui::DBEdit *DBEdit11 = nullptr;
    ui::SpeedButton *b_solicitante = nullptr;
    ui::DBText *DBText16 = nullptr;
    ui::GroupBox *gbCartaFrete = nullptr;
    // Orders: the supply orders' group, shown in place of the purchase orders'.
    ui::GroupBox *gbOrdemAbastecimento = nullptr;
    // These buttons are separate objects from b_add_ordem and b_exclui_ordem, so enabling or
    // disabling one pair leaves the other as it was.
    ui::SpeedButton *btnAdicionaOrdemAbastecimento = nullptr;
    ui::SpeedButton *btnExcluiOrdemAbastecimento = nullptr;
    /// "Histórico OC" on the items tab: the current item's purchase-order history.
    ui::SpeedButton *b_Historico_OC = nullptr;
    ui::DBText *DBText6 = nullptr;
    ui::DBText *DBText7 = nullptr;

    // Main page control.
    ui::Panel *Panel7 = nullptr;
    ui::SpeedButton *b_exclui_item = nullptr;
    ui::GroupBox *GroupBox2 = nullptr;
    ui::ComboBox *cbCampoPesq = nullptr;
    ui::Edit *edtPesq = nullptr;
    ui::GridTableView *grd_ItensEntrada = nullptr;
    ui::TabSheet *TabSheetImpostos = nullptr;
    ui::GroupBox *GrIcmsIpi = nullptr;
    ui::Panel *Panel8 = nullptr;
    // A combo box in spite of its name, so control<T>() should be asked for a ui::ComboBox; Edit2
    // further down is a real ui::Edit. Other code reads its text through textoEdit1(), which gives
    // an empty text where a header does not override it.
    ui::ComboBox *Edit1 = nullptr;
    ui::Label *Label32 = nullptr;
    ui::GridTableView *grd_Tributacao = nullptr;
    ui::Panel *Panel13 = nullptr;
    ui::SpeedButton *b_adiciona_tributacao = nullptr;
    ui::SpeedButton *b_exclui_tributacao = nullptr;
    ui::MenuItem *MenuItem11 = nullptr;
    ui::GroupBox *GrOutrosImpostos = nullptr;
    ui::GridTableView *grd_OutrosImpostos = nullptr;
    ui::Panel *Panel12 = nullptr;
    // Easily confused with b_adiciona_tributacao above. This one belongs to the other-taxes group
    // with b_modifica_tributacao and b_del_tributacao, while b_adiciona_tributacao and
    // b_exclui_tributacao go with the first tax grid and have no modify button beside them.
    ui::SpeedButton *b_add_tributacao = nullptr;
    ui::SpeedButton *b_modifica_tributacao = nullptr;
    ui::SpeedButton *b_del_tributacao = nullptr;
    ui::TabSheet *TabSheetFrete = nullptr;
    ui::Panel *panelFrete = nullptr;
    ui::GridTableView *grd_FreteNota = nullptr;
    ui::TabSheet *TabSheetCusto = nullptr;
    ui::GroupBox *GrCusto = nullptr;
    ui::Panel *pnDistribuicaoFinanceiraTopo = nullptr;
    ui::Label *L_Empenho = nullptr;
    ui::Panel *Panel16 = nullptr;
    ui::SpeedButton *b_AdicionaCusto = nullptr;
    ui::SpeedButton *b_ModificaCusto = nullptr;
    ui::SpeedButton *b_ExcluiCusto = nullptr;
    ui::MenuItem *ExcluiCusto1 = nullptr;
    ui::GridTableView *grd_DistribuicaoCusto = nullptr;
    ui::DBText *DBText14 = nullptr;
    // On the classic form the payables' buttons have a panel of their own, Panel6, declared near
    // the end; a change of state there has to consider the panel as well as the single buttons.
    ui::SpeedButton *b_add_vencimento = nullptr;
    ui::SpeedButton *b_modifica_vencimento = nullptr;
    ui::SpeedButton *b_exclui_vencimento = nullptr;
    ui::MenuItem *Adiciona2 = nullptr;
    ui::MenuItem *Modifica2 = nullptr;
    ui::MenuItem *Exclui2 = nullptr;
    ui::GridTableView *grd_Titulo_Pagar = nullptr;
    ui::TabSheet *TabSheetEquipamento = nullptr;
    ui::GridTableView *view_HistoricoEquip = nullptr;
    ui::TabSheet *TabInvoice = nullptr;
    ui::GridTableView *grd_NotaEntradaInvoice = nullptr;
    ui::TabSheet *tsDocumentosRelacionados = nullptr;
    ui::Panel *Panel22 = nullptr;
    ui::DBLookupComboBox *dbcomboTipo = nullptr;
    ui::DBCheckBox *checkRateioManual = nullptr;
    ui::GridTableView *view_DocRelacionados = nullptr;
    // A column of the view above, held apart so that code can reach it without searching the view.
    // It is of use only as long as that view exists.
    ui::GridColumn *view_DocRelacionadosRateio = nullptr;
    ui::TabSheet *tabAnexos = nullptr;
    ui::Panel *Panel26 = nullptr;
    ui::SpeedButton *B_AdicionaAnexos = nullptr;
    ui::SpeedButton *B_ModificaAnexos = nullptr;
    ui::SpeedButton *B_ExcluiAnexos = nullptr;
    ui::GridTableView *cxGridAnexosDBTV = nullptr;
    ui::TabSheet *TabSheetConferencia = nullptr;
    ui::PageControl *pgcConferencia = nullptr;
    ui::TabSheet *tbsDivergenciaNota = nullptr;
    ui::GroupBox *grpRecepcaoFisica = nullptr;
    ui::TabSheet *tbsDivergenciaCompra = nullptr;
    ui::TabSheet *tbsDivergenciaResolvida = nullptr;
    // The menu entries BaixarDivergncias1 and ReabrirDivergncias1 are objects of their own, so
    // disabling b_baixar or b_reabrir does not by itself disable the entry in the menu.
    ui::SpeedButton *b_baixar = nullptr;
    ui::SpeedButton *b_reabrir = nullptr;
    ui::GridTableView *view_Conferencia = nullptr;
    // The one banded view in the struct; its companion view_RecepcaoFisicaDet is a plain
    // GridTableView, so the two pointers have different static types.
    ui::GridBandedTableView *view_RecepcaoFisica = nullptr;
    ui::GridTableView *view_RecepcaoFisicaDet = nullptr;
    ui::DBText *DBText8 = nullptr;
    ui::DBText *DBText9 = nullptr;
    ui::DBMemo *DBMemo2 = nullptr;
    // The discharge's panels of the classic conference tab: the justification's columns, the
    // workflow's request.
    ui::Panel *Panel14 = nullptr;
    ui::Panel *pnlWorkflow = nullptr;

    // Lower page control.
    ui::Panel *pnlPageControl2 = nullptr;
    // One of three page controls, beside PageControl1 and pgcConferencia. Each keeps its own
    // current page, so a test of the active tab must ask the control that holds that tab.
    ui::PageControl *PageControl2 = nullptr;
    ui::TabSheet *tbsTransporte = nullptr;
    ui::Panel *PnlTransporte = nullptr;
    ui::Panel *Pn_ModalidadeFrete = nullptr;
    ui::DBLookupComboBox *DBLookupComboBox2 = nullptr;
    ui::Panel *Pn_ModalidadeTransporte = nullptr;
    ui::DBEdit *DBEdit17 = nullptr;
    ui::SpeedButton *b_modalidade = nullptr;
    ui::DBText *DBText19 = nullptr;
    ui::DBEdit *DBEdit13 = nullptr;
    ui::SpeedButton *b_transportadora = nullptr;
    ui::DBText *DBText18 = nullptr;
    ui::Label *Label18 = nullptr;
    ui::DBEdit *DBEdit14 = nullptr;
    ui::DBEdit *DBEdit15 = nullptr;
    ui::DBEdit *DBEdit19 = nullptr;
    ui::SpeedButton *btnCidadeOrigem = nullptr;
    ui::DBText *DBText3 = nullptr;
    ui::DBEdit *DBEdit22 = nullptr;
    ui::SpeedButton *btnCidadeDestino = nullptr;
    ui::DBText *DBText20 = nullptr;
    ui::Panel *PnlQuantVol = nullptr;
    ui::DBEdit *DBEdit12 = nullptr;
    ui::DBEdit *DBEdit18 = nullptr;
    ui::TabSheet *tbsContabil = nullptr;
    ui::Panel *PnlOBjCustoEmpenho = nullptr;
    ui::DBEdit *DBEdit23 = nullptr;
    ui::DBText *DBText4 = nullptr;
    ui::DBText *DBText5 = nullptr;
    ui::TabSheet *tbsEnergia = nullptr;
    ui::Panel *pnlNotaEnergiaEletrica = nullptr;
    ui::DBLookupComboBox *cmbGrupoTensao = nullptr;
    ui::DBLookupComboBox *cmbTipoLigacao = nullptr;

    // Bottom panel.
    ui::Panel *pnBottom = nullptr;
    // Writing the products total to the document row does not move the focus out of this edit, so
    // the purchase-order link editor has to call DBEdit7Exit() itself to run the exit's work.
    ui::DBEdit *DBEdit7 = nullptr;
    ui::DBEdit *DBEdit6 = nullptr;
    ui::DBEdit *DBEdit27 = nullptr;
    ui::DBEdit *DBEdit29 = nullptr;
    // The same edit that noteDiscountEdit() hands to the item side. Its exit is run through
    // DBEdit8Exit() when the discount is written from code instead of typed.
    ui::DBEdit *DBEdit8 = nullptr;
    // Holds the ancillary expenses; DBEdit9Exit() is its counterpart for values written from code.
    ui::DBEdit *DBEdit9 = nullptr;
    ui::DBEdit *DBEdit26 = nullptr;
    ui::Panel *PnlPeso = nullptr;
    ui::DBEdit *DBEdit20 = nullptr;
    ui::DBEdit *DBEdit21 = nullptr;
    ui::DBMemo *DBMemo1 = nullptr;

    // Child datasets (each with its data source and, where edited, its update object).
    db::Query *Q_VerificaLoteValidade = nullptr;
    db::Query *Q_ItemPedidoBO = nullptr;
    db::Query *Q_ItemNota = nullptr;
    db::Query *Q_Grid_Tributacao = nullptr;
    db::DataSource *ds_grid_tributacao = nullptr;
    // Update object of the first tax grid's dataset. It breaks the usual naming, so building
    // "Upd_" plus the query's ending does not find it; updateObject() must be given "UpdateSQL1".
    db::UpdateSql *UpdateSQL1 = nullptr;
    // codigo_pais() reads this query's parameter and not a field of its row, so the country code
    // is available even when the document has no other taxes. Whoever opens the query must
    // therefore set the parameter, or the editor above receives a null value.
    db::Query *Q_Outra_Tributacao = nullptr;
    db::DataSource *DS_Outra_Tributacao = nullptr;
    db::UpdateSql *Upd_Outra_Tributacao = nullptr;
    db::Query *Q_Atualiza_Item = nullptr;
    db::Query *Q_Titulo_Pagar = nullptr;
    db::DataSource *DS_Titulo_Pagar = nullptr;
    db::UpdateSql *Upd_Titulo_Pagar = nullptr;
    db::Query *Q_Empenho = nullptr;
    // The prefix here is DSQ_ and not DS_, so dataSource() needs the name "DSQ_Empenho".
    db::DataSource *DSQ_Empenho = nullptr;
    db::Query *Q_ParametrosFinanceiro = nullptr;
    db::Query *Q_VerificaTransportadora = nullptr;
    db::Query *Q_GeraTituloPagar = nullptr;
    db::Query *Q_ExcluirTitulos = nullptr;
    db::Query *Q_TaxaDescontoContratual = nullptr;
    db::Query *Q_Ordem_Compra_Entregue = nullptr;
    db::DataSource *DS_Ordem_Compra_Entregue = nullptr;
    db::UpdateSql *Upd_Ordem_Compra_Entregue = nullptr;
    db::DataSource *dsOrdCompAnimais = nullptr;
    db::UpdateSql *updOrdCompAnimais = nullptr;
    // This query has a data source but no update object, which by the rule of this group marks it
    // as shown and not edited through one. Q_ItensOrdemCompra below is the same.
    db::Query *Q_OrdemAbastecimento = nullptr;
    db::DataSource *DS_OrdemAbastecimento = nullptr;
    db::Query *Q_ItensOrdemCompra = nullptr;
    db::DataSource *DS_ItensOrdemCompra = nullptr;
    db::Query *Q_DistribuicaoCusto = nullptr;
    db::DataSource *DS_DistribuicaoCusto = nullptr;
    db::UpdateSql *Upd_DistribuicaoCusto = nullptr;
    db::Query *Q_Total_Custo = nullptr;
    db::DataSource *DS_Total_Custo = nullptr;
    db::Query *Q_validaAlteracaoDistribuicao = nullptr;
    db::Query *Q_Frete_Nota = nullptr;
    db::DataSource *DS_Frete_Nota = nullptr;
    db::UpdateSql *Upd_Frete_Nota = nullptr;
    db::Query *Q_HistoricoEquip = nullptr;
    db::DataSource *DS_HistoricoEquip = nullptr;
    db::UpdateSql *Upd_HistoricoEquip = nullptr;
    db::Query *Q_NotaEntradaInvoice = nullptr;
    db::DataSource *DS_NotaEntradaInvoice = nullptr;
    db::UpdateSql *Upd_NotaEntradaInvoice = nullptr;
    db::Query *Q_Invoice = nullptr;
    db::Query *Q_NotaEntradaAnexos = nullptr;
    db::DataSource *DS_NotaEntradaAnexos = nullptr;
    // Upper-case UPD_ here and in UPD_DocumentosRelacionados, against Upd_ in most others. The
    // search by name is case-sensitive, so the wrong case gives nullptr and no error.
    db::UpdateSql *UPD_NotaEntradaAnexos = nullptr;
    db::Query *Q_CartaFrete = nullptr;
    db::DataSource *DS_CartaFrete = nullptr;
    db::Query *Q_ModalidadeFrete = nullptr;
    db::DataSource *DS_ModalidadeFrete = nullptr;
    db::Query *Q_PermissaoBaixarDivergencias = nullptr;
    db::Query *qryWorkflow = nullptr;
    db::DataSource *dsWorkflow = nullptr;
    db::Query *Q_Compra = nullptr;
    db::DataSource *DS_Compra = nullptr;
    db::Query *Q_DivergenciaRecepcaoFisica = nullptr;
    db::DataSource *ds_DivergenciaRecepcaoFisica = nullptr;
    db::Query *Q_DivergenciaRecepcaoFisicaDet = nullptr;
    db::DataSource *ds_DivergenciaRecepcaoFisicaDet = nullptr;
    db::Query *Q_Divergencias = nullptr;
    db::Query *Q_Protocolo = nullptr;
    db::DataSource *DS_Protocolo = nullptr;
    db::Query *Q_ItensOcorencias = nullptr;
    db::DataSource *DS_ItensOcorencias = nullptr;
    db::Query *Q_DivergenciaCompra = nullptr;
    db::DataSource *DS_DivergenciaCompra = nullptr;
    db::Query *q_DocumentosRelacionados = nullptr;
    db::DataSource *ds_DocumentosRelacionados = nullptr;
    db::UpdateSql *UPD_DocumentosRelacionados = nullptr;
    db::Query *Q_TipoDocRelacionados = nullptr;
    db::DataSource *DS_TipoDocRelacionados = nullptr;
    db::Query *Q_InsereNotasRomaneioRef = nullptr;
    db::Query *Q_BO = nullptr;
    db::DataSource *DS_BO = nullptr;
    db::Query *Q_Parametros = nullptr;
    // Declared without a data source, like several lookups around it, so no data-aware control can
    // be bound to it through this struct; code reads its fields directly.
    db::Query *Q_EspecieSerie = nullptr;
    db::Query *Q_ModalidadeTransporte = nullptr;
    db::Query *Q_UF = nullptr;
    db::DataSource *DS_UF = nullptr;
    db::Query *Q_ParametrosEDoc = nullptr;
    db::Query *Q_VerificaNotasReferenciadas = nullptr;
    db::Query *qryTipoLigacao = nullptr;
    db::DataSource *dsTipoLigacao = nullptr;
    db::Query *qryGrupoTensao = nullptr;
    db::DataSource *dsGrupoTensao = nullptr;

    // Tax nature and distribution table fields: the nature's lookup and "Processar" beside
    // Edit1, the table strip of the financial distribution.
    ui::SpeedButton *SpeedButton1 = nullptr;
    ui::SpeedButton *b_gera_tributacao = nullptr;
    ui::Label *Label38 = nullptr;
    ui::Edit *Edit2 = nullptr;
    ui::SpeedButton *SpeedButton2 = nullptr;
    ui::Label *Label39 = nullptr;
    ui::SpeedButton *SpeedButton3 = nullptr;

    // Related documents: the tab's buttons and pop-up, the grid's columns.
    ui::Panel *Panel23 = nullptr;
    ui::SpeedButton *b_addDocumentosRelacionados = nullptr;
    // The modify button between the add and delete buttons of the related documents, although its
    // name does not share their ending. Its menu counterpart is ModificaDocRelacionado.
    ui::SpeedButton *B_modificaRef = nullptr;
    ui::SpeedButton *b_delDocumentosRelacionados = nullptr;
    ui::PopupMenu *PopupDocRelacionados = nullptr;
    // The three entries repeat the tab's three buttons but are separate objects, so a rule that
    // locks the related documents has to reach the buttons and the menu alike.
    ui::MenuItem *AdicionaDocRelacionado = nullptr;
    ui::MenuItem *ModificaDocRelacionado = nullptr;
    ui::MenuItem *ExcluiDocRelacionado = nullptr;

    // Cost distribution: the lookups of the document's commitment and cost object, the lines'
    // menu.
    ui::SpeedButton *b_empenho = nullptr;
    // Lookup button paired with DBEdit24: verifica_conta_contabil enables it when the edit is
    // writable and disables it when the edit is locked. Changing one without the other would let
    // the user pick a cost object for a locked field, or block the lookup of an open one.
    ui::SpeedButton *b_objeto_custo = nullptr;
    ui::PopupMenu *PopupMenu8 = nullptr;
    ui::MenuItem *MenuItem2 = nullptr;
    ui::MenuItem *MenuItem4 = nullptr;
    ui::MenuItem *MenuItem5 = nullptr;

    // Contract and commission links: the commission closing's lookup.
    ui::SpeedButton *SbtContaCorrente = nullptr;

    // Equipment history, freight notes, import invoices and attachments: the tabs' buttons,
    // pop-ups and grid columns, and the reception lookup.
    ui::SpeedButton *b_AdicionaHistorico = nullptr;
    ui::SpeedButton *b_ModificaHist = nullptr;
    ui::SpeedButton *b_ExcluiHistorico = nullptr;
    ui::PopupMenu *PopupMenu9 = nullptr;
    ui::MenuItem *MenuItem6 = nullptr;
    ui::MenuItem *MenuItem7 = nullptr;
    ui::MenuItem *MenuItem8 = nullptr;
    // Freight notes have add and remove here but no modify button, and the menu entries Adiciona4
    // and Exclui4 follow the same two actions.
    ui::SpeedButton *B_Adiciona_Nota = nullptr;
    ui::SpeedButton *B_Exclui_Nota = nullptr;
    ui::PopupMenu *PopupMenu6 = nullptr;
    ui::MenuItem *Adiciona4 = nullptr;
    ui::MenuItem *Exclui4 = nullptr;
    ui::SpeedButton *SpeedButton4 = nullptr;
    ui::SpeedButton *SpeedButton6 = nullptr;
    ui::PopupMenu *PopupMenu11 = nullptr;
    ui::MenuItem *AdicionaInvoice = nullptr;
    ui::MenuItem *ExcluiInvoice = nullptr;
    // The name's beginning matches no view in this struct, unlike cxGridAnexosDBTVORIGEM, which
    // starts with its view cxGridAnexosDBTV. The invoices' view is declared as
    // grd_NotaEntradaInvoice.
    ui::GridColumn *cxGrid1DBTableView1NUMERO_INVOICE = nullptr;
    ui::PopupMenu *PopupMenu14 = nullptr;
    ui::MenuItem *MenuItemAdicionaAnexo = nullptr;
    ui::MenuItem *MenuItemModificaAnexo = nullptr;
    ui::MenuItem *MenuItemExcluiAnexo = nullptr;
    ui::GridColumn *cxGridAnexosDBTVORIGEM = nullptr;
    ui::GridColumn *cxGridAnexosDBTVDESCRICAO = nullptr;
    ui::GridColumn *cxGridAnexosDBTVNOME_ARQUIVO = nullptr;
    ui::SpeedButton *SpeedButton7 = nullptr;
    // The classic header's own components: the header's data on "&Dados" (the data panels, the
    // stamped-paper panel), the items tab's select-all, the cost table panel and the payables
    // group.
    ui::TabSheet *TabSheetDados = nullptr;
    ui::Panel *Panel24 = nullptr;
    ui::Panel *PnlDados = nullptr;
    ui::Panel *PnlControleTimbrado = nullptr;
    ui::Panel *Panel19 = nullptr;
    ui::Panel *Panel9 = nullptr;
    ui::SpeedButton *B_SelecionarTodos = nullptr;
    ui::GroupBox *GrTitulo = nullptr;
    // The struct's one DBGrid; the other grids are held as GridTableView or GridBandedTableView,
    // so code written for those views cannot simply be pointed at this member.
    ui::DBGrid *DBGrid3 = nullptr;
    // The classic header's states: the payables' button panel.
    ui::Panel *Panel6 = nullptr;
    // The transport tab's captions the category step shows and hides with their fields.
    ui::Label *Label20 = nullptr;
    // A caption is a widget apart from its field, so hiding the field alone would leave the text
    // standing on the tab.
    ui::Label *Label21 = nullptr;
    // The classic header's tax-authority check panel beside the key (the buttons, the result
    // icons and the label in it).
    ui::Panel *PnConsultaChaveAcesso = nullptr;
    // The classic conference tab's resolution of the reception row, and the form-level button of
    // the reception lookup.
    ui::GroupBox *gpResolucaoDivergencia = nullptr;
    // Its name ends in Divergecia while the group box above ends in Divergencia; a lookup by name
    // needs each exactly as written.
    ui::DBMemo *mmResolucaoDivergecia = nullptr;
    ui::SpeedButton *SpeedButton5 = nullptr;
    // The classic header's model lookup beside the model edit.
    ui::SpeedButton *B_ModeloDocumento = nullptr;
};

} // namespace header
