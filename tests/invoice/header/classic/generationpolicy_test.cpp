// What each generation of the header runs of the rooms' routines: the policy's entries side by
// side, and the routines the classic header leaves neutral called on the real classic form, where
// a routine that forgot its check would reach a control the classic layout does not have.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/close/closeroom.h>
#include <invoice/header/context/generationpolicy.h>
#include <invoice/header/items/itemsroom.h>
#include <invoice/header/returns/returnreportsroom.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/uidata/dbedit.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using header::GenerationPolicy;
using header::Routine;

// Turns a flag into text so that boolean entries share the one QString column of the table below
// with names, messages and numbers. A mismatch then prints as "yes" against "no".
QString yesNo(bool b)
{
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

// Asks both policies the same question for each row and compares the answers as text. Only entries
// with a row here are covered, so an entry added to the policy needs its own row; nothing in the
// loop notices one that was left out.
TEST(GenerationPolicy, EntriesOfBothGenerations)
{
    // A row is a label, a question and the two expected answers, unified before classic. Both
    // answers have the same type, so swapping them still compiles and shows only as a failing row.
    const struct
    {
        // Used only to label a failure. The compiler does not tie it to the method the lambda
        // calls, so renaming an entry means changing both.
        const char *entry;
        // The lambdas take auto, but this signature hands them a const policy, so they can call
        // const members only. Whatever they return must convert to QString: numbers go through
        // QString::number and name lists are joined with spaces, which makes the order of the
        // names part of what is checked.
        std::function<QString(const GenerationPolicy &)> answer;
        // UTF-8 text compared character by character. The two linkedReturnRefusal messages differ
        // only in "\n" against "\r\n", and both destinedKeyCondition texts start with a space, so
        // tidying a literal changes the expectation. An empty string, as for modelRefusalTab,
        // expects an empty answer.
        const char *unified, *classic;
    } cases[] = {
        {"knowsAwaitingAnalysis", [](auto &p) { return yesNo(p.knowsAwaitingAnalysis()); }, "yes",
         "no"},
        {"isReadOnlySituation",
         [](auto &p) {
             // Collects the letters the policy accepts, so one string states the answer for the
             // whole set, refusals included.
             QString s;
             // The result follows the order of this list, not the alphabet. Unified refuses A, D
             // and V and accepts F, C, R and O, giving "FCRO"; classic also refuses O, giving
             // "FCR". Reordering the letters would change both expected strings.
             for (const char *situacao : {"A", "D", "V", "F", "C", "R", "O"})
                 if (p.isReadOnlySituation(QLatin1String(situacao)))
                     s += QLatin1String(situacao);
             return s;
         },
         "FCRO", "FCR"},
        {"locksForAnalysis",
         [](auto &p) {
             // Two answers run together, situation O first and F second. "yesno" therefore means
             // that unified locks for O but not for F, and "nono" that classic locks for neither.
             return yesNo(p.locksForAnalysis(QStringLiteral("O"))) +
                    yesNo(p.locksForAnalysis(QStringLiteral("F")));
         },
         "yesno", "nono"},
        {"partyCheckKnowsImport", [](auto &p) { return yesNo(p.partyCheckKnowsImport()); }, "yes",
         "no"},
        {"partyFromTypedText", [](auto &p) { return yesNo(p.partyFromTypedText()); }, "no", "yes"},
        {"missingNumberCountsAsZero", [](auto &p) { return yesNo(p.missingNumberCountsAsZero()); },
         "yes", "no"},
        {"failedDocumentFieldTab", [](auto &p) { return p.failedDocumentFieldTab(); },
         "TabSheetItens", "TabSheetDados"},
        {"focusTestsShowing", [](auto &p) { return yesNo(p.focusTestsShowing()); }, "yes", "no"},
        {"keyMismatchAlwaysStops", [](auto &p) { return yesNo(p.keyMismatchAlwaysStops()); }, "no",
         "yes"},
        // the item checks of a post
        {"itemChecksSkipTicksAndEmptyRows",
         [](auto &p) { return yesNo(p.itemChecksSkipTicksAndEmptyRows()); }, "yes", "no"},
        {"itemChecksRaiseForMultiCte",
         [](auto &p) { return yesNo(p.itemChecksRaiseForMultiCte()); }, "yes", "no"},
        {"warehouseOfTheRowsCompany", [](auto &p) { return yesNo(p.warehouseOfTheRowsCompany()); },
         "no", "yes"},
        // the item dataset's events
        {"newItemPisCofinsSituation", [](auto &p) { return p.newItemPisCofinsSituation(); }, "72",
         "70"},
        {"itemHasIcmsRelief", [](auto &p) { return yesNo(p.itemHasIcmsRelief()); }, "yes", "no"},
        {"itemPostSkipsTicksAndIncomplete",
         [](auto &p) { return yesNo(p.itemPostSkipsTicksAndIncomplete()); }, "yes", "no"},
        {"transportLocksEachDefault", [](auto &p) { return yesNo(p.transportLocksEachDefault()); },
         "no", "yes"},
        {"seriesRefusedBeforeTheServer",
         [](auto &p) { return yesNo(p.seriesRefusedBeforeTheServer()); }, "yes", "no"},
        {"modelHasLookup", [](auto &p) { return yesNo(p.modelHasLookup()); }, "no", "yes"},
        {"modelRefusalTab", [](auto &p) { return p.modelRefusalTab(); }, "", "TabSheetDados"},
        {"importLocksWhileInserting", [](auto &p) { return yesNo(p.importLocksWhileInserting()); },
         "no", "yes"},
        {"identificationLockOnDataTab",
         [](auto &p) { return yesNo(p.identificationLockOnDataTab()); }, "no", "yes"},
        {"taxLineButtonsByItemsTab", [](auto &p) { return yesNo(p.taxLineButtonsByItemsTab()); },
         "no", "yes"},
        {"entryDateLockNeedsDataTab", [](auto &p) { return yesNo(p.entryDateLockNeedsDataTab()); },
         "no", "yes"},
        {"tabAfterShowing", [](auto &p) { return p.tabAfterShowing(); }, "TabSheetItens",
         "TabSheetDados"},
        {"conferenceHasPages", [](auto &p) { return yesNo(p.conferenceHasPages()); }, "yes", "no"},
        {"newDocumentFocusChain", [](auto &p) { return yesNo(p.newDocumentFocusChain()); }, "yes",
         "no"},
        {"selectAllAndDataPanelByOrigin",
         [](auto &p) { return yesNo(p.selectAllAndDataPanelByOrigin()); }, "no", "yes"},
        {"costTablePanelFollowsItemsTab",
         [](auto &p) { return yesNo(p.costTablePanelFollowsItemsTab()); }, "no", "yes"},
        {"stampedPaperByCountry", [](auto &p) { return yesNo(p.stampedPaperByCountry()); }, "no",
         "yes"},
        {"showingEndsAtTaxAuthority", [](auto &p) { return yesNo(p.showingEndsAtTaxAuthority()); },
         "no", "yes"},
        // the party and category steps
        {"freightShowsPanel9", [](auto &p) { return yesNo(p.freightShowsPanel9()); }, "no", "yes"},
        {"panel1FollowsContractGroup",
         [](auto &p) { return yesNo(p.panel1FollowsContractGroup()); }, "yes", "no"},
        {"transportShowsVolumeSpecies",
         [](auto &p) { return yesNo(p.transportShowsVolumeSpecies()); }, "no", "yes"},
        // the freight notes and the import invoices
        {"freightQuestionNamesEntryDate",
         [](auto &p) { return yesNo(p.freightQuestionNamesEntryDate()); }, "no", "yes"},
        {"freightSeriesTitle", [](auto &p) { return p.freightSeriesTitle(); }, "Série", "Sér."},
        {"repeatedInvoiceMessage", [](auto &p) { return p.repeatedInvoiceMessage(); },
         "Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta "
         "Nota de Entrada !",
         "OPeração não permitida ! Selecione uma invoice que não esteja relacionada para esta "
         "Nota de Entrada !"},
        // the tax tab
        {"processarPostsTheDocument", [](auto &p) { return yesNo(p.processarPostsTheDocument()); },
         "no", "yes"},
        {"taxTabKnowsImport", [](auto &p) { return yesNo(p.taxTabKnowsImport()); }, "yes", "no"},
        {"natureRefusalMarksDivergence",
         [](auto &p) { return yesNo(p.natureRefusalMarksDivergence()); }, "yes", "no"},
        // the item list's actions and the items' recomputation
        {"itemListSelectsRows", [](auto &p) { return yesNo(p.itemListSelectsRows()); }, "no",
         "yes"},
        {"recomputationDefersTransfer",
         [](auto &p) { return yesNo(p.recomputationDefersTransfer()); }, "no", "yes"},
        {"remainderCostHasRetainedSt",
         [](auto &p) { return yesNo(p.remainderCostHasRetainedSt()); }, "yes", "no"},
        // the related documents
        {"relatedListSumsValues", [](auto &p) { return yesNo(p.relatedListSumsValues()); }, "yes",
         "no"},
        {"relatedPopupNames", [](auto &p) { return p.relatedPopupNames().join(QLatin1Char(' ')); },
         "PopupDocRelacionados AdicionaDocRelacionado ModificaDocRelacionado ExcluiDocRelacionado",
         "PopupMenu13 B_InsereDocRef B_ModificaDocRef B_ExcluiDocRef"},
        // the orders
        {"orderListNames", [](auto &p) { return p.orderListNames().join(QLatin1Char(' ')); },
         "view_OC view_OrdCompAnimais PopupMenu15 MenuItem16 MenuItem17 MenuItem18 "
         "view_OrdemAbastecimento PopupMenu12 MenuItem14 MenuItem15",
         "DBGrid1 grdOrdCompAnimais PopupMenu16 MenuItem21 MenuItem22 MenuItem23 "
         "gridOrdemAbastecimento PopupMenu12 MenuItem13 MenuItem15"},
        {"orderListsOfClassicLayout", [](auto &p) { return yesNo(p.orderListsOfClassicLayout()); },
         "no", "yes"},
        {"supplyLookupNeedsSupplier", [](auto &p) { return yesNo(p.supplyLookupNeedsSupplier()); },
         "yes", "no"},
        // the close and reopen
        {"closeAsksTaxAuthority", [](auto &p) { return yesNo(p.closeAsksTaxAuthority()); }, "yes",
         "no"},
        {"closeNeedsEmissionDate", [](auto &p) { return yesNo(p.closeNeedsEmissionDate()); }, "yes",
         "no"},
        {"closeKnowsImport", [](auto &p) { return yesNo(p.closeKnowsImport()); }, "yes", "no"},
        {"closeEndsWithPropertyAndTransport",
         [](auto &p) { return yesNo(p.closeEndsWithPropertyAndTransport()); }, "yes", "no"},
        {"linkedReturnRefusal", [](auto &p) { return p.linkedReturnRefusal(); },
         "Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de "
         "Devolução. \nPor favor, verifique!",
         "Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de "
         "Devolução. \r\nPor favor, verifique!"},
        {"workflowLocksSpeedButtonsOnly",
         [](auto &p) { return yesNo(p.workflowLocksSpeedButtonsOnly()); }, "no", "yes"},
        {"dischargeModeShowsPanels", [](auto &p) { return yesNo(p.dischargeModeShowsPanels()); },
         "no", "yes"},
        {"divergenceCountsSkipResolved",
         [](auto &p) { return yesNo(p.divergenceCountsSkipResolved()); }, "yes", "no"},
        {"evaluationUpdatesAverageCost",
         [](auto &p) { return yesNo(p.evaluationUpdatesAverageCost()); }, "yes", "no"},
        {"conferenceKnowsConsole", [](auto &p) { return yesNo(p.conferenceKnowsConsole()); }, "yes",
         "no"},
        // the tax lines
        {"taxLinePopupNames", [](auto &p) { return p.taxLinePopupNames().join(QLatin1Char(' ')); },
         "PopupMenu10 MenuItem1 MenuItem11", "PopupMenu5 MenuItem1 MenuItem3"},
        // the tax-authority check of the typed key
        {"keyCheckSkipsImported", [](auto &p) { return yesNo(p.keyCheckSkipsImported()); }, "yes",
         "no"},
        {"keyCheckHasPanel", [](auto &p) { return yesNo(p.keyCheckHasPanel()); }, "no", "yes"},
        {"destinedKeyCondition",
         [](auto &p) { return QString::fromUtf8(p.destinedKeyCondition()); }, " chave LIKE %1",
         " chave = %1"},
        // the save buttons and the payables
        {"saveEvaluatesWithoutClose", [](auto &p) { return yesNo(p.saveEvaluatesWithoutClose()); },
         "yes", "no"},
        {"newFocusesPartyCode", [](auto &p) { return yesNo(p.newFocusesPartyCode()); }, "no",
         "yes"},
        {"advancePickerFallsBackToCustomer",
         [](auto &p) { return yesNo(p.advancePickerFallsBackToCustomer()); }, "no", "yes"},
        {"unlinkAsksForAdvance", [](auto &p) { return yesNo(p.unlinkAsksForAdvance()); }, "yes",
         "no"},
        {"approvalBrowseLocksTitles", [](auto &p) { return yesNo(p.approvalBrowseLocksTitles()); },
         "no", "yes"},
        {"taxUpdateAfterEveryRemoval",
         [](auto &p) { return yesNo(p.taxUpdateAfterEveryRemoval()); }, "no", "yes"},
        {"retainedTaxLineBreak", [](auto &p) { return p.retainedTaxLineBreak(); }, "\n", "\r"},
        // the reception link and the payment protocol
        {"receptionFallsBackToCustomer",
         [](auto &p) { return yesNo(p.receptionFallsBackToCustomer()); }, "no", "yes"},
        {"protocolBlocksPerPage",
         [](auto &p) { return QString::number(p.protocolBlocksPerPage()); }, "2", "3"},
        {"protocolPartyAsText", [](auto &p) { return yesNo(p.protocolPartyAsText()); }, "no",
         "yes"},
        // the cost distribution
        {"costGroupSizedByLines", [](auto &p) { return yesNo(p.costGroupSizedByLines()); }, "yes",
         "no"},
        {"costGridSortsByTitle", [](auto &p) { return yesNo(p.costGridSortsByTitle()); }, "no",
         "yes"},
    };
    // The checks inside are EXPECT, not ASSERT, so a wrong row does not hide the rows after it and
    // one run reports each mismatch in the table.
    for (const auto &c : cases) {
        // All rows fail on the same two source lines; without this trace the report would not tell
        // which entry was wrong.
        SCOPED_TRACE(c.entry);
        // The expected text is decoded as UTF-8 because several rows hold accented letters. Read
        // as Latin-1, the "é" of "Série" would become two characters and the comparison would
        // fail.
        EXPECT_EQ(c.answer(GenerationPolicy::unified()), QString::fromUtf8(c.unified));
        EXPECT_EQ(c.answer(GenerationPolicy::classic()), QString::fromUtf8(c.classic));
    }
}

/// Every routine the classic policy leaves neutral, with a call of it.
const struct NeutralRoutine
{
    // The key passed to the policy's neutral(). It must name the same routine that the call below
    // runs: the policy test uses only this key and the form test only the call, so a mismatched
    // pair would go unnoticed by both.
    Routine routine;
    const char *name;
    // Takes the common base, so routines that belong to a single room are reached through a
    // dynamic_cast to that room. On a reference a failed cast throws std::bad_cast instead of
    // giving null, so the header passed in must also be a ReturnReportsRoom and an ItemsRoom. A
    // call may check its own result too, as boletimPedidoCartao does by expecting false.
    std::function<void(header::HeaderBase &)> call;
} neutralRoutines[] = {
    {Routine::refazNotaDosItens, "refazNotaDosItens", [](auto &h) { h.refazNotaDosItens(); }},
    {Routine::atualizaDadosCustoMedioUnitario, "atualizaDadosCustoMedioUnitario",
     [](auto &h) { h.atualizaDadosCustoMedioUnitario(); }},
    {Routine::colunasRecepcaoMaterial, "colunasRecepcaoMaterial",
     [](auto &h) { h.colunasRecepcaoMaterial(); }},
    {Routine::applyCommissionPanels, "applyCommissionPanels",
     [](auto &h) { h.applyCommissionPanels(); }},
    {Routine::habilitaTelaAnalise, "habilitaTelaAnalise",
     [](auto &h) { h.habilitaTelaAnalise(false); }},
    {Routine::exibeHistoricoOrdemCompra, "exibeHistoricoOrdemCompra",
     [](auto &h) { h.exibeHistoricoOrdemCompra(); }},
    {Routine::verificaRegraFinanceira, "verificaRegraFinanceira",
     [](auto &h) { h.verificaRegraFinanceira(); }},
    {Routine::edtParcelaExit, "edtParcelaExit", [](auto &h) { h.edtParcelaExit(); }},
    {Routine::TabSheetConferenciaShow, "TabSheetConferenciaShow",
     [](auto &h) { h.TabSheetConferenciaShow(); }},
    {Routine::aplicaRegrasTitulosPagar, "aplicaRegrasTitulosPagar",
     [](auto &h) { h.aplicaRegrasTitulosPagar(); }},
    {Routine::SpeedButton8Click, "SpeedButton8Click",
     [](auto &h) { dynamic_cast<header::ReturnReportsRoom &>(h).SpeedButton8Click(); }},
    {Routine::SpeedButton9Click, "SpeedButton9Click",
     [](auto &h) { dynamic_cast<header::ReturnReportsRoom &>(h).SpeedButton9Click(); }},
    {Routine::PreencherDados, "PreencherDados",
     [](auto &h) { dynamic_cast<header::ReturnReportsRoom &>(h).PreencherDados(true, 1); }},
    {Routine::boletimPedidoCartao, "boletimPedidoCartao",
     [](auto &h) { EXPECT_FALSE(h.boletimPedidoCartao(1)); }},
    {Routine::marcaItens, "marcaItens",
     [](auto &h) { dynamic_cast<header::ItemsRoom &>(h).marcaItens(1); }},
};

// Checks only the policy's answers, without opening a form. The list holds differences between the
// generations, so a routine that is neutral in both, or in neither, does not belong in it and
// fails here.
TEST(GenerationPolicy, RoutinesTheClassicHeaderLeavesNeutral)
{
    for (const NeutralRoutine &r : neutralRoutines) {
        SCOPED_TRACE(r.name);
        // The unified half keeps the table honest: a policy that called everything neutral would
        // pass the classic check alone.
        EXPECT_FALSE(GenerationPolicy::unified().neutral(r.routine));
        EXPECT_TRUE(GenerationPolicy::classic().neutral(r.routine));
    }
}

class ClassicNeutral : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the listing below works on what it sets up.
        HeaderScreen::SetUp();
        // Lists company 1 under the classic generation, so that the test can locate document 1 in
        // the listed rows.
        listCompany(1, browse::Generation::Classic);
    }

    /// The document row's columns as text, in order.
    QStringList row() const
    {
        QStringList values;
        // Walks the dataset's own fields instead of a fixed list, so a column added later is
        // compared too. The name in front of each value lets a failed comparison show which column
        // moved.
        for (const db::Field *f : m_data->notaEntrada().fields())
            values << f->fieldName() + QLatin1Char('=') + f->asString();
        return values;
    }
};

TEST_F(ClassicNeutral, ANeutralRoutineLeavesTheDocumentAndTheFormAsTheyAre)
{
    // An ASSERT, since the form is opened on the current row: without document 1 there the rest
    // would test nothing useful, and the test ends before any modal form is shown.
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    // Taken before the form opens, so the last check covers the whole visit, including opening and
    // leaving.
    const QString gravado = stored();
    // AlteraRegistro does not return while its form is showing, so the checks run as a step inside
    // the modal loop. This single step must also close the form, or the call would never come
    // back.
    ui::test::duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[this] {
                              // Read with the form already open, so values set by the opening
                              // itself belong to the baseline and only changes made by the
                              // routines count. The active page below is read here for the same
                              // reason.
                              const QStringList antes = row();
                              const int aba = classic->PageControl1->activePageIndex();
                              header::HeaderBase &h = *classic;
                              // The routines run one after another on the same open form, with no
                              // reset between them. If one changes the row, those after it fail as
                              // well, so the first trace reported names the culprit.
                              for (const NeutralRoutine &r : neutralRoutines) {
                                  SCOPED_TRACE(r.name);
                                  r.call(h);
                                  EXPECT_EQ(row(), antes);
                                  EXPECT_EQ(classic->PageControl1->activePageIndex(), aba);
                                  // Catches a routine that closes the form, which the comparisons
                                  // of row and page could miss.
                                  EXPECT_TRUE(classic->isShowingModal());
                              }
                              // The edit is dropped before leaving, so the exit button finds no
                              // pending change to deal with and the click can end the modal loop.
                              classic->MainTable->cancel();
                              ui::test::click(classic->B_Sair);
                          }});
    // Compares the stored document, not the row in memory: a routine that wrote straight to the
    // database could leave row() unchanged and would be noticed only here.
    EXPECT_EQ(stored(), gravado);
}

} // namespace
