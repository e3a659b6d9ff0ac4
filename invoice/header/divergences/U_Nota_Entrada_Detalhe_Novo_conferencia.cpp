// The conference tab of the unified header: the divergences the close recorded, as the note and
// the purchasing console see them, and the physical reception per material with the components
// of composed products under their rows.
#include "conferenciasql.h"
#include "divergencesroom.h"
#include "divergenciaestilo.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcellstyle.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <cmath>
#include <exception>
#include <optional>

namespace csql = header::conferenciasql;

namespace {

const QColor kSelecao(10, 36, 106);

// Sets text and background together; the draw handlers return right after it so that no row colour
// replaces the selection's.
void selecionada(ui::GridCellStyle &style)
{
    style.textColor = Qt::white;
    style.background = kSelecao;
}

// Changes how the fields are shown, not their values. The fields must exist, which is why it is
// called from the AfterOpen handlers.
void formata(db::Query &q, std::initializer_list<const char *> campos, const QString &formato)
{
    for (const char *campo : campos)
        q.fieldByName(QLatin1String(campo)).setDisplayFormat(formato);
}

// The shown sub-tab's own event.
void mostraSubAba(header::DivergencesRoom &f, ui::TabSheet *ativa)
{
    // A sheet that is none of these three runs nothing.
    if (ativa == f.tbsDivergenciaNota)
        f.tbsDivergenciaNotaShow();
    else if (ativa == f.tbsDivergenciaCompra)
        f.tbsDivergenciaCompraShow();
    else if (ativa == f.tbsDivergenciaResolvida)
        f.tbsDivergenciaResolvidaShow();
}

void ajustaLarguras(ui::GridTableView *view)
{
    view->beginUpdate();
    view->applyBestFit();
    view->endUpdate();
}

} // namespace

// Connects the sub-tab control, the divergence query and the grids to the methods below.
void header::DivergencesRoom::wireConferencia()
{
    pgcConferencia->onChange = [this] { pgcConferenciaChange(pgcConferencia); };
    Q_Divergencias->beforeOpen = [this](db::Query &q) { Q_DivergenciasBeforeOpen(q); };
    wireGradesConferencia();
    // The purchasing grid takes over the handler of view_Conferencia, so wireGradesConferencia()
    // must have assigned it before this line.
    gridDivergenciaCompra->onCustomDrawCell = view_Conferencia->onCustomDrawCell;
}

// The handlers capture this object, so it must outlive any event that the datasets and grids can
// still raise.
void header::DivergencesRoom::wireGradesConferencia()
{
    Q_DivergenciaRecepcaoFisica->afterOpen = [this](db::Query &q) {
        Q_DivergenciaRecepcaoFisicaAfterOpen(q);
    };
    Q_DivergenciaRecepcaoFisicaDet->afterOpen = [this](db::Query &q) {
        Q_DivergenciaRecepcaoFisicaDetAfterOpen(q);
    };
    view_Conferencia->onCustomDrawCell = [this](ui::GridTableView *v, int r, ui::GridColumn *c,
                                                ui::GridCellStyle &s) {
        view_ConferenciaCustomDrawCell(v, r, c, s);
    };
    view_RecepcaoFisica->onCustomDrawCell = [this](ui::GridTableView *v, int r, ui::GridColumn *c,
                                                   ui::GridCellStyle &s) {
        RecepcaoFisicaDBDifPesoCustomDrawCell(v, r, c, s);
    };
}

// Asks the database at each call, for the company of the current document; a company without a
// parameter row counts as not using the console. A document must be present.
bool header::DivergencesRoom::utilizaConsoleDivergencia()
{
    db::Query *nota = documento();
    const std::optional<QVariantMap> parametros = nota->database().optionalRow(
        QString::fromUtf8(csql::UtilizaConsole),
        {{QStringLiteral("codigo_empresa"),
          nota->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    return parametros &&
           parametros->value(QStringLiteral("utiliza_console_divergencia")).toInt() == 1;
}

// Closes the query first and binds both parameters before opening, so the rows belong to the
// current document and console setting.
void header::DivergencesRoom::reabreConferenciaCompra()
{
    Q_Compra->close();
    // When the policy does not know the console, the company's parameter is not even queried and
    // the statement gets 0.
    const bool console = policy().conferenceKnowsConsole() && utilizaConsoleDivergencia();
    Q_Compra->paramByName(QStringLiteral("console")).setValue(console ? 1 : 0);
    Q_Compra->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documentKey());
    Q_Compra->open();
}

// A null result converts to 0 and therefore means no composed items.
bool header::DivergencesRoom::existemItensCompostos()
{
    return documento()
               ->database()
               .value(QString::fromUtf8(csql::ItensCompostos),
                      {{QStringLiteral("sequencial_nota_entrada"), documentKey()}})
               .toInt() == 1;
}

// Prepares the tab in a fixed order: the two console sheets are shown or hidden first, and only
// then is the active sheet examined, since it may just have been hidden. In that case the note's
// sheet takes over, and the chosen sheet's own show routine runs last.
void header::DivergencesRoom::TabSheetConferenciaShow()
{
    if (policy().neutral(Routine::TabSheetConferenciaShow))
        return;
    const bool console = utilizaConsoleDivergencia();
    tbsDivergenciaCompra->setTabVisible(console);
    tbsDivergenciaResolvida->setTabVisible(console);
    ui::TabSheet *ativa = pgcConferencia->activePage();
    if (!ativa || !ativa->tabVisible()) {
        pgcConferencia->setActivePage(tbsDivergenciaNota);
        ativa = tbsDivergenciaNota;
    }
    mostraSubAba(*this, ativa);
}

// Q_Compra's filter is shared with the purchasing sheet, so what that sheet set has to be removed
// here to see all rows.
void header::DivergencesRoom::tbsDivergenciaNotaShow()
{
    Q_Compra->setFiltered(false);
    Q_Compra->setFilter(QString());
}

void header::DivergencesRoom::tbsDivergenciaCompraShow()
{
    // The filter text is set before filtering is switched on, so the rows are not filtered by an
    // earlier expression.
    Q_Compra->setFilter(QStringLiteral("Situacao = 'P' "));
    Q_Compra->setFiltered(true);
    b_EnviarAnalise->setEnabled(true);
}

// Nothing of its own: the sub-tab change re-opens its rows.
void header::DivergencesRoom::tbsDivergenciaResolvidaShow() {}

// Runs the sheet's show routine, clears the filter on Q_Compra and, for a company using the
// console, re-reads the rows of the sheet now shown. The other sheets' data is left until they are
// selected.
void header::DivergencesRoom::pgcConferenciaChange(QObject *)
{
    ui::TabSheet *ativa = pgcConferencia->activePage();
    // The sheet shows before the control reports its change.
    mostraSubAba(*this, ativa);

    // Coming after the show routine, this also removes the filter that tbsDivergenciaCompraShow()
    // sets; that filter lasts only when the sheet is shown through TabSheetConferenciaShow().
    Q_Compra->setFiltered(false);
    Q_Compra->setFilter(QString());
    if (!utilizaConsoleDivergencia())
        return;
    if (ativa == tbsDivergenciaNota) {
        reabreConferenciaCompra();
    } else if (ativa == tbsDivergenciaCompra) {
        // Re-opened before the emptiness test, so the button reflects the rows just read and
        // replaces the state set by the show routine.
        reopenByKey(Q_DivergenciaCompra);
        b_EnviarAnalise->setEnabled(!Q_DivergenciaCompra->isEmpty());
        // The same button sends and undoes: SITUACAO_NOTA "O" gives the caption for undoing, any
        // other value the one for sending.
        const bool enviada = documento()->fieldByName(QStringLiteral("SITUACAO_NOTA")).asString() ==
                             QLatin1String("O");
        b_EnviarAnalise->setCaption(enviada ? QStringLiteral("Desfazer Envio")
                                            : QStringLiteral("Enviar para Análise"));
    } else if (ativa == tbsDivergenciaResolvida) {
        reopenByKey(Q_ItensOcorencias);
        view_ItensOcorrencias->beginUpdate();
        view_ItensOcorrencias->applyBestFit();
        view_ItensOcorrencias->fullExpand();
        view_ItensOcorrencias->endUpdate();
    }
}

// Binding just before each open makes the query follow the current document without its openers
// having to pass the key.
void header::DivergencesRoom::Q_DivergenciasBeforeOpen(db::Query &q)
{
    q.paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(documento()->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
}

// The format given to DIFERENCA_PESO matters beyond display: RecepcaoFisicaDBDifPesoCustomDrawCell
// reads the shown text back as a number.
void header::DivergencesRoom::Q_DivergenciaRecepcaoFisicaAfterOpen(db::Query &q)
{
    formata(q,
            {"PESO_NOTA", "PESO_RECEPCAO", "PESO_REFATURAMENTO", "PESO_NF_DEVOLUCAO",
             "PESO_NF_COMPLEMENTO", "AJUSTE_ENTRADA", "AJUSTE_SAIDA", "DIFERENCA_PESO"},
            QStringLiteral("#,###,###,##0.0000"));
    formata(q, {"PESO_SAIDA"}, QStringLiteral("#,###,###,##0.000"));
    formata(q,
            {"QTDE_NOTA", "QTDE_RECEPCAO", "QTDE_REFATURAMENTO", "QTDE_NF_DEVOLUCAO",
             "QTDE_NF_COMPLEMENTO", "DIFERENCA_QTDE", "QUANTIDADE_SAIDA", "AJUSTE_SAIDA_PC",
             "AJUSTE_ENTRADA_PC"},
            QStringLiteral("#,###,###,##0.00"));
    // Comes after the formats because the best fit depends on the text the cells show.
    ajustaLarguras(view_RecepcaoFisica);
}

// Formats the component rows, then opens the master rows that have any and returns the focus to
// the first displayed row.
void header::DivergencesRoom::Q_DivergenciaRecepcaoFisicaDetAfterOpen(db::Query &q)
{
    formata(q,
            {"PESO_NOTA", "PESO_RECEPCAO", "PESO_REFATURAMENTO", "PESO_DEVOLUCAO",
             "PESO_COMPLEMENTO", "QTDE_AJUSTE_ENTRADA", "QTDE_AJUSTE_SAIDA"},
            QStringLiteral("#,###,###,##0.000"));
    formata(q, {"QTDE_NOTA", "QTDE_RECEPCAO", "QTDE_DEVOLUCAO", "QTDE_COMPLEMENTO"},
            QStringLiteral("#,###,###,##0.00"));
    formata(q, {"QTDE_REFATURAMENTO"}, QStringLiteral("#,###,###,##0"));
    // Without an open master query or any component row there is nothing to expand; the formats
    // are already in place.
    if (!Q_DivergenciaRecepcaoFisica->isActive() || q.isEmpty())
        return;
    const int linhas = view_RecepcaoFisica->displayedRecordCount();
    for (int posicao = 0; posicao < linhas; ++posicao) {
        // Display positions and record indexes can differ once a grid is sorted or filtered, so
        // each position is translated before use.
        const int registro = view_RecepcaoFisica->displayedRecordIndex(posicao);
        try {
            if (view_RecepcaoFisica->detailRecordCount(registro) > 0)
                view_RecepcaoFisica->setDetailExpanded(registro, true);
        } catch (const std::exception &) {
            // A row that cannot expand stays collapsed; the others still do.
        }
    }
    // The guard avoids asking for the record at position 0 of an empty grid.
    if (linhas > 0)
        view_RecepcaoFisica->setFocusedRecordIndex(view_RecepcaoFisica->displayedRecordIndex(0));
}

// Reads TIPO from the grid that raised the event, which lets the purchasing grid share this
// handler.
void header::DivergencesRoom::view_ConferenciaCustomDrawCell(ui::GridTableView *Sender, int record,
                                                             ui::GridColumn *,
                                                             ui::GridCellStyle &style)
{
    estiloDivergencia(Sender->displayedValue(record, QStringLiteral("TIPO")).toString(), style);
}

// Selection takes precedence over the type. Otherwise "O" is red and any other type, an empty one
// included, is black.
void header::estiloDivergencia(const QString &tipo, ui::GridCellStyle &style)
{
    if (style.selected) {
        selecionada(style);
        return;
    }
    style.textColor = tipo == QLatin1String("O") ? QColor(Qt::red) : QColor(Qt::black);
}

void header::DivergencesRoom::RecepcaoFisicaDBDifPesoCustomDrawCell(ui::GridTableView *Sender,
                                                                    int record,
                                                                    ui::GridColumn *column,
                                                                    ui::GridCellStyle &style)
{
    if (style.selected) {
        selecionada(style);
        return;
    }
    // Cells of other columns leave with their style untouched.
    if (!column ||
        column->fieldName().compare(QLatin1String("DIFERENCA_PESO"), Qt::CaseInsensitive) != 0)
        return;
    // The shown text, its thousands dots dropped and its decimal comma read, cut to a whole number.
    QString texto = Sender->displayedText(record, int(Sender->columns().indexOf(column)));
    // The dots must go before the comma becomes one, or the decimal point would be dropped too:
    // "-1.234,5000" becomes "-1234,5000" and then "-1234.5000".
    texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    // Truncation drops the fraction, so -0.75 counts as zero and stays black while -1.25 becomes
    // -1 and is marked. Text that is not a number, such as an empty cell, is not marked either.
    const bool negativa = ok && std::trunc(valor) < 0;
    style.textColor = negativa ? QColor(Qt::red) : QColor(Qt::black);
    // Assigned in both cases, so a cell that is not negative is explicitly not bold.
    style.bold = negativa;
}
