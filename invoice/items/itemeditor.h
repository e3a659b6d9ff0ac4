#pragma once

// The item editor of both generations over the header's Q_Item_Entrada: its pages, controls and
// queries by name, the discount switch of the header's note-discount edit, and the routines the
// header calls on it. The routines the item editor's own screens bring are still empty here (see
// each one). The two generations are thin classes over it (U_Nota_Entrada_Detalhe_Item*.h).

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_NotaEntradaDetalheItemAdicao.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h>
#include <invoice/items/camposnome.h>
#include <invoice/items/itemgeneration.h>
#include <invoice/items/itemregras.h>
#include <invoice/items/situacaochamadores.h>
#include <platform/ui/editlook.h>

#include <platform/db/parkedevents.h>
#include <platform/db/query.h>

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMoveEvent;

namespace ui {
class CalcEdit;
class DBCheckBox;
class DBComboBox;
class Edit;
class Label;
class DBGrid;
class DBText;
class GridColumn;
class GridTableView;
class MenuItem;
class PopupMenu;
struct GridCellStyle;
class TabSheet;
} // namespace ui

namespace shell {
struct IcmsItemContext;
}

namespace items {

class ItemEditor : public TF_DetailGrid2, public header::ItemServices
{
    Q_OBJECT

public:
    /// Builds the form of generation and binds its controls to the header's DS_Item_Entrada.
    ItemEditor(header::HeaderContext &context, const ItemGeneration &generation,
               QWidget *owner = nullptr);
    ~ItemEditor() override;

    const ItemGeneration &generation() const { return m_generation; }

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's item source (not owned; nullptr when the header has none).
    db::DataSource *DS_Item_Entrada = nullptr;

    bool configurarCampoDesconto(double sequencial_item_entrada, double desconto_item,
                                 const QString &gravar_valor) override;

    // Routines the item checks call: validaSomaParcelaCIAPBem records its call in `chamadas`
    // (`recusas` can make it answer false) before its own check (itemciap.cpp); excluirCiapItem
    // deletes the item's CIAP rows. GerarBem creates or renumbers the item's assets,
    // atualizaDadosBemPatrimonio writes the item's asset data into its first asset
    // (itempatrimonio.cpp); both record their call too.
    /// The CFOP's exit (itemcfop.cpp): an empty field clears the CFOP; otherwise the code checked
    /// (an entry CFOP; outside the country 5860 one with a credit base and type, whose defaults
    /// it loads; of the kind the two states ask for, freight documents excepted), its name shown
    /// and the average cost. A refusal shows its message, takes the user back to the field and
    /// aborts (the CFOP stays in the row). The DIFAL page follows the CFOP however it ends.
    void DBEdit18Exit(QObject *Sender) override;
    /// `Cfop_Old` := the row's CFOP.
    void DBEdit18Enter(QObject *Sender);
    /// F3 clicks `b_cfop` while it is enabled.
    void DBEdit18KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    /// The entry CFOPs the document's states allow (every one for a freight document); a chosen
    /// code goes into the row and the exit runs.
    void b_cfopClick(QObject *Sender);
    /// The DIFAL page shown and enabled only for a CFOP beginning with 2 or 3.
    void HabilitaAbaDifal();
    ui::SpeedButton *b_cfop = nullptr;
    ui::TabSheet *tbDifal = nullptr;
    /// The CFOP's lowest allowed PIS/COFINS credit base and type.
    db::Query *Q_BaseCreditoCFOP = nullptr;
    /// The retained-ST format combo's list (an empty entry first), re-read at every showing.
    db::Query *Q_FormatoICMSSTRetido = nullptr;
    void excluirCiapItem(double sequencialItemEntrada) override;
    bool validaSomaParcelaCIAPBem() override;
    bool GerarBem() override;
    void atualizaDadosBemPatrimonio() override;
    void verifica_situacao(const QString &situacao_icms, const QString &situacao_ipi,
                           const QString &situacao_pis_cofins, bool pergunta,
                           const header::AtualizaSituacao &atualiza) override;

    // The shared tax validations the header's item save runs: the routines of
    // U_NotaEntradaRotinas on this editor's edits (flag 1 = messages on).
    bool ValidaCFOPEntrada(double CFOP) override;
    bool ValidaBaseCreditoCFOP(ui::DBText *descricao, const QVariant &baseCredito,
                               double CFOP) override;
    bool ValidaTipoCreditoCFOP(ui::DBText *descricao, const QVariant &tipoCredito,
                               double CFOP) override;
    bool ValidaSituacaoICMS(const QString &situacao, int flag, ui::DBEdit *aliquota,
                            double transferenciaICMS, ui::DBEdit *valor, ui::DBCheckBox *liberado,
                            const QString &categoria, double numero) override;
    bool ValidaSituacaoIPI(const QString &situacao, int flag, ui::DBEdit *aliquota,
                           ui::DBEdit *valor, ui::DBCheckBox *liberado) override;
    bool ValidaSituacaoPisCofins(const QString &situacao, int flag, ui::DBEdit *aliquotaPis,
                                 ui::DBEdit *valorPis, ui::DBEdit *aliquotaCofins,
                                 ui::DBEdit *valorCofins, ui::DBCheckBox *liberadoPis,
                                 ui::DBCheckBox *liberadoCofins) override;
    bool ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor) override;

    /// Names of the routines (validaSomaParcelaCIAPBem) that answer false at once, without a
    /// message of their own.
    QStringList recusas;
    /// Every call of the neutral routines, as "name(arguments)", in order.
    QStringList chamadas;

    // ---- Editor state (lifecycle and save) ----
    // Kept between handlers; the editor lives as long as its header, so values survive from one
    // opening to the next unless the show resets them. controle_patrimonial,
    // vOperacaoControlePatrimonial and ClickAdiciona are the header's view of it (ItemServices).

    /// False during the first part of the show; verifica_situacao does nothing while it is.
    bool executaVerificaSituacao = false;
    /// The stock quantity follows the purchase quantity (false: typed by hand).
    bool vCalculaQtdeEstoque = true;
    /// The row's CODIGO_TIPO_TRIBUTACAO at show, -1 when the ICMS situation is blank.
    int V_CodigoTipoTributacao = -1;
    /// True only while "&Novo" runs.
    bool Novo = false;
    /// The configuration's plano_contas_unificado, read at show.
    int plano_contas_unificado = 0;
    /// Set at the end of the show; read by the CIAP rules.
    bool validaBaseCiap = false;
    /// The footer sum of the asset-location quantities (null: no locations counted).
    QVariant qtde_objeto;
    /// MainTable's BeforePost / AfterPost while an intermediate post runs.
    db::Query::Event eventoBefore;
    db::Query::Event eventoAfter;
    /// Automatic entry-tax rules of the document and their start date (unified only).
    bool vImpostoEntradaAutomatico = false;
    QDate vDataImpostoEntradaAutomatico;

    // Value snapshots taken by the show: each pair holds the column when the editor opened;
    // the field handlers compare the new value with the old one and update the pair.
    double valor_total_Old = 0, valor_total_New = 0;       // VALOR_MERCADORIA
    double valor_frete_Old = 0, valor_frete_New = 0;       // VALOR_FRETE
    double quantidade_Old = 0, quantidade_new = 0;         // QUANTIDADE_CONVERSAO
    double valor_unitario_Old = 0, valor_unitario_new = 0; // VALOR_UNITARIO_ITEM
    double valor_ipi_Old = 0, valor_ipi_New = 0;           // VALOR_IPI
    double desconto_Old = 0, desconto_New = 0;             // PERCENTUAL_DESCONTO_ITEM
    double valorDescontoOld = 0, valorDescontoNew = 0;     // VALOR_DESCONTO_ITEM
    // The discount value's exit wrote the document's discount since the row was last saved, so a
    // discarded row gives the stored items' discount back to the document.
    bool m_descontoEscritoNaNota = false;
    double base_Old = 0, base_New = 0;                             // BASE_CALCULO_ICMS
    double aliq_Old = 0, aliq_New = 0;                             // ICMS
    double aliq_red_Old = 0, aliq_red_New = 0;                     // REDUCAO_ICMS
    QString sit_trib_Old, sit_trib_New;                            // CODIGO_SITUACAO_TRIBUTARIA
    QString sit_trib_pis_cofins_old, sit_trib_pis_cofins_new;      // SITUACAO_TRIBUTARIA_PIS
    QString sitTribIPIOld, sitTribIPINew;                          // SITUACAO_TRIBUTARIA_IPI
    double valorBaseCiapOld = 0, valorBaseCiapNew = 0;             // VALOR_BASE_CIAP_BEM
    double Custo_medio_unit_old = 0, Custo_medio_unit_new = 0;     // VALOR_UNITARIO
    double aliq_Desoneracao_Old = 0, aliq_Desoneracao_New = 0;     // ALIQUOTA_DESONERACAO
    double aliq_estado_origem_old = 0, aliq_estado_origem_new = 0; // ALIQUOTA_ESTADO_ORIGEM
    double aliq_icms_interno_old = 0, aliq_icms_interno_new = 0;   // ALIQUOTA_ICMS_INTERNO
    double Cfop_Old = 0, CFOP_new = 0;                             // CODIGO_NATUREZA_OPERACAO
    double valor_icms_old = 0, valor_icms_new = 0;                 // VALOR_ICMS_NFE
    double Valor_Icms_Destacado_Nfe_Old = 0, Valor_Icms_Destacado_Nfe_New = 0; // its stated one
    QString codBemOld, codBemNew;                                              // CODIGO_BEM_INICIAL
    /// QUANTIDADE_CONVERSAO rounded to 4 places with Redonda.
    double Qtde_Old = 0;
    QString UNIDADE_MEDIDA_OLD; // CODIGO_UNIDADE_MEDIDA

    // ---- Lifecycle and save ----
    /// The framework's set-up, then the distribution line editor, the addition editor and
    /// (unified) the tax-rule view.
    void FormCreate();
    /// Releases the distribution line and addition editors (not the tax-rule view).
    void FormDestroy();
    /// The close checks, in order; Action None keeps the editor open.
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    /// Totals, the withholding check, then the framework's save and close.
    void B_GravaClick();
    /// Saves the row and starts a new one.
    void B_NovoClick();
    /// Leaves; a read-only editor discards the row first.
    void B_SairClick();
    /// Saves the row as the frame does; the document's discount then holds the saved row's.
    void Grava() override;
    /// After a discarded row: the document's discount again from the stored items.
    void devolveDescontoDaNota();
    /// A new row is stored first; the batch page proposes batches once.
    void PageControl1Change(QObject *Sender);
    /// The entry field of the tax page now active takes the focus.
    void PageControl4Change(QObject *Sender);
    /// True, or the warehouse-divergence error and an abort.
    bool ValidaNotaAlmoxarifado();
    /// Locks quantity, unit value and merchandise value when the document has a bulletin.
    void verificaBoletimNotaEntrada();
    /// `VALOR_TOTAL` := merchandise + IPI + ICMS ST (itemvalores.cpp).
    void Valor_Total();

    // ---- The ICMS situation field and the callers of verifica_situacao (itemsituacaocampo.cpp)
    // ----
    /// verifica_situacao with the row's three situations and the caller's row of the callers'
    /// table (situacaochamadores.h), the release boxes read as they are now; `mudou`: the value
    /// the caller edits changed.
    void aplicaSituacoes(ChamadorSituacao chamador, bool mudou = false);
    /// A release box withdrawn: a checked box is unchecked (which runs its click handler), an
    /// unchecked one has `chkLiberadoICMSClick` called with it.
    void retiraLiberacao(ui::DBCheckBox *box);
    /// `sit_trib_Old` := the row's ICMS situation.
    void DBEdit20Enter(QObject *Sender);
    /// A typed (or chosen, or rule-given) ICMS situation applied: its release box withdrawn when
    /// it changed, the "090" opening or `ValidaSituacaoICMS` (a refusal keeps the code in the row
    /// and takes the user back to it, except for the country 5860), its description and taxation
    /// type, the books' observation box, then verifica_situacao and the average cost. Never
    /// aborts.
    void DBEdit20Exit(QObject *Sender);
    /// F3 clicks `b_STributaria` while it is enabled.
    void DBEdit20KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    /// Only digits and backspace reach the field.
    void DBEdit20KeyPress(QObject *Sender, QChar &Key);
    /// The ICMS situations' lookup; a chosen code goes into the row and the exit runs.
    void b_STributariaClick(QObject *Sender);
    /// `DBEdit44Change`: the ICMS value shown changed (typed, or written by a run of
    /// verifica_situacao, which so runs once more, nested).
    void DBEdit44Change(QObject *Sender);
    /// After a change of the ICMS value: a taxed situation's value becomes the stated ICMS, then
    /// the situations are applied again for PIS/COFINS.
    void AtualizaIcmsDestacado();
    /// Unified: the last situation exit opened rate and base for "090" on a transfer or
    /// special-regime category (false after a refusal); kept from one item to the next.
    bool vHabilitaCheck = false;
    ui::DBEdit *DBEdit20 = nullptr;
    ui::SpeedButton *b_STributaria = nullptr;
    ui::DBEdit *DBEdit43 = nullptr;
    ui::DBCheckBox *chkLiberadoICMS = nullptr;
    ui::DBCheckBox *dbCheckImprimeObsLivros = nullptr; // "Imprime na OBS. dos Livros"
    ui::TabSheet *TabSheet10 = nullptr;                // the tax page "ICMS"

    // ---- The IVA page (itemiva.cpp): the ICMS columns under the captions of the country 5860 ----
    /// `sit_trib_Old` := the rubro (the ICMS situation).
    void DBEditRubroEnter(QObject *Sender);
    /// An empty rubro clears its description and aborts; else its description, the books' box
    /// as the ICMS situation's exit sets it (free while the rate is locked), then
    /// verifica_situacao (base and value when the rubro changed or "Inciso" can take the focus)
    /// and the average cost.
    void DBEditRubroExit(QObject *Sender);
    /// F3 clicks `B_Rubro` while it is enabled.
    void DBEditRubroKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    /// The situations' lookup; a chosen code goes into the row and the rubro's exit runs.
    void B_RubroClick(QObject *Sender);
    void DBEditBaseIVAEnter(QObject *Sender);
    /// A changed base (empty counts as 0): the value taken out of the typed amount and the base
    /// marked as typed (`TRIBUTACAO_ALTERADA_MANUAL` 1); unchanged: nothing recomputed.
    void DBEditBaseIVAExit(QObject *Sender);
    void DBEditAliquotaIVAEnter(QObject *Sender);
    /// The average cost, then base and value from the gross amount when the rate changed.
    void DBEditAliquotaIVAExit(QObject *Sender);
    void DBEditImpostoIVAEnter(QObject *Sender);
    /// A changed value marks the tax as changed by hand; nothing is recomputed.
    void DBEditImpostoIVAExit(QObject *Sender);
    ui::DBEdit *DBEditRubro = nullptr;
    ui::SpeedButton *B_Rubro = nullptr;
    ui::DBEdit *DBEditInciso = nullptr;
    ui::DBEdit *DBEditBaseIVA = nullptr;
    ui::DBEdit *DBEditAliquotaIVA = nullptr;
    ui::DBEdit *DBEditImpostoIVA = nullptr;
    // ---- The ICMS and ICMS ST fields (itemicms.cpp) ----
    /// The base: a change withdraws the ICMS, PIS and COFINS releases; the situations applied
    /// either way, then DIFAL while the row is changed.
    void DBEdit43Enter(QObject *Sender);
    void DBEdit43Exit(QObject *Sender);
    /// The value: a change runs AtualizaIcmsDestacado.
    void DBEdit44Enter(QObject *Sender);
    void DBEdit44Exit(QObject *Sender);
    /// The stated ICMS: only a change applies the situations (PIS/COFINS bases and values).
    void Edt_ValorIcmsDestacadoNfeEnter(QObject *Sender);
    void Edt_ValorIcmsDestacadoNfeExit(QObject *Sender);
    /// The books' observation fields enabled, or disabled and (row changed) cleared.
    void HabilitaObsLivros(bool Habilita);
    /// The ICMS situations' lookup for the observation's code; a chosen code runs its exit.
    void b_cst_obsicmsClick(QObject *Sender);
    /// The observation code's description; an empty code clears it and aborts.
    void DBEditCSTOBSExit(QObject *Sender);
    /// Either ST value left: formats 1 and 2 copy the retained ST into the credited one; then
    /// the total and the average cost.
    void DbEdtValorSAproveitamentoICMSSTExit(QObject *Sender);
    /// The company marks "DIF (+)" by itself (MARCAR_AUTO_NOTA_ENTRADA_DIFAL above 0).
    bool MarcaAutoDifalEmpresa(double Empresa);
    ui::DBEdit *Edt_ValorIcmsDestacadoNfe = nullptr;
    ui::DBEdit *DBEditCSTOBS = nullptr;
    ui::SpeedButton *b_cst_obsicms = nullptr;
    ui::DBText *DBText20ObsCst = nullptr;
    /// Unified: the relief rate typed only under the special regime, its value while released;
    /// without the regime the relief value, rate and release are 0 (row changed).
    void HabilitaCamposDesoneracao(ui::DBEdit *AliquotaEdit, ui::DBEdit *ValorEdit,
                                   ui::DBCheckBox *LiberaBox, double RegimeEspecial);
    /// Unified relief rate: a change withdraws the relief value's release.
    void Edt_AliquotaDesoneracaoEnter(QObject *Sender);
    void Edt_AliquotaDesoneracaoExit(QObject *Sender);
    /// The rate: the average cost first; a change withdraws the ICMS release; the situations
    /// applied either way; then "090" on a transfer (unified also special-regime) category opens
    /// rate, base and release, and (unified) the relief fields follow the regime.
    void DBEdit4Enter(QObject *Sender);
    void DBEdit4Exit(QObject *Sender);
    /// The base reduction: a change withdraws the ICMS release; the situations applied either way.
    void DBEdit16Enter(QObject *Sender);
    void DBEdit16Exit(QObject *Sender);
    /// The deferral rate (no snapshot): the situations applied.
    void edtIcmsDiferidoExit(QObject *Sender);
    /// The retained-ST format chosen: the situations applied (the ST edits follow the format),
    /// then the ST values' exit with the combo as sender.
    void DBLCBFormatoICMSSTCloseUp(QObject *Sender);
    /// The credit boxes "ICMS (-)", "ICMS ST (+)" and "DIF (+)": while the row is changed, their
    /// column 1 or 0 by the box, then the average cost.
    void cbIcmsClick(QObject *Sender);
    void CBICMSSTClick(QObject *Sender);
    void cbxDifAliquotaClick(QObject *Sender);
    /// "Imprime na OBS. dos Livros": only while the editor shows, the observation fields follow
    /// the box.
    void dbCheckImprimeObsLivrosClick(QObject *Sender);
    /// "DIF (+)" marked exactly when the company marks it by itself and the row has a rate
    /// difference; nothing for a closed document or a row not changed.
    void MarcaCreditoDiferencial();
    ui::DBCheckBox *cbxDifAliquota = nullptr; // "DIF (+)"
    // Neutral: records its call in `chamadas`.

    // ---- Entry-tax rules of the material exit (itemregras.cpp) ----
    /// The entry-tax rules of the material exit, for a row in edit or insert whose material field
    /// shows a code (unified): the rule switch, then the ICMS, IPI and PIS/COFINS rules written
    /// into the row through the tax fields' handlers. False when the exit ends there (a family
    /// without a rule: the missing-rules dialog was shown and the rule fields cleared); a rule
    /// block that fails shows its message, clears the rule fields and aborts.
    bool aplicaRegrasImpostoEntrada(QObject *Sender);
    /// The rule switch, resolver and dialog the rule step calls (not owned); nullptr: the
    /// neutral ones, rules off.
    RegrasImpostoEntrada *regrasImpostoEntrada = nullptr;
    /// The rules the editor runs: regrasImpostoEntrada, else the automatic rules of the
    /// configuration (regrasImpostoEntradaPadrao).
    RegrasImpostoEntrada &regrasEntrada();
    /// The rule switch: off for a return category and for a document entered before the rules'
    /// start day; on, the view button shows and the rule-driven controls are locked. Turning the
    /// rules off unlocks nothing.
    void HabilitaDesabilitaImpostoEntradaAutomatico();
    /// Locks every rule-driven control (the six credit boxes too), then paints them.
    void BloqueiaCamposRegraImposto();
    /// Clears the rule-driven fields and the ids of the rules taken, locks their controls and
    /// paints them (the row is in edit or insert).
    void LimpaCamposRegraImposto();
    /// Gives the rule-driven edits the look (RuleDriven marks them).
    void CorCamposRegraImposto(ui::EditLook look);
    /// `TF_MsgRegraNaoLocalizada.ChamaTela`, the dialog owned by the editor for this exit.
    void mostraRegraNaoLocalizada(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS);
    /// The rules the item took, in the shared rule view (empty ids as 0).
    void btnVisualizaRegrasImpostosClick();
    ui::SpeedButton *btnVisualizaRegrasImpostos = nullptr; // "Visualizar Regras de Impostos"
    /// The rule-driven controls by the name texts of the rules' tables, found once: each step
    /// reaches some fifty of them, and the editor's children stay.
    QHash<const char *, QPointer<QWidget>> controlesRegra;
    // Handlers of the tax fields the rules write through (the CFOP's and the ICMS situation's
    // above too); each records its call in `chamadas`. DBEdit45Exit is DIFAL's (below); the
    // others are the IPI and PIS/COFINS pages' own (itemtributos.cpp).
    void DBEdit38Enter(QObject *Sender);
    void DBEdit38Exit(QObject *Sender);
    void DBEdit5Enter(QObject *Sender);
    void DBEdit5Exit(QObject *Sender);
    void DBEdit49Exit(QObject *Sender);
    void DBEdit50Exit(QObject *Sender);
    void DBEdit51Enter(QObject *Sender);
    void DBEdit51Exit(QObject *Sender);
    void DBEdit53Enter(QObject *Sender);
    void DBEdit53Exit(QObject *Sender);
    void DBEdit54Enter(QObject *Sender);
    void DBEdit54Exit(QObject *Sender);

    db::Query *Q_LoteValidade = nullptr;
    /// The batch list's Tag: 1 lets it take new rows (set once the item is stored).
    int Q_LoteValidade_Tag = 0;
    db::Query *Q_ValidaNotaAlmoxarifado = nullptr;
    db::Query *Q_Localizacao_Bem = nullptr;
    db::Query *Q_Bens = nullptr;
    /// The lower pages the close and page rules look at.
    ui::TabSheet *TabSheet2 = nullptr;               // "Distribuição Financeira"
    ui::TabSheet *TabLoteValidade = nullptr;         // "Lote Validade"
    ui::TabSheet *tsObjetoCusto = nullptr;           // location page "Objeto Custo"
    ui::DBCheckBox *chkPossuiContribuicao = nullptr; // PREV_POSSUI_CONTRIBUICAO
    /// The batch grid (no columns of its own) and its buttons.
    ui::DBGrid *DBGrid2 = nullptr;
    ui::SpeedButton *b_AdicionaLote = nullptr;
    ui::SpeedButton *b_ModificaLote = nullptr;
    ui::SpeedButton *b_ExcluiLote = nullptr;
    // ---- The batch page's commands (itemlote.cpp) ----
    /// The grid's pop-up: "Adiciona" (Insert) and "Exclui" (Ctrl+Delete).
    ui::PopupMenu *PopupMenu3 = nullptr;
    ui::MenuItem *Adiciona2 = nullptr;
    ui::MenuItem *Exclui2 = nullptr;
    void b_AdicionaLoteClick();
    void b_ModificaLoteClick();
    void b_ExcluiLoteClick();
    void Adiciona2Click();
    void Exclui2Click();
    void DBGrid2ColExit(ui::GridColumn *coluna);
    void Q_LoteValidadeBeforeInsert(db::Query &q);
    void Q_LoteValidadeBeforePost(db::Query &q);
    void Q_LoteValidadeAfterPost(db::Query &q);
    void Q_LoteValidadeAfterDelete(db::Query &q);
    /// The sub-editors made by FormCreate (empty forms of those names).
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo
        *F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe = nullptr;
    /// The import additions' editor of this generation.
    TF_NotaEntradaDetalheItemAdicao_Novo *F_NotaEntradaDetalheItemAdicao = nullptr;
    /// Shared with the mapping forms, which may replace (and so release) it.
    QPointer<ui::Form> F_Nota_Entrada_Detalhe_Item_RegrasImposto;

    // --- The show sequence, the read-only modes and the window (itemshow.cpp) ---

    /// One step of the show sequence by its name; executa is empty for a step that does nothing
    /// here.
    struct PassoExibicao
    {
        const char *nome;
        void (ItemEditor::*executa)();
    };
    /// The show sequence's steps, in the order they run.
    static const std::vector<PassoExibicao> &passosExibicao();
    /// `FormShow`: the show sequence, at every showing and after "&Novo".
    void FormShow();
    /// The editor's height by its visible lower pages, and the window kept on the screen.
    void AjustaForm();
    /// The "ICMS Destacado Nota" edit: disabled for a closed document or without a situation
    /// (below 0); else typed only for a situation not taxed (type 1 follows the ICMS value).
    void HabilitaIcmsDestacado(int TipoTributacao);
    /// "C", "F", "R" and, unified, "O": the stated ICMS is not typed.
    bool documentoFechado() const;
    /// Drawing of the material lookup's grid: blocked materials in red.
    void CorGridPesquisa(ui::DBGrid *Sender, int Row, ui::GridColumn *Column,
                         ui::GridCellStyle &State);
    /// The document's `SITUACAO`, its first letter.
    QString situacaoDocumento() const;
    /// The document's situation locks the editor: "F", "O" where that state exists, and
    /// "C" and "R", which no opening may leave editable.
    bool documentoSomenteLeitura() const;

    // ---- Material, supplier code and warehouse (itemmaterial.cpp) ----
    /// Attaches the handlers below to the material, supplier-code and warehouse controls, F3
    /// included, and the purchase-unit list to the unit combo.
    void wireMaterial();
    /// `DBEdit1Exit`: while the row is changed, the material checked and its data, purchase
    /// unit, unit list, (new row) warehouse and cost discount, batch flag and direct application
    /// written into the row; then the entry-tax rules, the tail and (unified) DIFAL. An unknown
    /// material, or a new row without any warehouse, aborts after its message.
    void DBEdit1Exit(QObject *Sender);
    /// The material lookup (with the supplier's codes when configured); a choice runs the exit.
    void b_fornecedorClick(QObject *Sender);
    /// The supplier's product code: its material, stock and purchase units, (new row) warehouse.
    void Edit1Exit(QObject *Sender);
    /// The company's warehouses that stock the material; a choice runs the warehouse exit.
    void b_almoxarifadoClick(QObject *Sender);
    /// The warehouse checked by the header's `ValidaAlmoxarifado` and its name shown; a refusal
    /// aborts.
    void DBEdit11Exit(QObject *Sender);
    /// The material's `SITUACAO` ("B" blocked, "D" unblocked); empty for an unknown material.
    QString SituacaoMaterial(const QString &material);
    /// The units the material converts from: the purchase-unit combo's list.
    db::Query *Q_Unidade = nullptr;

    // ---- Social-security withholding, page "Previdência" (itemprevidencia.cpp) ----
    /// The withheld amounts from `strprcdCalculaPrevidencia`, each unless released, then the
    /// totals; only the row in edit or insert is written.
    void CalculaRetencaoPrevidencia();
    /// The principal, additional and general totals (nulls count as 0).
    void TotalizaRetencaoPrevidencia();
    /// The page's labels, buttons and edits on or off; off, the lookups and links do nothing.
    void HabilitaCamposPrevidencia(bool Habilita);
    /// The item stored by the intermediate save, then the proceedings of kind `tipo` (0
    /// principal, 1 additional) in their dialog; its total goes into `campo` and the withholding
    /// is computed again. A refused save opens nothing.
    void AbreProcessosPrevidencia(int tipo, const QString &campo, double codigoEmpresa,
                                  double sequencialItemEntrada);
    /// "P" for 0, "A" for 1.
    static QString TipoProcessoPrevidencia(int tipo);
    void chkPossuiContribuicaoClick(QObject *Sender);
    void btnTipoImpostoClick(QObject *Sender);
    void edtTipoImpostoExit(QObject *Sender);
    void btnTipoServicoClick(QObject *Sender);
    void edtTipoServicoExit(QObject *Sender);
    /// The exit of the bases and of the subcontractors' amount.
    void edtPrevBaseCalculoExit(QObject *Sender);
    /// The exit of the four rates.
    void edtPrincipalAliqExit(QObject *Sender);
    void edtPrincipalRetApuradaExit(QObject *Sender);
    void edtAdicionalApuradaExit(QObject *Sender);
    void chkLiberaRetencaoPrincipalClick(QObject *Sender);
    void chkLiberaRetencaoAdicionalClick(QObject *Sender);
    void lblPrevProcessoPrincipalClick(QObject *Sender);
    void lblPrevProcessoAdicionalClick(QObject *Sender);
    void tbPrevidenciaShow(QObject *Sender);
    ui::SpeedButton *btnTipoImposto = nullptr;
    ui::SpeedButton *btnTipoServico = nullptr;
    ui::Label *lblPrevProcessoPrincipal = nullptr;
    ui::Label *lblPrevProcessoAdicional = nullptr;

    // ---- Quantities, unit value and totals (itemvalores.cpp) ----

    /// The average unit cost `VALOR_UNITARIO`: the net cost of the material summed over the
    /// document and its complement notes, divided by the stock quantity of the last row summed.
    /// Also copies the document's company and totals into the row. Does nothing unless
    /// MainTable is open in edit or insert; the header's item save and the mapping forms call it
    /// with the browse's document on the item's note. Posts nothing.
    void Valor_Unitario(QObject *Sender) override;

    /// `VALOR_MERCADORIA` := quantity x unit value (rounded to cents on the database) less the
    /// item's discount; a discount value above that product is warned about and zeroed.
    void Valor_Total_Item(QObject *Sender);
    /// `VALOR_UNITARIO_ITEM` from a typed merchandise value while the unit value is 0. A purchase
    /// quantity of 0 or a discount of 100 % or more leave it as it is.
    void Valor_Unitario_Item(QObject *Sender);
    /// VR rounded to casasDecimais places by the database (halves away from zero).
    double Redonda(double VR, int casasDecimais);
    /// Vr rounded to Casas places in the client, halves to even (`ArredondaDecimais`).
    double RedondaValores(double Vr, quint8 Casas);
    /// The row's material is of the fuel group and family of the document's company.
    bool MaterialFamiliaCombustivel();
    /// The net cost of the material in R's current item row; R's QUANTIDADE_UND becomes the
    /// divisor Valor_Unitario uses.
    double CustoLiquidoItem(db::Query &R);

    // The exits act only while their edit is enabled and not read-only; an enter stores the
    // value the exit compares with, and a change withdraws the release boxes the value feeds.
    void DBEdit13Enter(QObject *Sender);
    /// Purchase quantity; also the exit and close-up of the unit combo DBLookupComboBox1.
    void DBEdit13Exit(QObject *Sender);
    /// Any key released in the unit combo runs the quantity's exit.
    void DBLookupComboBox1KeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void DBEdit3Enter(QObject *Sender);
    void DBEdit3Exit(QObject *Sender);
    void DBEdit14Enter(QObject *Sender);
    void DBEdit14Exit(QObject *Sender);
    void DBEdit46Enter(QObject *Sender);
    void DBEdit46Exit(QObject *Sender);
    /// Classic "Outras Despesas": the average cost again (the value itself does not enter it).
    void DBEdit9Exit(QObject *Sender);

    /// The release boxes' handler run by code (the show, a field exit, retiraLiberacao): no
    /// user click (itemliberacao.cpp).
    void chkLiberadoICMSClick(QObject *Sender);
    /// `Base_Depreciacao_Bem` (itempatrimonio.cpp): the depreciation base of one unit, unit cost
    /// less unit CIAP credit, unless a base is there and none of its inputs changed; records its
    /// call in `chamadas`.
    void Base_Depreciacao_Bem();

    /// The last computed stock quantity.
    double Qtde_Conv = 0;
    db::Query *Q_NF_Complementar = nullptr;
    db::Query *Q_NF_Origem = nullptr;
    db::Query *Q_NF_Item = nullptr;

private:
    /// Attaches the handlers of the values panel (the constructor calls it).
    void wireValores();
    /// The release boxes a changed value feeds withdrawn, then verifica_situacao with the
    /// exit's row of the callers' table.
    void atualizaImpostos(ChamadorSituacao chamador, bool mudou, CampoLiberacao campo);
    /// Attaches the ICMS situation field's handlers and the ICMS value's change (the constructor
    /// calls it).
    void wireSituacaoCampo();
    /// Attaches the CFOP field's handlers (the constructor calls it).
    void wireCfop();
    /// Attaches the ICMS and ICMS ST fields' handlers (the constructor calls it).
    void wireIcms();
    /// A flag of the document's category (0 while the category is not read).
    double flagCategoria(const char *coluna) const;
    /// An edit enabled in the window's colour.
    static void habilitaEdit(ui::DBEdit *edit);
    /// A credit box's click: while the row is changed, its column 1 or 0, then the average cost.
    void marcaCredito(const ui::DBCheckBox *box, const char *coluna, QObject *Sender);
    /// A column of the row as a number, 0 when null or without a row.
    double valorIcms(const char *coluna);
    /// The four figures of the books' observation (rate, reduction, base, value).
    std::vector<ui::DBEdit *> m_obsLivros;
    /// True while the ICMS value's change runs its nested application of the situations.
    bool m_valorIcmsAninhado = false;
    /// Attaches the IVA page's handlers (the constructor calls it).
    void wireIva();
    /// The ICMS situations' lookup from edit (the ICMS page's or the rubro); a chosen code goes
    /// into the row and the edit's exit runs with Sender.
    void escolheSituacaoIcms(ui::DBEdit *edit, QObject *Sender,
                             void (ItemEditor::*saida)(QObject *));
    /// The books' observation box after a situation exit (the ICMS situation's or the rubro's):
    /// disabled on a closed document, else free as `livre` says and, when the situation
    /// changed, ticked or clicked by the old and new taxation types.
    void observacaoLivrosPelaSituacao(bool livre, const QVariant &tipoNovo);
    /// The IVA base's exit is running: its first run takes the tax out of the typed amount
    /// (`m_ivaNaBaseDigitada`, read once), and until the exit marks the base as typed every run
    /// keeps the base it holds.
    bool m_ivaNaBaseDigitada = false;
    bool m_baseIvaEmDigitacao = false;
    /// QUANTIDADE_UND of the last row CustoLiquidoItem evaluated.
    double m_divisorCusto = 0;
    /// The release boxes by name (those the generation has) and the "Agregado" page, found once.
    QHash<QString, ui::DBCheckBox *> m_caixasLiberacao;
    ui::TabSheet *m_tsAgregado = nullptr;

public:
    // ---- Tax situation application (itemsituacao.cpp) ----
    // verifica_situacao (above, with the header's routines) applies the row's three situations:
    // it governs the tax edits, clears what a situation rules out and recomputes what its flags
    // ask for. It does nothing while executaVerificaSituacao is false, for a closed document
    // ("F") or without the row in edit or insert. Each call is recorded in `chamadas` with its
    // flags, so that what a caller asked for can be seen.

    /// The document's category is neither an import nor a complement category (false for a
    /// document without a row).
    bool BuscaBaseICMS();
    /// The credit boxes "ICMS (-)", "ICMS ST (+)", "IPI (-)", "PIS (-)" and "COFINS (-)" from
    /// the situations, each box's click handler run after it (unified: not while the automatic
    /// entry-tax rules govern the item); then sit_trib_Old takes sit_trib_New.
    void MarcaCreditosImpostos(int tipoTributacaoIcms, int substituicaoTributaria,
                               int tipoTributacaoIpi, int tipoTributacaoPisCofins,
                               int incideCustoMedio);
    /// For a supplier under the injunction, the PIS and COFINS bases (merchandise + expenses -
    /// discount + freight) less the stated ICMS and the poverty fund the deduction flags name
    /// (the situation's own exception, else the company's); never below 0.
    void DeduzIcmsBasePisCofins(double ValorMercadoria, double Despesas, double Desconto,
                                double Frete);
    /// ICMS value and relieved amount of the last relief computation (unified).
    double V_Valor_ICMS = 0, V_Valor_Desonerado = 0;
    /// The credit boxes "IPI (-)", "PIS (-)", "COFINS (-)": while the row is changed, their
    /// column 1 or 0 by the box, then the average cost (itemtributos.cpp).
    void cbIpiClick(QObject *Sender);
    void cbPisClick(QObject *Sender);
    void cbCofinsClick(QObject *Sender);

private:
    /// What one run reads of the situation tables (one statement).
    struct DadosSituacao;
    /// The controls the situations govern, found once (the constructor calls it).
    void wireSituacao();
    /// The company country: the browse's configuration row, else the configuration table.
    int paisEmpresa();
    void situacaoDiferencial(const QString &tipoNatureza, bool regrasAutomaticas);
    void situacaoReducao(db::Query &linha, const DadosSituacao &dados, double P,
                         bool regrasAutomaticas);
    void situacaoST(db::Query &linha, const DadosSituacao &dados, bool regrasAutomaticas);
    /// The ICMS figures through the shell's CalculaICMSItem.
    void situacaoICMS(db::Query &linha, const DadosSituacao &dados,
                      const header::AtualizaSituacao &atualiza, bool transferencia);
    void situacaoDesoneracao(db::Query &linha);
    /// A value linhaSituacao binds: the parameter's name (a string literal) and the value.
    struct Bind
    {
        const char *nome;
        QVariant valor;
    };
    /// A row linhaSituacao read: its values under their columns' names in lower case.
    struct LinhaLida
    {
        std::shared_ptr<const std::vector<QByteArray>> nomes; // in lower case, Latin-1
        std::vector<QVariant> valores;
        /// The column's value (of two columns of one name the last); null when there is none.
        QVariant value(const char *coluna) const;
    };
    /// The statement sql run with binds on database, kept prepared by the editor from one run to
    /// the next; its row, or nothing.
    std::optional<LinhaLida> linhaSituacao(db::Database &database, const char *sql,
                                           std::initializer_list<Bind> binds);
    /// The statements of linhaSituacao by text (owned by the editor), with the names of the
    /// columns of the field set conjunto and the parameter each bind name was found at.
    struct ConsultaSituacao
    {
        db::Query *q = nullptr;
        quint64 conjunto = 0;
        std::shared_ptr<const std::vector<QByteArray>> nomes; // in lower case, Latin-1
        std::vector<std::pair<const char *, int>> parametros;
    };
    QHash<const char *, ConsultaSituacao> m_consultasSituacao;
    /// Rows linhaSituacao read while a run (its nested run included) is in progress, by text and
    /// binds: the run writes nothing to the database, so what it reads stays as it was read.
    struct LidoNaExecucao
    {
        std::vector<Bind> binds;
        std::optional<LinhaLida> linha;
    };
    QHash<const char *, QList<LidoNaExecucao>> m_lidosNaExecucao;
    QHash<QString, QVariant> m_configuracaoNaExecucao;
    int m_execucoesSituacao = 0;
    /// A stretch of the editor's work that writes nothing the reads depend on (a run of
    /// verifica_situacao, the checks of a situation field's exit): within it linhaSituacao reads
    /// each statement and values once (nested ones join the outermost); at its end what was read
    /// is dropped, so the next exit reads anew.
    class LeituraUnica
    {
    public:
        explicit LeituraUnica(ItemEditor &editor);
        ~LeituraUnica();
        LeituraUnica(const LeituraUnica &) = delete;
        LeituraUnica &operator=(const LeituraUnica &) = delete;

    private:
        ItemEditor &m_editor;
    };
    /// A column of the configuration row: the browse's, else the configuration table.
    QVariant configuracao(const QString &coluna);
    /// What CalculaICMSItem reads, through linhaSituacao.
    shell::IcmsItemContext contextoIcms(bool calculaValor, double sequencialNota);
    /// The document's supplier is under the injunction (LiminarExcluirIcmsBasePis through
    /// linhaSituacao).
    bool liminarFornecedor();
    /// The controls the situations govern (those the generation has; the rest stay nullptr).
    struct ControlesSituacao
    {
        QWidget *DBEdit45 = nullptr, *DBEditBASEDIFERENCIAL = nullptr, *CKLIBERABASEDIF = nullptr,
                *Edt_AliquotaEstadoOrigem = nullptr;
        QWidget *GBAproveitamentoCreditoICMSST = nullptr,
                *DbEdtAliquotaRedAproveitamentoICMSST = nullptr;
        QWidget *GBSemAproveitamentoCreditoICMSST = nullptr,
                *DbEdtBaseCalculoICMSSTRetido = nullptr, *DbEdtAliquotaICMSSTRetido = nullptr,
                *DbEdtAliquotaRedICMSSTRetido = nullptr, *DbEdtValorSAproveitamentoICMSST = nullptr;
        ui::DBEdit *edtIcmsDiferido = nullptr;
        ui::DBCheckBox *cbIcms = nullptr, *CBICMSST = nullptr, *cbIpi = nullptr, *cbPis = nullptr,
                       *cbCofins = nullptr, *cbNaoConsideraDesconto = nullptr;
    } m_situacao;

public:
    // ---- The release boxes (itemliberacao.cpp) ----
    /// The handler of the seven release boxes, by the column the box is bound to: the flag
    /// stored, the value edit released or locked by the tax's situation (a box the situation
    /// rules out is cleared), a checked box's edit focused; a box the user cleared (`userClick`:
    /// the user's own click or key on the box) has its value recomputed. Nothing unless the row
    /// is in edit or insert. Unified: the automatic entry-tax switch refreshed after.
    void chkLiberadoICMSClick(QObject *Sender, bool userClick);
    /// The release boxes a change of the value withdraws (caixasRetiradas, situacaochamadores.h),
    /// each through retiraLiberacao, in the table's order.
    void retiraLiberacoes(CampoLiberacao campo);

    // ---- The IPI, PIS/COFINS and ISS pages and "Valor IPI" (itemtributos.cpp) ----
    // Each numeric field's Enter keeps its value (0 when empty); its Exit withdraws the release
    // boxes the value feeds when it changed, applies the situations with its row of the callers'
    // table and, for the rates, recomputes the average cost.
    void DBEdit47Enter(QObject *Sender); // BASE_CALCULO_IPI
    void DBEdit47Exit(QObject *Sender);
    void DBEdit52Enter(QObject *Sender); // BASE_CALCULO_PIS
    void DBEdit52Exit(QObject *Sender);
    void Edt_BaseCalculoCofinsEnter(QObject *Sender);
    void Edt_BaseCalculoCofinsExit(QObject *Sender);
    void DBEdit58Enter(QObject *Sender); // BASE_CALCULO_ISS
    void DBEdit58Exit(QObject *Sender);
    void DBEdit59Enter(QObject *Sender); // ALIQUOTA_ISS
    void DBEdit59Exit(QObject *Sender);
    /// "Valor IPI" of the values panel: nothing while the edit is disabled or read-only; else
    /// the totals and the average cost, the ICMS base, ICMS and IPI releases withdrawn on a
    /// change, then the situations.
    void DBEdit15Enter(QObject *Sender);
    void DBEdit15Exit(QObject *Sender);
    /// The lookups (also F3 in their field while the button is enabled): a chosen code goes into
    /// the row and the field's exit runs; `b_sit_pis_cofins` writes the PIS and COFINS codes.
    void SpeedButton11Click(QObject *Sender);
    void b_base_creditoClick(QObject *Sender);
    void b_tipo_creditoClick(QObject *Sender);
    void b_sit_pis_cofinsClick(QObject *Sender);
    /// The PIS (Imposto 3) or COFINS (4) rate of the item row QueryItem is on, as a fraction:
    /// the rate the CFOP's tax observation configures, times the material's presumed credit when
    /// it has one. Errors of its two reads count as 0.
    long double BuscaAliquotaPisCofins(db::Query &QueryItem, int Imposto);
    // Snapshots of the fields' Enter and Exit.
    double aliq_IPI_Old = 0, aliq_IPI_New = 0;                       // IPI
    double base_ipi_old = 0, base_ipi_New = 0;                       // BASE_CALCULO_IPI
    double base_pis_cofins_old = 0, base_pis_cofins_new = 0;         // BASE_CALCULO_PIS
    double aliq_pis_old = 0, aliq_pis_new = 0;                       // ALIQUOTA_PERCENTUAL_PIS
    double aliq_cofins_old = 0, aliq_cofins_new = 0;                 // ALIQUOTA_PERCENTUAL_COFINS
    double Base_Calculo_Cofins_old = 0, Base_Calculo_Cofins_new = 0; // BASE_CALCULO_COFINS
    double base_iss_old = 0, base_iss_new = 0;                       // BASE_CALCULO_ISS
    double aliq_iss_old = 0, aliq_iss_new = 0;                       // ALIQUOTA_ISS

private:
    /// The rate (percent) tax type Imposto has on CFOP cfop for company empresa in the tax
    /// observations (0 when none, or on an error).
    double BuscaAliquotaObservacaoImposto(int Imposto, double cfop, double empresa);
    /// One numeric field of the tax pages: its column, snapshots, what a change withdraws, its
    /// caller and whether the average cost follows.
    struct CampoTributo;
    static const std::vector<CampoTributo> &camposTributo();
    const CampoTributo &campoTributo(const char *edit) const;
    void entraTributo(const char *edit);
    void saiTributo(const char *edit, QObject *Sender);
    /// A refused situation: unless the company is of country 5860, its page comes forward and
    /// the field takes the focus back (true: the exit ends).
    bool recusaSituacao(const char *pagina, ui::DBEdit *campo);
    /// One situation field (IPI or PIS/COFINS): its snapshot at the entry, and at the exit its
    /// name, the withdrawals of a change, its check and the situations applied.
    struct CampoSituacao;
    static const CampoSituacao &campoSituacao(const char *edit);
    void entraSituacao(const char *edit);
    void saiSituacao(const char *edit, QObject *Sender);
    bool validaSituacaoIpi(const QString &situacao);
    bool validaSituacaoPisCofins(const QString &situacao);
    /// The PIS/COFINS situation's row for the company: the credit boxes, the base deductions and,
    /// for a changed code, the regime's default rates.
    void regimePisCofins(const QString &situacao, bool mudou);
    /// Runs passos with the credit boxes' average cost put off: the boxes set by code write their
    /// columns, and the cost is computed once at the end (the outermost run), from the row as
    /// the boxes left it, instead of once per box. On an error the put-off cost is dropped (the
    /// item's save computes it again).
    void custoUnico(const std::function<void()> &passos);
    int m_custoAdiado = 0;
    bool m_custoPendente = false;
    QObject *m_custoSender = nullptr;
    /// The credit base or type checked against the CFOP; a refusal keeps the focus and aborts.
    void saiCredito(ui::DBEdit *campo, ui::DBText *descricao, const char *colunaDescricao,
                    bool base);
    /// Attaches the handlers of the tax pages, "Valor IPI" and the credit boxes (the constructor
    /// calls it).
    void wireTributos();
    /// Attaches the release boxes' handler, told a user's click from code's (the constructor
    /// calls it).
    void wireLiberacao();
    /// The release box the user is pressing (its state change waits for Qt's clicked).
    const QObject *m_caixaPremida = nullptr;
    Qt::CheckState m_estadoAoPremir = Qt::Unchecked;

public:
    // ---- DIFAL: the rate difference of the ICMS page and the page "DIFAL" (itemdifal.cpp) ----
    // Each routine records its call in `chamadas`. A document "C", "F", "R" (unified also "O")
    // is closed: nothing is recomputed for it.
    /// `DIFERENCIAL_ALIQUOTA` := |internal rate - origin rate|, then "DIF (+)" by it; only for a
    /// row in edit or insert of a document not closed.
    void AtualizaDiferencialAliquota();
    /// AtualizaDifalItem for a row in edit or insert of a document not closed that has a
    /// material, a classification, a CFOP and an ICMS situation.
    void VerificaCalculoDiferencialAliquota();
    /// The form of calculation written into the row (the stored one while the category asks for
    /// an occurrence report); with a merchandise value, the DIFAL value and base of the ICMS base.
    void AtualizaDifalItem();
    /// The page "DIFAL": the shares of the difference between the states where the operation
    /// starts and ends, and the poverty fund, by the form of calculation (always written).
    void CalculaDifal();
    /// The origin and internal rates: a changed value recomputes the rate difference and DIFAL.
    void Edt_AliquotaEstadoOrigemEnter(QObject *Sender);
    void Edt_AliquotaEstadoOrigemExit(QObject *Sender);
    void DBEdit37Enter(QObject *Sender);
    void DBEdit37Exit(QObject *Sender);
    /// The DIFAL base: always the rate difference and DIFAL again.
    void DBEditBASEDIFERENCIALExit(QObject *Sender);
    /// The base's release box: clearing it recomputes the base; the base edit follows the box.
    void CKLIBERABASEDIFClick(QObject *Sender);
    /// The rate difference: the average cost (unified also "DIF (+)" by it).
    void DBEdit45Exit(QObject *Sender);
    /// The page "DIFAL" shown: its first edit focused.
    void tbDifalShow(QObject *Sender);
    /// "Calcular": CalculaDifal, then the PIS/COFINS refresh of a supplier under the injunction.
    void btnCalculoDifalClick(QObject *Sender);
    /// The poverty fund's value: the PIS/COFINS refresh of a supplier under the injunction.
    void edtDifaValorCombatePobrezaExit(QObject *Sender);
    ui::SpeedButton *btnCalculoDifal = nullptr;

private:
    /// Attaches the DIFAL handlers (the constructor calls it).
    void wireDifal();
    /// The form of calculation of the row: the stored one while the category asks for an
    /// occurrence report, else BuscaFormaCalculoDifal with the row's and document's values.
    QString formaCalculoDifal();
    /// The two rate exits: the new value against the old, and on a change the recomputation.
    void saiAliquotaDifal(const char *coluna, double old, double &novo);
    /// The PIS/COFINS refresh of both DIFAL handlers, for a supplier under the injunction whose
    /// item has a stated ICMS.
    void atualizaPisCofinsDifal(ChamadorSituacao chamador);
    /// CalculaDifal's amounts by form of calculation forma (the routine writes the form).
    void calculaPaginaDifal(const QString &forma);

public:
    // ---- The asset page and the asset routines of the item save (itempatrimonio.cpp) ----
    /// `gravaItemSemEventos`: the item stored as the screen shows it, without the header's item
    /// checks and tax regeneration: a unit CIAP credit not below the unit value refuses it (its
    /// error box, then an abort, nothing stored); else the item dataset's BeforePost and
    /// AfterPost parked, the header's BeforePostItemEntrada, post and apply as one save unit,
    /// and the row back in edit however it ended. The argument is not read.
    void gravaItemSemEventos(bool naoLido = false);
    /// `BuscaIdBem`: the company's asset of that code, 0 when there is none.
    double BuscaIdBem(double codigoBem, double codigoEmpresa);
    /// The item row the header's asset routines work on: the editor's, else the header's item
    /// dataset (they run also while the editor is hidden).
    db::Query &linhaDoItem();
    /// Asset control in acquisition or transfer ("A" or "T").
    bool controleAquisicaoOuTransferencia() const;
    /// The next asset code of the register (1 when it is empty), as text.
    QString proximoCodigoBem();
    /// `DBEdit34Enter`: an empty first-asset code is proposed (the register's next) while the row
    /// is changed; `codBemNew` := the code shown.
    void DBEdit34Enter(QObject *Sender);
    /// `DBEdit34Exit`: a code another item's asset of the company has is refused (its box, the
    /// focus back, an abort); a changed code of a stored item is stored with the intermediate post.
    void DBEdit34Exit(QObject *Sender);
    /// Attaches the asset page's handlers (the constructor calls it).
    void wirePatrimonio();
    /// `TabSheet1Enter`: a new item with none of its asset data typed is saved (`Grava`) and
    /// goes back into edit, so that its later saves take the update path.
    void TabSheet1Enter(QObject *Sender);
    /// `DBEdit22Exit`: the asset category's description and depreciation flag; the flag shows or
    /// hides "Depreciação"; a category rate fixes rate and life (100 / rate) and locks both edits.
    void DBEdit22Exit(QObject *Sender);
    /// `DBEdit31Exit`: the useful life from the rate, 100 / rate (0 for a rate of 0).
    void DBEdit31Exit(QObject *Sender);
    /// `DBEdit25Exit`: the brand's id and description from its code; an emptied code clears them.
    void DBEdit25Exit(QObject *Sender);
    /// `DBEdit24Exit`: the model of the item's brand from its code; an emptied code clears it.
    void DBEdit24Exit(QObject *Sender);
    /// `DBEdit23Exit`: the description of an active cost object.
    void DBEdit23Exit(QObject *Sender);
    /// `DBEdit28Exit`: the place's description.
    void DBEdit28Exit(QObject *Sender);
    /// `DBEdit35Exit`: the aggregate asset's id and description; an emptied code clears them.
    void DBEdit35Exit(QObject *Sender);
    /// `DBEdit29Exit`: an existing asset's data copied into the item.
    void DBEdit29Exit(QObject *Sender);
    /// An edit enabled in white or disabled in grey.
    static void habilitaBranco(QWidget *w, bool habilita);
    /// The lookup of that button of the asset page, for its edit: the choice written into the
    /// item and the edit's exit run; the model's without a brand refused.
    void pesquisaPatrimonio(const char *botao, ui::DBEdit *edit);
    /// The description of a code column read by sql (:codigo); an empty code leaves it.
    void descricaoPeloCodigo(const char *coluna, const char *descricao, const char *sql);
    /// `Q_Bem` opened on that asset code; false when it is no number or no asset has it.
    bool abreBem(const QString &codigo);
    /// The asset page's lookup buttons (SpeedButton3 to SpeedButton9, B_Marca).
    ui::SpeedButton *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr,
                    *SpeedButton6 = nullptr, *SpeedButton7 = nullptr, *SpeedButton9 = nullptr,
                    *B_Marca = nullptr;
    /// The intermediate post's common part: the handlers named parked (kept in `eventoBefore`,
    /// `eventoAfter`), the header's BeforePostItemEntrada, then `grava`; the handlers back and the
    /// row in edit however it ended.
    void gravaItemIntermediario(db::ParkedPostEvents::Parks estacionados,
                                const std::function<void(db::Query &)> &grava);

public:
    // ---- The show's pages, panels and their datasets (itemshowpaginas.cpp) ----
    /// The asset series and plates, the import additions and the distribution lines with their
    /// total (re-read by the show).
    db::Query *Q_Adicao = nullptr;
    db::Query *Q_Total_Custo = nullptr;
    /// The distribution page's delete button and the trip-expense button "Despesa", not shown
    /// until that page has its grid.
    ui::SpeedButton *b_exc_obj_custo_empenho = nullptr;
    ui::SpeedButton *btnDespesa = nullptr;

private:
    /// The SQL of the show's datasets and what the form gives the batch grid (the constructor
    /// calls it).
    void wirePaginas();
    void exibicaoDadosDoItem();
    void exibicaoQuantidadeCaixa();
    void exibicaoOrigemRetorno();
    void exibicaoGrupoTributacao();
    void exibicaoPaginasPatrimonio();
    void exibicaoPaginasAtivas();
    void exibicaoPaginaImportacao();
    void exibicaoParcelasCiap();
    void exibicaoSeriePlaca();
    void exibicaoDespesaViagem();
    /// A category that moves no stock, without delivered orders or bulletins: quantities, unit
    /// value and discounts closed and 0.
    void exibicaoItensSoValor();
    /// The credit boxes, classic "Outras Despesas" with its note and the tax pages by the company
    /// country, then the stock group's layout.
    void exibicaoConfiguracaoPais();
    /// The layout of the stock group and of the stock quantity, by the country and by whether
    /// the quantity is computed (the show's country and stock-quantity steps).
    void dispoeEstoque();
    /// Each control shown or hidden with its captions.
    void mostraPaginas(std::initializer_list<const char *> nomes, bool visivel);
    /// A page's tab shown or hidden (a form without the page: nothing).
    void mostraPagina(const char *nome, bool visivel);
    /// The document category's page flags, read once per showing (empty: no category row).
    QVariantMap m_categoriaPaginas;
    /// The batch grid's columns as the form makes them (read-only or not).
    QHash<QString, bool> m_lotesSomenteLeitura;

    // ---- The form's controls by name and their captions, each searched once (itemshow.cpp) ----
    /// The form's object of that name and type (null: the form has none). The form's controls
    /// never change after creation, so each is searched once and kept.
    template <typename T> T *controle(const char *nome)
    {
        const auto it = m_controles.constFind(
            {&T::staticMetaObject, QByteArray::fromRawData(nome, qsizetype(qstrlen(nome)))});
        if (it != m_controles.cend() && *it)
            return static_cast<T *>(it->data());
        T *achado = findChild<T *>(QString::fromLatin1(nome));
        m_controles.insert({&T::staticMetaObject, QByteArray(nome)}, achado);
        return achado;
    }
    /// A control and the captions that name it (their buddy) shown or hidden together.
    void mostraComRotulo(QWidget *w, bool visivel);
    QHash<std::pair<const QMetaObject *, QByteArray>, QPointer<QObject>> m_controles;
    /// The form's captions by the control they name, listed at the first use.
    QHash<const QWidget *, QList<QPointer<QLabel>>> m_rotulos;
    bool m_rotulosListados = false;

    // ---- Routines of later screens the show runs ----
    /// The distribution page's show (itemdistribuicao.cpp): its call recorded in `chamadas`,
    /// then the fuel columns by the category's asset flag and a fuel material, the order columns
    /// by the document's EXIGE_OS_MNT_APLICACAO_DIRETA.
    void TabSheet2Show(QObject *Sender);

public:
    // ---- Series, plates and location history of the item's assets (itemlocalizacao.cpp) ----
    /// "Série e Placa (Registro)": the item's rows read again, an empty list of an item in edit
    /// or insert stored first (the intermediate post) and read once more; read-only for a closed
    /// document ("F").
    void pcPatrimonioChange(QObject *Sender);
    /// "Adiciona": the item stored first (the intermediate post), then a new location row.
    void b_AdicionaHistoricoClick(QObject *Sender);
    /// "Exclui": the item saved first (`Grava`, back into edit), then the focused row deleted
    /// after "Deseja excluir registro?".
    void b_ExcluiHistoricoClick(QObject *Sender);
    /// The cost-object lookup of the focused location row; a choice writes code and name.
    void cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick(QObject *Sender);
    /// A typed cost object: the code written, its name if it is registered and active (empty
    /// otherwise, without a message).
    void cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesValidate(const QVariant &codigo);
    /// The close's hand-out: each location row gives its cost object to the next assets of the
    /// item, in one statement written at once, outside any save.
    void entregaBensLocalizacoes();
    ui::DBGrid *dbgSeriePlaca = nullptr;
    ui::GridTableView *cxGrid1 = nullptr;
    ui::SpeedButton *b_AdicionaHistorico = nullptr;
    ui::SpeedButton *b_ExcluiHistorico = nullptr;
    /// The location grid's pop-up items "Adiciona" (Insert) and "Exclui" (Ctrl+Delete).
    ui::MenuItem *AdicionaHistorico1 = nullptr;
    ui::MenuItem *ExcluiHistorico1 = nullptr;

public:
    // ---- The CIAP instalments of the asset page (itemciap.cpp) ----
    /// `cbGerarCIAPClick`: checked on an item in edit, the credit's controls shown (in a transfer
    /// also the number and the instalment value, the number emptied; otherwise 48 instalments)
    /// and the instalments read; else the controls hidden and, with the box's tag 1 on an item
    /// in edit, the credit, original credit and number zeroed, the item stored and its
    /// instalments deleted, in one unit. Then the depreciation base while the item is in edit.
    void cbGerarCIAPClick(QObject *Sender);
    /// `DBValorCreditoEnter`: `valorBaseCiapOld` := the credit.
    void DBValorCreditoEnter(QObject *Sender);
    /// `DBValorCreditoExit`: a credit fills an empty number with 48, none empties it; 48
    /// instalments make the original credit the credit; a changed credit zeroes the instalment
    /// value, recomputes the depreciation base and, in a transfer, the instalment value.
    void DBValorCreditoExit(QObject *Sender);
    /// `cbNumeroParcelaChange`: the instalment value := the credit / the chosen number (0 for the
    /// empty entry).
    void cbNumeroParcelaChange(QObject *Sender);
    /// `cbNumeroParcelaExit`: fewer or more than 48 open the original credit (emptied when it
    /// equals the credit); 48 locks it at the credit.
    void cbNumeroParcelaExit(QObject *Sender);
    /// `bGerarParcelasClick`: the number and a credit above 0 required, the item stored, the
    /// database's generation with the instalment value (the credit / the number when none), the
    /// item stored again and the instalments read, the first in edit.
    void bGerarParcelasClick(QObject *Sender);
    /// The "Valor" column editable only in a transfer of a document not closed ("F").
    void edicaoValorCiap();
    ui::DBCheckBox *cbGerarCIAP = nullptr;      // "Gerar CIAP"
    ui::DBEdit *DBValorCredito = nullptr;       // "Valor ICMS Unitário"
    ui::DBComboBox *cbNumeroParcela = nullptr;  // "Número Parcela(s)": empty, "1" to "48"
    ui::CalcEdit *edtValorParcela = nullptr;    // "Valor Parcela", bound to no column
    ui::DBEdit *dbeValorOriginalCiap = nullptr; // "Valor Original CIAP"
    ui::SpeedButton *bGerarParcelas = nullptr;  // "Gerar Parcelas"
    ui::GridTableView *cxgCiap = nullptr;       // the instalments, with their sum
    /// The item's instalments by number, with ANO, MES and TOTAL_PARCELAS.
    db::Query *Q_CiapBem = nullptr;

private:
    /// The CIAP controls, the grid's columns and Q_CiapBem's statements and events (the
    /// constructor calls it).
    void wireCiap();
    /// The withholding page's handlers, F3 and the links' clicks (itemprevidencia.cpp).
    void wirePrevidencia();
    /// The release box's amount edit open to typing while it is ticked; whether it is.
    bool liberaRetencaoPrevidencia(const char *caixa, const char *edit);
    /// The four rate edits typed or computed, by `PERMITIR_ALIQUOTAS_DIVERSAS`.
    void aliquotasPrevidencia(const QVariant &permitir);
    /// The "Detalhes" links are closed with the document ("F"; unified also "O").
    bool processosPrevidenciaFechados() const;
    /// Q_CiapBem read again for the item and the document's entry date.
    void reabreCiap();

private:
    /// The grids, buttons, pop-up and dataset events of both sub-pages (the constructor calls
    /// it).
    void wireLocalizacao();
    /// `qtde_objeto` := the location grid's footer sum (null without rows); after the user's
    /// change, a sum above the purchase quantity is shown as an error and the grid focused.
    void somaLocalizacoes(bool confere);

public:
    // ---- The item's cost distribution page (itemdistribuicao.cpp) ----
    /// "Adiciona": a warehouse the header refuses clears "Aplicação Direta"; else the item
    /// stored (the intermediate post), the totals read again, nothing left with something
    /// distributed refused, the warehouse against the reception, then a new line in the line
    /// editor; the material's code free only while the item has no line.
    void b_add_obj_custo_empenhoClick(QObject *Sender);
    /// "Modifica": the item stored, then the current line in the line editor.
    void b_modify_obj_custo_empenhoClick(QObject *Sender);
    /// "Exclui   ": the current line deleted by the line editor (its question, one unit).
    void b_exc_obj_custo_empenhoClick(QObject *Sender);
    /// "Despesa" (and the pop-up's, whatever the button's state): the item stored, then the
    /// trip-expense dialog of the generation for the item; the lines and their trip expenses
    /// read again however it ends.
    void btnDespesaClick(QObject *Sender);
    /// The distribution tables' lookup into `Edit2`, then its exit.
    void SpeedButton1Click(QObject *Sender);
    /// `Label29`: the description of the table `Edit2` names (empty when none).
    void Edit2Exit(QObject *Sender);
    /// The item stored, then (a whole-number table id, confirmed) its lines from the table in a
    /// save unit of their own, and the list read again.
    void SpeedButton2Click(QObject *Sender);
    void Q_Objeto_Custo_EmpenhoBeforeOpen(db::Query &q);
    void Q_Objeto_Custo_EmpenhoAfterOpen(db::Query &q);
    /// A new line: its key, the balance as last read, the item's document, material and
    /// warehouse.
    void Q_Objeto_Custo_EmpenhoAfterInsert(db::Query &q);
    /// The line's save checks: the balance to the cent, then the asset, fuel and plant-order
    /// rules of what the line editor shows; a refusal aborts the post.
    void Q_Objeto_Custo_EmpenhoBeforePost(db::Query &q);
    /// The trip expense the line was made from is paid by no line again.
    void Q_Objeto_Custo_EmpenhoBeforeDelete(db::Query &q);
    void Q_Total_CustoBeforeOpen(db::Query &q);
    /// The intermediate post of the distribution page: the row in edit, its BeforePost parked,
    /// the header's BeforePostItemEntrada, then `Grava` (the header's AfterPost runs in it).
    void gravaItemDistribuicao();
    /// The lines and the totals read again.
    void abreDistribuicao();
    db::Query *Q_Viagem_Despesa = nullptr;
    db::Query *Q_VerificaOrdemServicoIndustrial = nullptr;
    ui::GridTableView *cxGridDistribuicao = nullptr;
    ui::SpeedButton *b_add_obj_custo_empenho = nullptr;
    ui::SpeedButton *b_modify_obj_custo_empenho = nullptr;
    ui::MenuItem *Despesa1 = nullptr;
    ui::Edit *Edit2 = nullptr;
    ui::SpeedButton *SpeedButton1 = nullptr;
    ui::SpeedButton *SpeedButton2 = nullptr;
    ui::Label *Label29 = nullptr;

private:
    /// The page's datasets, grid, buttons, menu and table bar (the constructor calls it).
    void wireDistribuicao();
    /// `Q_Viagem_Despesa` for the current line.
    void abreViagemDespesa();
    /// The material's code edit and its lookup enabled only while the item has no line.
    void liberaMaterialSemLinhas();

public:
    // ---- The item's remittance note (itemremessa.cpp) ----
    /// F3 or the button: the supplier's storage remittances of the item's material; a chosen
    /// number goes into the edit and its exit runs.
    void btnNotaRemessaClick(QObject *Sender);
    /// The key of the typed remittance (the first one of that number); empty clears it, none
    /// found is refused with the key cleared and the focus kept.
    void edtNotaRemessaExit(QObject *Sender);
    ui::SpeedButton *btnNotaRemessa = nullptr;

private:
    void wireRemessa();

public:
    // ---- The item's discount and direct application (itemdesconto.cpp) ----
    /// The discount percentage: on leaving it (enabled, writable, row changed) the values are
    /// computed again, a change withdraws the six release boxes, then the situations applied.
    /// The document's discount follows when the item is saved.
    void DBEdit12Enter(QObject *Sender);
    void DBEdit12Exit(QObject *Sender);
    /// The discount value: a change makes the document's discount the sum of the items' (the
    /// header's discount edit locked while it is not 0), the values computed again and the six
    /// release boxes withdrawn; then the situations applied.
    void DBEdit17Enter(QObject *Sender);
    void DBEdit17Exit(QObject *Sender);
    /// "Não Considerar Desconto nos Impostos": while the editor shows a changed row, the six
    /// release boxes withdrawn and every tax of the item computed again.
    void cbNaoConsideraDescontoClick(QObject *Sender);
    /// "Aplicação Direta" by the material's register: a product's box cleared with an error and
    /// an abort; a material not bought through an approved order on this document takes its
    /// register's mark (box locked) or leaves the box free.
    void VerificaAplicacaoDireta();
    /// "Aplicação Direta" clicked: refused (box checked) while the item has distribution lines;
    /// else the distribution page shown, or hidden with the item's distribution lines deleted in
    /// a block with its own commit (a category that distributes every item keeps the page).
    void cbTipoAplicacaoClick(QObject *Sender);

private:
    /// Attaches the discount edits' and the two boxes' handlers (the constructor calls it).
    void wireDesconto();
    /// "Aplicação Direta" set by the editor (the column too while the row is changed), without
    /// running the switch again.
    void marcaAplicacaoDireta(bool marcada);
    /// True while the switch or the editor sets the box.
    bool m_aplicacaoDiretaEmCurso = false;

protected:
    /// `WMMove`: the window stays on the screen while the user moves it.
    void moveEvent(QMoveEvent *event) override;

private:
    void exibicaoFechaFormatoICMSSTRetido();
    void exibicaoAbreFormatoICMSSTRetido();
    void exibicaoValoresIniciaisCfopBem();
    void exibicaoSuspendeVerificaSituacao();
    void exibicaoQuantidadeEstoqueDigitada();
    void exibicaoQuadroPelaSituacao();
    void exibicaoValoresIniciais();
    void exibicaoTipoTributacao();
    void exibicaoAbreCategoria();
    void exibicaoMaterialFoco();
    void exibicaoPrimeiroCampo();
    void exibicaoFimNovo();
    void exibicaoFimClickAdiciona();
    void exibicaoPaginaLoteValidade();
    void exibicaoDetalhes();
    void exibicaoPaineisSuperiores();
    void exibicaoSomenteLeitura();
    void exibicaoAjustaForm();
    void exibicaoAliquotaEstadoOrigem();
    void exibicaoAplicacaoDiretaMaterial();
    void exibicaoPlanoContasUnificado();
    void exibicaoObservacaoLivros();
    void exibicaoValorAdicionalRenovacao();
    void exibicaoPercentualDesconto();
    void exibicaoValorDesconto();
    void exibicaoIntermediador();
    void exibicaoQuantidadeEstoque();
    void exibicaoCaixasLiberacao();
    void exibicaoUtilizacao();
    void exibicaoDesoneracao();
    void exibicaoAlmoxarifado();
    void exibicaoPaginaDistribuicao();
    void exibicaoFocoMaterial();
    /// A stored item's situations applied without recomputing, then the books' box.
    void exibicaoSituacoesDoItem();
    /// The three situation exits, no sender, for their descriptions and dependent fields.
    void exibicaoSaidasSituacoes();
    /// The contribution box's click and the two release boxes it governs.
    void exibicaoContribuicao();
    /// The DIFAL page, then the withholdings and (unified) the entry-tax switch; classic also the
    /// rate difference.
    void exibicaoDifalRetencao();
    void exibicaoDiferencialAliquota();
    /// The withholding totals and "Retenção Principal".
    void exibicaoRetencao();
    /// "Valor Dif. Alíquota" closed, the rate difference and "DIF (+)" by it.
    void exibicaoDiferencialAliquotaFim();
    /// The item's discount edits are free: the note discount edit is closed, or the document
    /// has no discount.
    bool descontoDoItemLivre();
    /// The row is in edit or insert.
    bool itemAlterado() const;
    /// Moves and sizes the window to the fitted rectangle of its frame.
    void aplicaJanela(const QRect &janela);

    bool m_ajustandoJanela = false;

private:
    /// Records the call; false when the switch names the routine.
    bool responde(const QString &rotina, const QStringList &argumentos);

    /// Attaches the lifecycle handlers to the form, its buttons and page controls.
    void wireLifecycle();
    /// The batch page's texts, grid columns, pop-up and handlers (itemlote.cpp).
    void wireLote();
    /// The batch grid's column of the field selected, the focus given to the grid.
    void focaColunaLote(const char *campo);
    /// An F document's batches are only shown: the grid read-only, the buttons off.
    void lotesSomenteLeitura();
    /// The row and document let the item have batches (UTILIZA_LOTE_VALIDADE "S", no stock
    /// transfer, neither cancelled nor denied).
    bool usaLoteValidade();
    /// Re-opens a query of the item by its SEQUENCIAL_ITEM_ENTRADA parameter.
    void reabrePorItem(db::Query *q);
    /// Puts a row left in browse back into edit (a refusal keeps it editable).
    void voltaParaEdicao();
    /// The document row's field by name.
    db::Field &documento(const QString &name);
    /// The edited row's field by name.
    db::Field &item(const QString &name);
    /// The same by a name given as a string literal, looked up once (m_campos).
    db::Field &documento(const char *name);
    db::Field &item(const char *name);

public:
    // ---- The import page and its additions (itemimportacao.cpp) ----
    ui::SpeedButton *B_UF_Desembaracao = nullptr;
    ui::SpeedButton *B_exportador = nullptr;
    ui::DBRadioGroup *rgViaTransporteIntermediador = nullptr;
    /// The additions of the item, read-only, and their commands.
    ui::GridTableView *cxGrid2DBTableView1 = nullptr;
    ui::SpeedButton *SpeedButton12 = nullptr; // "Adiciona"
    ui::SpeedButton *SpeedButton13 = nullptr; // "Modifica"
    ui::SpeedButton *SpeedButton14 = nullptr; // "Exclui"
    ui::PopupMenu *PopupMenu4 = nullptr;
    ui::MenuItem *Adiciona4 = nullptr;
    ui::MenuItem *Modifica4 = nullptr;
    ui::MenuItem *Exclui4 = nullptr;
    void DBEdit66Exit();
    void DBEdtExportadorExit();
    void DBIntermediadorExit();
    /// The user's choice of the intermediary type: a type without intermediary clears it.
    void rgTipoIntermediadorClick();
    /// The user's choice of the route: a route other than "Marítima" zeroes the renewal value.
    void rgViaTransporteIntermediadorClick();
    /// The intermediary's caption, edit, button and name shown for the types 2 and 3.
    void mostraIntermediador(int tipo);
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    void Q_AdicaoAfterOpen(db::Query &q);
    void Q_AdicaoAfterInsert(db::Query &q);
    void Q_AdicaoBeforePost(db::Query &q);
    /// Name and entity (RAZAO_SOCIAL, ID_ENTIDADE) of the active supplier of that code; nothing
    /// for an empty code or one of no active supplier.
    std::optional<QVariantMap> fornecedorAtivo(const QVariant &codigo);
    /// The lookup of the active suppliers; the chosen code, Null when cancelled.
    QVariant pesquisaFornecedorAtivo();

private:
    /// The page's lookups, exits, radio groups, the additions grid and Q_Adicao's writes (the
    /// constructor calls it).
    void wireImportacao();
    struct PesquisaImportacao;
    /// The state's, the exporter's and the intermediary's lookups (button, edit, list, column).
    static const PesquisaImportacao pesquisasImportacao[3];
    /// The lookup of its button: the edit focused, a chosen row into the column, then its exit.
    void pesquisaImportacao(const PesquisaImportacao &p);

    void buildControls();
    void declareDataSets();

    header::HeaderContext &m_header;
    const ItemGeneration &m_generation;
    CamposPorNome m_campos;
};

} // namespace items
