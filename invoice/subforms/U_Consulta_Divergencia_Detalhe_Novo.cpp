/*
 * Shows the open divergences of a document in a read-only grid whose rows are styled by their
 * TIPO. The constructor sets the statement and builds the columns but opens nothing; rows appear
 * once the caller has opened Q_Compra. Each cell drawn then passes through the custom draw
 * handler, which leaves the choice of style to header::estiloDivergencia.
 */
#include "U_Consulta_Divergencia_Detalhe_Novo.h"

#include "consultadivergenciasql.h"

#include <invoice/header/divergences/divergenciaestilo.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>

#include <QTableView>

TF_Consulta_Divergencia_Detalhe_Novo *F_Consulta_Divergencia_Detalhe_Novo = nullptr;

TF_Consulta_Divergencia_Detalhe_Novo::TF_Consulta_Divergencia_Detalhe_Novo(header::HeaderContext &,
                                                                           QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Consulta_Divergencia_Detalhe_Novo"))
{
    setCaption(QStringLiteral("Detalhes Divergências"));
    resize(700, 400);
    Q_Compra = new db::Query(this);
    Q_Compra->setObjectName(QStringLiteral("Q_Compra"));
    Q_Compra->setSql(subforms::sql::divergenciasAbertas);
    DS_Compra = new db::DataSource(this);
    DS_Compra->setObjectName(QStringLiteral("DS_Compra"));
    DS_Compra->setDataSet(Q_Compra);
    grdDivergencias = new ui::GridTableView(this, QStringLiteral("grdDivergencias"));
    grdDivergencias->setAlign(ui::Align::Client);
    grdDivergencias->setReadOnly(true);
    // The widths add up to 40 + 420 + 100 + 100 = 660, which fits the form's 700.
    const struct
    {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"TIPO", "Tipo", 40},
                   {"OCORRENCIA", "Ocorrência", 420},
                   {"VALOR_A", "Valor A", 100},
                   {"VALOR_B", "Valor B", 100}};
    // A column's name is the prefix plus its field, such as grdDivergenciasDBTableView1TIPO.
    // Titles go through fromUtf8 because Ocorrência is not plain ASCII and would come out garbled
    // as Latin-1; the field names are ASCII.
    for (const auto &c : colunas)
        grdDivergencias
            ->createColumn(QStringLiteral("grdDivergenciasDBTableView1") + QLatin1String(c.campo),
                           QLatin1String(c.campo), QString::fromUtf8(c.titulo), c.largura)
            ->setReadOnly(true);
    // The whole text of an occurrence opens below its cell.
    auto *memo = new ui::GridEditProperties(this, QStringLiteral("cxMemoOcorrencia"),
                                            ui::GridEditProperties::Kind::Memo);
    memo->setPopupWidth(643);
    memo->setPopupScrollBars(Qt::Horizontal | Qt::Vertical);
    // Looks the column up by field, so it has to come after the loop that creates it.
    grdDivergencias->columnByField(QStringLiteral("OCORRENCIA"))->setProperties(memo);
    grdDivergencias->setDataSource(DS_Compra);
    grdDivergencias->onCustomDrawCell = [this](ui::GridTableView *v, int r, ui::GridColumn *c,
                                               ui::GridCellStyle &s) {
        grdDivergenciasDBTableView1CustomDrawCell(v, r, c, s);
    };
}

TF_Consulta_Divergencia_Detalhe_Novo::~TF_Consulta_Divergencia_Detalhe_Novo()
{
    // Only the form the global points to clears it; destroying another instance leaves the pointer
    // alone.
    if (F_Consulta_Divergencia_Detalhe_Novo == this)
        F_Consulta_Divergencia_Detalhe_Novo = nullptr;
}

void TF_Consulta_Divergencia_Detalhe_Novo::FormShow()
{
    TF_Single_Form::FormShow();
    // Comes after the base class's show, so that the grid has the last word on the focus.
    grdDivergencias->tableView()->setFocus();
}

void TF_Consulta_Divergencia_Detalhe_Novo::grdDivergenciasDBTableView1CustomDrawCell(
    ui::GridTableView *Sender, int record, ui::GridColumn *, ui::GridCellStyle &style)
{
    // TIPO is read from the record and not from the cell being drawn, so every cell of a row gets
    // the same style.
    header::estiloDivergencia(Sender->displayedValue(record, QStringLiteral("TIPO")).toString(),
                              style);
}
