#include "U_Titulo_Pagar_Detalhe.h"

#include "U_Titulo_Pagar.h"
#include "titulopagarsql.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/form.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>
#include <shell/U_NORVA.h>

TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe = nullptr;

namespace {

template <typename Control>
Control *bound(Control *control, db::DataSource *source, const char *field)
{
    control->setDataSource(source);
    control->setDataField(QString::fromLatin1(field));
    return control;
}

} // namespace

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe"))
{
    setCaption(QStringLiteral("Título a Pagar"));
    auto *source = qobject_cast<db::DataSource *>(
        ui::findComponent(QStringLiteral("F_Titulo_Pagar.DS_TituloPagar")));
    if (!source && F_Titulo_Pagar) // a host owned by another window is not found by name
        source = F_Titulo_Pagar->DS_TituloPagar;

    RG_Origem =
        bound(new ui::CxDBRadioGroup(this, QStringLiteral("RG_Origem"), QStringLiteral("Origem")),
              source, "ORIGEM");
    // The academic origin sits before the conversion when the installation uses it.
    QStringList captions = {QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"),
                            QStringLiteral("Adiantamento"), QStringLiteral("Outras Despesas"),
                            QStringLiteral("Previsões")};
    QStringList values = {QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"),
                          QStringLiteral("D"), QStringLiteral("P")};
    if (LeConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1) {
        captions << QStringLiteral("Acadêmico");
        values << QStringLiteral("C");
    }
    captions << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
    values << QStringLiteral("O") << QStringLiteral("L");
    RG_Origem->setItems(captions);
    RG_Origem->setValues(values);
    RG_Origem->refresh();

    DBDateEdit1 =
        bound(new ui::DBDateEdit(this, QStringLiteral("DBDateEdit1")), source, "DATA_EMISSAO");
    DBDateEdit4 =
        bound(new ui::DBDateEdit(this, QStringLiteral("DBDateEdit4")), source, "DATA_DESCONTO");
    DBEdit15 = bound(new ui::DBEdit(this, QStringLiteral("DBEdit15")), source, "CODIGO_ESPECIE");
    DBEdit20 = bound(new ui::DBEdit(this, QStringLiteral("DBEdit20")), source, "CODIGO_EMPRESA");
    b_Empresa = new ui::SpeedButton(this, QStringLiteral("b_Empresa"), QStringLiteral("..."));
    b_parcela = new ui::SpeedButton(this, QStringLiteral("b_parcela"), QStringLiteral("Parcelas"));

    declaraDatasets();
    Q_Total = new db::Query(this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->setSql(QString::fromUtf8(payables::sql::Q_Total));
    Q_Custo_Titulo_Pagar = new db::Query(this);
    Q_Custo_Titulo_Pagar->setObjectName(QStringLiteral("Q_Custo_Titulo_Pagar"));
    Q_Custo_Titulo_Pagar->setSql(QString::fromUtf8(payables::sql::Q_Custo_Titulo_Pagar));
    Q_Custo_Titulo_Pagar->setCachedUpdates(true);
    DS_Custo_Titulo_Pagar = new db::DataSource(this);
    DS_Custo_Titulo_Pagar->setObjectName(QStringLiteral("DS_Custo_Titulo_Pagar"));
    DS_Custo_Titulo_Pagar->setDataSet(Q_Custo_Titulo_Pagar);
    Ds_Total->setDataSet(Q_Total);

    FirstTabField = RG_Origem;
    onCreate = [this] { FormCreate(); };
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe()
{
    if (F_Titulo_Pagar_Detalhe == this)
        F_Titulo_Pagar_Detalhe = nullptr;
}

void TF_Titulo_Pagar_Detalhe::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    OnCommit = &TF_Titulo_Pagar_Detalhe::commitHook;
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    if (geraCusto)
        geraCusto();
}

// Inside the save's unit, right after the apply: the title is stored when its distribution is
// rebuilt, and a failure of the rebuild rolls the title back with it.
void TF_Titulo_Pagar_Detalhe::commitHook(bool deleting)
{
    if (!deleting && F_Titulo_Pagar)
        F_Titulo_Pagar->aposAplicar();
}
