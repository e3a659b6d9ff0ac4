#pragma once

// The items' apportionment and average cost: the remainder of discount and expenses, the unit-cost
// re-posts of an imported document, and whether an item's cost-object distribution matches it.

#include <invoice/header/context/headerbase.h>

#include <QVariantMap>

#include <optional>

class QObject;
namespace ui {
class GridColumn;
}

namespace header {

/// What the height of the distribution group is made of, in pixels.
struct MedidasGrCusto
{
    int cabecalho; // the grid's column header
    int rodape;    // the bottom panel
    int topo;      // the top panel
    int grupo;     // the group row
    int linha;     // one data row
};
/// The distribution group's height: half the tab without lines; with lines its parts and up to
/// ten rows, less 2; never below 115.
int alturaGrCusto(int alturaAba, int linhas, const MedidasGrCusto &medidas);

class DistributionRoom : public virtual HeaderBase
{
public:
    /// The distribution check of the current item (header::verificaRateioItem).
    bool Verifica_RateioItem() override;
    /// After the items' shares were re-apportioned (inside the reprocessing's unit): the
    /// remainder of the discount and expenses to the largest item, that item's cost objects
    /// aligned, and with a discount every item's unit value again.
    void AjustaDiferencaRateioNota(double descontos, double despesas, double sequencial_nota);
    /// An imported document's items re-posted with their unit cost recomputed, when the first
    /// item's situations make the cost depend on a credited tax. A refused item raises out; the
    /// item row refused is left as stored.
    void atualizaDadosCustoMedioUnitario() override;
    /// Every item of `Q_Item_Entrada` as it stands re-posted through the item form's
    /// `Valor_Unitario` (Sender), the document summed before the first and after the last.
    void repostaItensPeloValorUnitario(QObject *Sender);

    /// Before payables are added: every item whose category or direct application asks for cost
    /// objects and whose distribution diverges is listed in one message, then aborts. The items
    /// end on the first.
    void verificaDivergenciaRateioItem() override;
    /// Whether the distribution of the current item of Q_Item_Entrada differs from its value (the
    /// value less the note's discount share, plus freight and accessory expenses) by a cent.
    bool divergenciaRateioItem();

    // The document's commitment and cost object, and its cost lines.
    /// The commitment's description; under the unified chart its account's cost object; an
    /// inactive or non-financial commitment refused.
    void DBEdit23Exit();
    /// The cost object's description; an inactive or unknown object refused.
    void DBEdit24Exit();
    void b_empenhoClick();
    void b_objeto_custoClick();
    /// Add, change and remove a line through the cost-line editor; each re-reads the totals.
    void b_AdicionaCustoClick();
    void b_ModificaCustoClick();
    void b_ExcluiCustoClick();
    void view_DistribuicaoCustoDblClick();
    void Q_DistribuicaoCustoAfterInsert(db::Query &q);
    /// The line's commitment, cost object and account against the user's rights and the chart.
    void Q_DistribuicaoCustoBeforePost(db::Query &q);
    void Q_DistribuicaoCustoAfterScroll(db::Query &q);
    void Q_DistribuicaoCustoAfterOpen(db::Query &q);
    /// While the cost system applies, the payables' buttons wait for a complete distribution.
    void Q_Total_CustoAfterOpen(db::Query &q);
    /// The buttons, the grid's double click and menu (PopupMenu8) and the datasets' events; where
    /// the policy says so, the grid's title click.
    void wireCusto();
    /// The lines ordered by the clicked column, a second click the other way.
    void DBGrid8TitleClick(ui::GridColumn *Column);

private:
    /// Whether the cost system starts after the document's entry.
    bool dataCustoAnterior();
    /// The session user's distribution rights (none without an employee row).
    std::optional<QVariantMap> permissaoDistribuicao();
    /// Under payment approval, whether a user denied ALTERAR_DISTRIBUICAO is stopped by an
    /// approved or seen title that is no forecast: the current one, or every title (todos).
    bool tituloAprovadoBarra(const std::optional<QVariantMap> &permissao, bool todos);
};

} // namespace header
