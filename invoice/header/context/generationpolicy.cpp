/*
 * Answers, for each of two header generations, the questions on which they differ: which controls,
 * tab, component names, message text or SQL condition to use. Two shared constant objects hold the
 * choice, and most answers simply branch on m_classic. Methods that return widgets read them from
 * the HeaderControls passed in, so those controls must have been built before the call. Name lists
 * are read by position, which means both branches must keep the same order and length.
 */
#include "generationpolicy.h"
#include "headercontrols.h"

#include <invoice/header/taxauthority/sefazsql.h>

#include <platform/ui/groupbox.h>
#include <platform/ui/panel.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

namespace header {

const GenerationPolicy &GenerationPolicy::unified()
{
    // A local static is built on the first call and lives until the program ends, so callers may
    // keep the reference.
    static const GenerationPolicy policy(browse::Generation::Unified, true, {});
    return policy;
}

const GenerationPolicy &GenerationPolicy::classic()
{
    // Every routine of the rooms the classic header has no layout or rule for yet.
    static const GenerationPolicy policy(
        browse::Generation::Classic, false,
        {Routine::refazNotaDosItens, Routine::atualizaDadosCustoMedioUnitario,
         Routine::colunasRecepcaoMaterial, Routine::habilitaTelaAnalise,
         Routine::exibeHistoricoOrdemCompra, Routine::TabSheetConferenciaShow,
         Routine::aplicaRegrasTitulosPagar, Routine::marcaItens});
    return policy;
}

// F, C and R are read-only in both generations, while O is so only under a policy that awaits
// analysis. The match is exact: an empty or lower-case situation is not read-only.
bool GenerationPolicy::isReadOnlySituation(const QString &situacao) const
{
    return situacao == QLatin1String("F") || situacao == QLatin1String("C") ||
           situacao == QLatin1String("R") || locksForAnalysis(situacao);
}

bool GenerationPolicy::locksForAnalysis(const QString &situacao) const
{
    return m_awaitingAnalysis && situacao == QLatin1String("O");
}

QString GenerationPolicy::newItemPisCofinsSituation() const
{
    return m_classic ? QStringLiteral("70") : QStringLiteral("72");
}

// The empty name stands for no tab at all, so a caller must test for it before looking a tab up.
QString GenerationPolicy::modelRefusalTab() const
{
    return m_classic ? QStringLiteral("TabSheetDados") : QString();
}

QString GenerationPolicy::failedDocumentFieldTab() const
{
    return m_classic ? QStringLiteral("TabSheetDados") : QStringLiteral("TabSheetItens");
}

// The pointers are copied as they stand at the call; a control created or replaced later is not in
// a list taken earlier. The item list is DBGrid3 in the classic set and grd_ItensEntrada in the
// unified one, so a container added to one branch may need its counterpart in the other.
std::vector<QWidget *> GenerationPolicy::screenStateContainers(const HeaderControls &c) const
{
    if (m_classic)
        return {c.Panel1,
                c.TabSheetDados,
                c.Panel7,
                c.GroupBox2,
                c.DBGrid3,
                c.Panel8,
                c.grd_Tributacao,
                c.Panel13,
                c.grd_OutrosImpostos,
                c.Panel12,
                c.grd_FreteNota,
                c.panelFrete,
                c.Panel9,
                c.Panel16,
                c.Panel6,
                c.grd_DistribuicaoCusto,
                c.grd_Titulo_Pagar};
    // The totals, weights and observations at the bottom are the header's too.
    return {c.Panel1,           c.Panel7,
            c.GroupBox2,        c.grd_ItensEntrada,
            c.Panel8,           c.grd_Tributacao,
            c.Panel13,          c.grd_OutrosImpostos,
            c.Panel12,          c.grd_FreteNota,
            c.panelFrete,       c.pnDistribuicaoFinanceiraTopo,
            c.Panel16,          c.grd_DistribuicaoCusto,
            c.grd_Titulo_Pagar, c.pnBottom};
}

QWidget *GenerationPolicy::stateHeaderPanel(const HeaderControls &c) const
{
    // The cast gives both branches the common type QWidget pointer, whichever control classes the
    // two members are declared with.
    return m_classic ? static_cast<QWidget *>(c.Panel1) : c.pnTopoEsquerdo;
}

// Nine panels are common to both generations; the classic header adds three, making twelve.
std::vector<QWidget *> GenerationPolicy::importedDocumentPanels(const HeaderControls &c) const
{
    std::vector<QWidget *> paineis = {
        c.panel_propriedade,      c.Panel25,    c.PnlTransporte,    c.PnlOBjCustoEmpenho, c.PnlPeso,
        c.pnlNotaEnergiaEletrica, c.PnRecepcao, c.PnlContaCorrente, c.PnlQuantVol};
    // The classic key panel, the stamped paper and the document's data came with the file too.
    if (m_classic)
        paineis.insert(paineis.end(), {c.Panel19, c.PnlControleTimbrado, c.PnlDados});
    return paineis;
}

QString GenerationPolicy::tabAfterShowing() const
{
    return m_classic ? QStringLiteral("TabSheetDados") : QStringLiteral("TabSheetItens");
}

// The classic lookup goes by position, counted from 0, so placing a column before the fourth would
// silently return another one. The unified lookup goes by field and survives a reordering.
ui::GridColumn *GenerationPolicy::itemRemittanceColumn(const HeaderControls &c) const
{
    // The classic item list shows the remittance note fourth.
    if (m_classic)
        return c.DBGrid3->column(3);
    return c.grd_ItensEntrada->columnByField(QStringLiteral("NOTA_REMESSA"));
}

QString GenerationPolicy::freightSeriesTitle() const
{
    return m_classic ? QStringLiteral("Sér.") : QStringLiteral("Série");
}

QString GenerationPolicy::repeatedInvoiceMessage() const
{
    return (m_classic ? QStringLiteral("OPeração") : QStringLiteral("Operação")) +
           QStringLiteral(" não permitida ! Selecione uma invoice que não esteja relacionada "
                          "para esta Nota de Entrada !");
}

// The order is the popup menu, then its insert, modify and delete entries.
QStringList GenerationPolicy::relatedPopupNames() const
{
    if (m_classic)
        return {QStringLiteral("PopupMenu13"), QStringLiteral("B_InsereDocRef"),
                QStringLiteral("B_ModificaDocRef"), QStringLiteral("B_ExcluiDocRef")};
    return {QStringLiteral("PopupDocRelacionados"), QStringLiteral("AdicionaDocRelacionado"),
            QStringLiteral("ModificaDocRelacionado"), QStringLiteral("ExcluiDocRelacionado")};
}

// Returns a pointer to one of two ready condition texts rather than a copy, so the caller does not
// own it.
const char *GenerationPolicy::destinedKeyCondition() const
{
    return m_classic ? sefazsql::CondicaoChaveIgual : sefazsql::CondicaoChaveLike;
}

// Ten names in each branch, by index: 0 the order list, 1 the animals' order list, 2 its popup
// with entries 3 to 5, 6 the supply order list, 7 its popup with entries 8 and 9. Some names occur
// in both generations, such as PopupMenu12 at 7, so a name alone does not tell which generation it
// came from.
QStringList GenerationPolicy::orderListNames() const
{
    if (m_classic)
        return {QStringLiteral("DBGrid1"),
                QStringLiteral("grdOrdCompAnimais"),
                QStringLiteral("PopupMenu16"),
                QStringLiteral("MenuItem21"),
                QStringLiteral("MenuItem22"),
                QStringLiteral("MenuItem23"),
                QStringLiteral("gridOrdemAbastecimento"),
                QStringLiteral("PopupMenu12"),
                QStringLiteral("MenuItem13"),
                QStringLiteral("MenuItem15")};
    return {QStringLiteral("view_OC"),
            QStringLiteral("view_OrdCompAnimais"),
            QStringLiteral("PopupMenu15"),
            QStringLiteral("MenuItem16"),
            QStringLiteral("MenuItem17"),
            QStringLiteral("MenuItem18"),
            QStringLiteral("view_OrdemAbastecimento"),
            QStringLiteral("PopupMenu12"),
            QStringLiteral("MenuItem14"),
            QStringLiteral("MenuItem15")};
}

// The wording is the same for both; only the line break before the last sentence differs.
QString GenerationPolicy::linkedReturnRefusal() const
{
    return QStringLiteral("Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a "
                          "uma Nota de Devolução. ") +
           (m_classic ? QStringLiteral("\r\n") : QStringLiteral("\n")) +
           QStringLiteral("Por favor, verifique!");
}

// The popup menu comes first, then two entries; the first entry has the same name in both
// generations.
QStringList GenerationPolicy::taxLinePopupNames() const
{
    if (m_classic)
        return {QStringLiteral("PopupMenu5"), QStringLiteral("MenuItem1"),
                QStringLiteral("MenuItem3")};
    return {QStringLiteral("PopupMenu10"), QStringLiteral("MenuItem1"),
            QStringLiteral("MenuItem11")};
}

// A bare carriage return for the classic text, unlike the pair used in linkedReturnRefusal, so the
// two breaks are not interchangeable.
QString GenerationPolicy::retainedTaxLineBreak() const
{
    return m_classic ? QStringLiteral("\r") : QStringLiteral("\n");
}

QStringList GenerationPolicy::returnReportListNames() const
{
    if (m_classic)
        return {QStringLiteral("DBGrid10"), QStringLiteral("PopupMenu10"),
                QStringLiteral("MenuItem9"), QStringLiteral("MenuItem10"),
                QStringLiteral("MenuItem11")};
    // The empty fourth name holds the place of an entry this generation does not name, keeping the
    // last one at index 4 as in the classic list. Dropping it would shift that name to index 3.
    return {QStringLiteral("view_BoletimOcorrencia"), QStringLiteral("PopupBoletim"),
            QStringLiteral("MenuItem9"), QString(), QStringLiteral("MenuItem11Boletim")};
}

// Returns the edit itself rather than its name, so the result is only as valid as the pointer held
// in c at the call.
ui::DBEdit *GenerationPolicy::returnReportLeavesEdit(const HeaderControls &c) const
{
    return m_classic ? c.DBEdit7 : c.DBEdit6;
}

} // namespace header
