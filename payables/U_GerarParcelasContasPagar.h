#pragma once

// "Gerar Parcelas Contas Pagar": the instalment dialog of the title editor: only what the
// editor's instalment command sets and reads; it generates no instalments itself.

#include <framework/forms/C_Form.h>

namespace ui {
class DateEdit;
class DBText;
class Edit;
class Label;
class RadioGroup;
} // namespace ui

class TF_GerarParcelasContasPagar : public TF_Single_Form
{
    Q_OBJECT

public:
    explicit TF_GerarParcelasContasPagar(QWidget *owner = nullptr);
    ~TF_GerarParcelasContasPagar() override;

    ui::Edit *Edit1; // "Parcelas"
    ui::Label *Label4;
    ui::Label *Label7; // the instalment value
    ui::Label *Label5;
    ui::Label *Label6;
    ui::Label *Label8;
    ui::DBText *DBText1;
    ui::RadioGroup *AdrockRadioGroup1; // "Data Fixa", "Dia Fixo", "Projeção Dias"
    ui::DateEdit *cxDateEdit1;         // start date

    /// Key of the last instalment created; 0 when none.
    qint64 v_new_sequencial = 0;
};

extern TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar;
