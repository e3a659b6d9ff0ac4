/*
 * Builds a small dialog with every control at a fixed position and clears the global pointer to it
 * when it is destroyed. The constructor only creates, captions and places the controls: it
 * connects no handler, links no data source and leaves the value labels empty, so their content
 * has to come from the code that opens the dialog. The global is never set here, only declared
 * null and cleared.
 */
#include "U_GerarParcelasContasPagar.h"

#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/radiogroup.h>
#include <platform/uidata/dbtext.h>

TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar = nullptr;

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_GerarParcelasContasPagar"))
{
    setCaption(QStringLiteral("Gerar Parcelas Contas Pagar"));
    resize(420, 260);
    auto *parcelas = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Parcelas"));
    parcelas->setBounds(8, 40, 80, 14);
    Edit1 = new ui::Edit(this, QStringLiteral("Edit1"));
    Edit1->setBounds(8, 56, 60, 21);
    Label4 = new ui::Label(this, QStringLiteral("Label4"), QStringLiteral("Valor Parcela"));
    Label4->setBounds(100, 40, 100, 14);
    Label7 = new ui::Label(this, QStringLiteral("Label7"));
    Label7->setBounds(100, 58, 100, 14);
    Label5 = new ui::Label(this, QStringLiteral("Label5"));
    Label5->setBounds(220, 40, 100, 14);
    Label6 = new ui::Label(this, QStringLiteral("Label6"));
    Label6->setBounds(220, 58, 100, 14);
    Label8 = new ui::Label(this, QStringLiteral("Label8"));
    Label8->setBounds(220, 76, 100, 14);
    DBText1 = new ui::DBText(this, QStringLiteral("DBText1"));
    DBText1->setBounds(220, 94, 100, 17);
    AdrockRadioGroup1 = new ui::RadioGroup(this, QStringLiteral("AdrockRadioGroup1"));
    AdrockRadioGroup1->setBounds(8, 90, 200, 90);
    // The order fixes each option's position, counted from 0: "Data Fixa" 0, "Dia Fixo" 1,
    // "Projeção Dias" 2.
    AdrockRadioGroup1->setItems(
        {QStringLiteral("Data Fixa"), QStringLiteral("Dia Fixo"), QStringLiteral("Projeção Dias")});
    cxDateEdit1 = new ui::DateEdit(this, QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setBounds(220, 120, 100, 21);
}

TF_GerarParcelasContasPagar::~TF_GerarParcelasContasPagar()
{
    // The global is cleared only when it points to this instance, so destroying a second dialog
    // does not drop the pointer to the first.
    if (F_GerarParcelasContasPagar == this)
        F_GerarParcelasContasPagar = nullptr;
}
