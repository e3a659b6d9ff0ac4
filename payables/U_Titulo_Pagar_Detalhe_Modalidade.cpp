#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <platform/db/datasource.h>
#include <platform/ui/form.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbedit.h>

TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"))
{
    setCaption(QStringLiteral("Modalidade de Pagamento"));
    // The rows are the title editor's: its owner, whose data source is found by name.
    auto *source = qobject_cast<db::DataSource *>(
        ui::findComponent(QStringLiteral("F_Titulo_Pagar_Detalhe.DS_Titulo_Modalidade")));
    if (!source && owner)
        source = owner->findChild<db::DataSource *>(QStringLiteral("DS_Titulo_Modalidade"));
    DBEdit1 = new ui::DBEdit(this, QStringLiteral("DBEdit1"));
    DBEdit1->setBounds(8, 60, 100, 21);
    DBEdit1->setDataSource(source);
    DBEdit1->setDataField(QStringLiteral("VALOR"));
    DBComboBox1 = new ui::DBComboBox(this, QStringLiteral("DBComboBox1"));
    DBComboBox1->setBounds(116, 60, 160, 21);
    DBComboBox1->setDataSource(source);
    DBComboBox1->setDataField(QStringLiteral("TIPO_DOCUMENTO"));
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade()
{
    if (F_Titulo_Pagar_Detalhe_Modalidade == this)
        F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto() {}
