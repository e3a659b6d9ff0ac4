#pragma once

// The discharge of a document's divergences (justification or approval workflow and its lock),
// the sending to the purchasing analysis, and the conference tab: the divergences as note and
// console see them, the physical reception per material.

#include <invoice/header/context/headerbase.h>

#include <utility>

class QObject;
namespace db {
class Query;
}
namespace ui {
class DBMemo;
class DBText;
class GridBandedTableView;
struct GridCellStyle;
class GridColumn;
class GridTableView;
} // namespace ui

namespace header {

class DivergencesRoom : public virtual HeaderBase
{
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
    void verificaWorkflow();
    /// The browse's master rows read again, positioned back on the document.
    void recarregaNotaEntrada();
    /// Wires the discharge, reopen and analysis commands.
    void wireDivergencias();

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
    /// The conference tab's list of the document's divergences.
    void reabreConferenciaCompra() override;
    bool existemItensCompostos();
    std::pair<int, int> contaDivergencias(const QVariant &chave) override;
    /// Builds the conference tab's grids and wires their events.
    void wireConferencia();
    /// The events of the grids both conference tabs have: the divergences' and the reception's
    /// cell styles, the reception lists' formats and expansion.
    void wireGradesConferencia();

private:
    /// The company's FORMA_BAIXAR_DIVERGENCIA (0 justification).
    int formaBaixarDivergencia();
    /// VALIDAR_NOTA, then the rows of each type whatever their situation.
    std::pair<int, int> validaTiposDivergencia();
    /// The re-login and the typed user's right, when the company asks for them; aborts otherwise.
    void confirmaUsuarioBaixa();
    void bloqueiaWorkflow();
    void liberaWorkflow();
};

} // namespace header
