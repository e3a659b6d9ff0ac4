#pragma once

// What differs between the two generations of the header editor, in one object the core asks
// instead of branching on the generation.

#include <invoice/browse/notaentradasql.h>

#include <QString>
#include <QStringList>

#include <unordered_set>
#include <utility>
#include <vector>

class QWidget;
namespace ui {
class GridColumn;
}

namespace header {

struct HeaderControls;

/// A routine of the rooms that a generation may leave neutral: the routine asks
/// `policy().neutral(Routine::X)` first and, where it is, returns at once (with the answer its
/// line in docs/header.md gives).
enum class Routine {
    // Totals.
    AtualizaValorNota,
    PesoNota,
    // Taxation.
    atualizaGridTributacao,
    Valida_GeracaoTitPagar_ImpostosRetidos,
    // Items and distribution.
    refazNotaDosItens,
    atualizaDadosCustoMedioUnitario,
    // The showing, the states by situation and the tab change.
    exibePageControlInferior,
    colunasRecepcaoMaterial,
    applyCommissionPanels,
    applyRequesterPanel,
    PageControl1Change,
    ativaDesativaTela,
    habilitaDesabilitaCampos,
    habilitaTelaAnalise,
    exibeHistoricoOrdemCompra,
    verificaRegraFinanceira,
    // Contract and commission links.
    edtParcelaExit,
    // Close, divergences and payables.
    TabSheetConferenciaShow,
    aplicaRegrasTitulosPagar,
    controlaBotoesTitulosPagar,
    // Return occurrence reports and the items' selection.
    SpeedButton8Click,
    SpeedButton9Click,
    PreencherDados,
    boletimPedidoCartao,
    marcaItens,
};

class GenerationPolicy
{
public:
    static const GenerationPolicy &unified();
    static const GenerationPolicy &classic();

    browse::Generation generation() const { return m_generation; }
    /// The situation "O" (awaiting analysis) exists in this generation.
    bool knowsAwaitingAnalysis() const { return m_awaitingAnalysis; }
    /// The document is shown read-only in this situation ("F", "C", "R" and, where it exists,
    /// "O").
    bool isReadOnlySituation(const QString &situacao) const;
    /// The awaiting-analysis lock applies to this situation.
    bool locksForAnalysis(const QString &situacao) const;

    // The master save's differences.
    /// The party check stands aside while an import closes the document (only where the import
    /// flag exists).
    bool partyCheckKnowsImport() const { return !m_classic; }
    /// The party check reads the trimmed text of the party edit instead of the row's column.
    bool partyFromTypedText() const { return m_classic; }
    /// The same-document count takes a missing number as 0 (otherwise it matches no stored row).
    bool missingNumberCountsAsZero() const { return !m_classic; }
    /// The tab a missing model turns the header to (`TabSheetItens` or `TabSheetDados`); the
    /// classic header also turns to it for a failing key edit.
    QString failedDocumentFieldTab() const;
    /// A failing edit takes the focus only when the header is showing and the edit can take it.
    bool focusTestsShowing() const { return !m_classic; }
    /// A key that does not match the document stops the save even when no header is showing.
    bool keyMismatchAlwaysStops() const { return m_classic; }

    // The rooms' routines: what this generation does not run yet, and where a routine it runs
    // does less or more.
    /// The routine returns at once in this generation.
    bool neutral(Routine routine) const { return m_neutral.count(routine) != 0; }
    // The item checks of a post.
    /// A tick of the selection column, a bulk refresh and a row without material post without
    /// the checks.
    bool itemChecksSkipTicksAndEmptyRows() const { return !m_classic; }
    /// During a Multi-CTe import a refusal raises for the import's log (or is logged) instead of
    /// being shown.
    bool itemChecksRaiseForMultiCte() const { return !m_classic; }
    /// The warehouse is checked against the item row's company; otherwise the browse's company.
    bool warehouseOfTheRowsCompany() const { return m_classic; }
    // The item dataset's events.
    /// The PIS and COFINS situation a new item starts with.
    QString newItemPisCofinsSituation() const;
    /// The item row has the ICMS relief (its rate, value and release box start at 0 in a new
    /// item and are written by the item's insert and modify).
    bool itemHasIcmsRelief() const { return !m_classic; }
    /// An item's post stops at a tick in the grid and at an item without material, unit value or
    /// merchandise value (left in the cache for the editor's apply); otherwise every post applies
    /// the row and regenerates the automatic tax lines.
    bool itemPostSkipsTicksAndIncomplete() const { return !m_classic; }
    /// The transport tab's set-up locks only the modality panel of each default the category
    /// fills (menu colour) and frees both panels otherwise (window colour); otherwise it locks
    /// the whole tab first and frees it again by the situation.
    bool transportLocksEachDefault() const { return m_classic; }
    /// A series that is no number is refused ("Série inválida!") before the model's format is
    /// applied; otherwise the server's conversion error reaches the error dialog.
    bool seriesRefusedBeforeTheServer() const { return !m_classic; }
    /// The model edit has a lookup button (`B_ModeloDocumento`), which its F3 clicks.
    bool modelHasLookup() const { return m_classic; }
    /// The tab a refused model turns the header to before its edit takes the focus (empty: the
    /// edit is outside the tabs).
    QString modelRefusalTab() const;
    /// The commitment's account gives the document its cost object (or none) and decides
    /// whether `DBEdit24` can be typed in.

    // The item list's actions and the items' recomputation.
    /// The item list selects rows with Ctrl and Shift: "Modifica" opens the last selected row,
    /// "Exclui" removes the current row, or every selected row after a question, and then makes
    /// the automatic tax lines again; otherwise the rows ticked in the check column are removed.
    bool itemListSelectsRows() const { return m_classic; }
    /// The recomputation defers the ICMS of an item of situation "090" on an ICMS transfer.
    bool recomputationDefersTransfer() const { return m_classic; }
    /// The remainder item's cost objects take its retained ICMS ST too.
    bool remainderCostHasRetainedSt() const { return !m_classic; }

    // The states by situation and the tab change.
    /// The containers the editable or read-only state applies `HabilitaControles` to, in order.
    std::vector<QWidget *> screenStateContainers(const HeaderControls &c) const;
    /// The header panel whose own enabled state follows the editable or read-only state.
    QWidget *stateHeaderPanel(const HeaderControls &c) const;
    /// The panels a document imported from a file keeps read-only.
    std::vector<QWidget *> importedDocumentPanels(const HeaderControls &c) const;
    /// An imported document is locked also while it is being inserted.
    bool importLocksWhileInserting() const { return m_classic; }
    /// The tab change locks or unlocks the identification fields only when "&Dados" becomes
    /// active (otherwise at every tab change).
    bool identificationLockOnDataTab() const { return m_classic; }
    /// The tab change sets the tax-line buttons by whether the items tab is shown, and generates
    /// the items while it is hidden; otherwise only the delete button and its pop-up item follow
    /// the current line's origin.
    bool taxLineButtonsByItemsTab() const { return m_classic; }
    /// The tab change sets the entry date by the payables only while "&Dados" is shown.
    bool entryDateLockNeedsDataTab() const { return m_classic; }
    /// The item list's column of the remittance note the tab change shows only when returns of
    /// remittance notes are recorded (the classic list's fourth column).
    ui::GridColumn *itemRemittanceColumn(const HeaderControls &c) const;

    // The showing's differences (the classic header's form, show and close).
    /// The tab the showing leaves active, and the one a stored document's showing turns to when
    /// its number cannot take the focus (`TabSheetDados` or `TabSheetItens`).
    QString tabAfterShowing() const;
    /// The conference tab has its own pages, the first one active after the showing.
    bool conferenceHasPages() const { return !m_classic; }
    /// A new document's focus goes to the first of its first fields that can take it; otherwise
    /// the showing gives the category field the focus after the orders are open.
    bool newDocumentFocusChain() const { return !m_classic; }
    /// The items' select-all button (captioned by the showing) and the data panel `Panel24` are
    /// locked with the items' add for a document of origin "R".
    bool selectAllAndDataPanelByOrigin() const { return m_classic; }
    /// Under the unified chart the cost table panel `Panel9` shows only while the items tab is
    /// hidden; otherwise the distribution's top panel is always hidden.
    bool costTablePanelFollowsItemsTab() const { return m_classic; }
    /// A company of country 5860 shows the stamped-paper panel and captions the item list's
    /// ninth column "IVA" (otherwise the item grid's value column).
    bool stampedPaperByCountry() const { return m_classic; }
    /// The showing ends with the tax-authority reset: no purchase-order history button, rural
    /// property check, conference tab on a divergence found, analysis lock or imported
    /// instalment.
    bool showingEndsAtTaxAuthority() const { return m_classic; }

    // The party and category steps' differences.
    /// A freight category shows the cost table panel `Panel9`; otherwise the distribution's top
    /// panel `pnDistribuicaoFinanceiraTopo`.
    bool freightShowsPanel9() const { return m_classic; }
    /// The party lookup and the category step size `Panel1` by the expense-contract group (320
    /// or 220 pixels); otherwise it keeps its designed height.
    bool panel1FollowsContractGroup() const { return !m_classic; }
    /// The category step shows and hides the volume species with the transport tab's fields.
    bool transportShowsVolumeSpecies() const { return m_classic; }

    // The freight notes and the import invoices.
    /// The carried document's question names this document's entry date (otherwise its emission
    /// date; the comparison is of entry dates in both).
    bool freightQuestionNamesEntryDate() const { return m_classic; }
    /// The title of the freight grid's series column.
    QString freightSeriesTitle() const;
    /// The warning of an invoice the document already holds.
    QString repeatedInvoiceMessage() const;
    // The tax tab's differences.
    /// "Processar" first posts and applies the document's row, in the regeneration's unit.
    bool processarPostsTheDocument() const { return m_classic; }
    /// The tax tab knows the import's close: "Processar" takes the import's document while it
    /// closes, and "Modifica" of an other tax ends it.
    bool taxTabKnowsImport() const { return !m_classic; }
    /// A refused nature marks the divergence, stops only where its box can take the focus and
    /// turns to the tax tab for a nature not of another state; otherwise it always focuses the
    /// box and stops, on whatever tab.
    bool natureRefusalMarksDivergence() const { return !m_classic; }
    // The related documents.
    /// The list of related documents sums the documents' values and freights in its footer too
    /// (otherwise only the apportioned values).
    bool relatedListSumsValues() const { return !m_classic; }
    /// The object names of the list's pop-up and of its "Adiciona", "Modifica" and "Exclui".
    QStringList relatedPopupNames() const;
    // The orders of a document.
    /// The object names of the purchase-order grid, the cattle-order grid with its pop-up and
    /// that pop-up's "Adiciona", "Modifica" and "Exclui", and the fuel-order grid with its pop-up
    /// and that pop-up's "Adiciona" and "Exclui".
    QStringList orderListNames() const;
    /// The order groups as the classic layout has them: the cattle grid's first title "Número",
    /// the pop-ups' "Modifica" hidden and disabled, the fuel pop-up's Insert and Ctrl+Del, no
    /// order-item history button; the grids below their buttons.
    bool orderListsOfClassicLayout() const { return m_classic; }
    /// The fuel-order lookup is refused ("Informe o Fornecedor!") on a document without supplier
    /// (otherwise it lists the orders of no supplier: none).
    bool supplyLookupNeedsSupplier() const { return !m_classic; }
    // The close and reopen.
    /// A close first asks the tax authority for the key's situation and sends the confirmation
    /// manifest of an authorised NF-e.
    bool closeAsksTaxAuthority() const { return !m_classic; }
    /// A close or reopen refuses a document without its emission date.
    bool closeNeedsEmissionDate() const { return !m_classic; }
    /// The close knows the import's run: its key, its refusals raised, its divergences marked.
    bool closeKnowsImport() const { return !m_classic; }
    /// After its save the close checks the rural property of an open document and sets the
    /// transport tab.
    bool closeEndsWithPropertyAndTransport() const { return !m_classic; }
    /// The refusal to reopen a document linked to a return whose NF-e is not cancelled.
    QString linkedReturnRefusal() const;
    // The divergences' discharge and the workflow's lock.
    /// The workflow's lock and release act on the speed buttons only: the lock leaves "&Novo",
    /// "&Grava", "&Sair" and `b_reabrir`, the release frees every one but `b_reabrir`, and
    /// `b_baixar` is freed for "D" and "V" alike; otherwise the command buttons are locked and
    /// freed too (the release leaves the speed buttons) and a "V" document being inserted keeps
    /// `b_baixar` off.
    bool workflowLocksSpeedButtonsOnly() const { return m_classic; }
    /// The discharge mode shows its panel on the conference tab: `Panel14` (the discharge's
    /// date, user and justification) by justification, `pnlWorkflow` (the request) by workflow.
    bool dischargeModeShowsPanels() const { return m_classic; }
    /// The close's evaluation counts only the rows not resolved ("R") in the console;
    /// otherwise every row of a type (a document resolved in the console stays "D").
    bool divergenceCountsSkipResolved() const { return !m_classic; }
    /// The close's evaluation of an imported document re-posts the items' average unit cost (a
    /// refused item turns it into "V").
    bool evaluationUpdatesAverageCost() const { return !m_classic; }
    /// The conference's list of divergences knows the purchasing console: a row the console
    /// approved reads resolved (otherwise only the document's situation decides).
    bool conferenceKnowsConsole() const { return !m_classic; }
    // The tax lines.
    /// The object names of the tax grid's pop-up and of its "Adiciona" and "Exclui".
    QStringList taxLinePopupNames() const;
    // The tax-authority check of the typed key.
    /// An imported document offers no check: its key exit only clears the result.
    bool keyCheckSkipsImported() const { return !m_classic; }
    /// The check panel `PnConsultaChaveAcesso` shows while the check is offered and hides
    /// otherwise (the unified buttons stay where they are).
    bool keyCheckHasPanel() const { return m_classic; }
    /// The condition on the service's `chave` column for a key of 44 digits (a named text of
    /// `header::sefazsql`, "%1" the quoted key).
    const char *destinedKeyCondition() const;

    // The save buttons and the payables.
    /// "&Grava" without the close routine evaluates the divergences first (never closing);
    /// otherwise it only saves.
    bool saveEvaluatesWithoutClose() const { return !m_classic; }
    /// "&Novo" focuses the party code (otherwise the party's CPF/CNPJ).
    bool newFocusesPartyCode() const { return m_classic; }
    /// The advance picker looks for the customer's CNPJ when the document has no supplier's.
    bool advancePickerFallsBackToCustomer() const { return m_classic; }
    /// An advance title is unlinked only after its question (otherwise advance and contract
    /// titles are unlinked at once).
    bool unlinkAsksForAdvance() const { return !m_classic; }
    /// While the browse approves payables, moving through the titles leaves "Modifica" and
    /// "Exclui" disabled.
    bool approvalBrowseLocksTitles() const { return m_classic; }
    /// The withheld-tax update after "Exclui" runs also for a title the user may not see.
    bool taxUpdateAfterEveryRemoval() const { return m_classic; }
    /// The line break of the withheld taxes' parameter warning.
    QString retainedTaxLineBreak() const;

    // The reception link and the payment protocol.
    /// The reception's lookup and exit match the customer's entity when the supplier code is 0
    /// or less (otherwise always the supplier's).
    bool receptionFallsBackToCustomer() const { return m_classic; }
    /// The protocol's blocks to an A4 page (the separating line hidden on the last).
    int protocolBlocksPerPage() const { return m_classic ? 3 : 2; }
    /// The protocol names supplier and category as code " - " name and its second address line
    /// "CEP " postcode " - " district " - " city " - " state; otherwise code and name apart, the
    /// district on the first line and "postcode - city/state".
    bool protocolPartyAsText() const { return m_classic; }
    // The cost distribution.
    /// The distribution group is sized by its lines when they are read (otherwise it keeps its
    /// designed height).
    bool costGroupSizedByLines() const { return !m_classic; }
    /// A title click on the distribution grid orders its lines by that column, a second click
    /// the other way (otherwise the grid's titles sort nothing).
    bool costGridSortsByTitle() const { return m_classic; }

private:
    GenerationPolicy(browse::Generation generation, bool awaitingAnalysis,
                     std::unordered_set<Routine> neutral)
        : m_generation(generation), m_awaitingAnalysis(awaitingAnalysis),
          m_classic(generation == browse::Generation::Classic), m_neutral(std::move(neutral))
    {}

    browse::Generation m_generation;
    bool m_awaitingAnalysis;
    bool m_classic;
    std::unordered_set<Routine> m_neutral;
};

} // namespace header
