#include "U_Consulta_Divergencia_Detalhe_Novo.h"

#include "consultadivergenciasql.h"

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbgrid.h>

TF_Consulta_Divergencia_Detalhe_Novo *F_Consulta_Divergencia_Detalhe_Novo = nullptr;

TF_Consulta_Divergencia_Detalhe_Novo::TF_Consulta_Divergencia_Detalhe_Novo(header::HeaderContext &,
                                                                           QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Consulta_Divergencia_Detalhe_Novo"))
{
    setCaption(QStringLiteral("Detalhes Divergências"));
    Q_Compra = new db::Query(this);
    Q_Compra->setObjectName(QStringLiteral("Q_Compra"));
    Q_Compra->setSql(subforms::sql::divergenciasAbertas);
    DS_Compra = new db::DataSource(this);
    DS_Compra->setObjectName(QStringLiteral("DS_Compra"));
    DS_Compra->setDataSet(Q_Compra);
    DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("descricao"), QStringLiteral("Ocorrência"), 400);
    DBGrid1->addColumn(QStringLiteral("valor_a"), QStringLiteral("VALOR_A"), 120);
    DBGrid1->addColumn(QStringLiteral("valor_b"), QStringLiteral("VALOR_B"), 120);
    DBGrid1->setDataSource(DS_Compra);
    DBGrid1->onDrawColumnCell = [this](int row, ui::GridColumn *, ui::GridCellStyle &style) {
        const int tipo = Q_Compra->fieldByName(QStringLiteral("TIPO")).index();
        style.textColor = ui::colorFromVcl(
            Q_Compra->valueAt(row, tipo).toString() == QLatin1String("O") ? ui::clRed
                                                                          : ui::clBlack);
    };
    resize(700, 400);
}

TF_Consulta_Divergencia_Detalhe_Novo::~TF_Consulta_Divergencia_Detalhe_Novo()
{
    if (F_Consulta_Divergencia_Detalhe_Novo == this)
        F_Consulta_Divergencia_Detalhe_Novo = nullptr;
}
