#pragma once

// "Modalidade de Pagamento": the editor of one payment-modality row of the title editor's
// Q_Titulo_Modalidade. For now only what the title editor's rules reach: the value edit, the
// document-kind box, the paying bank's layout and the boleto routine.

#include <framework/forms/C_DetailGrid2.h>

#include <QString>

namespace ui {
class DBComboBox;
class DBEdit;
} // namespace ui

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2
{
    Q_OBJECT

public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *owner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    ui::DBEdit *DBEdit1;         // VALOR
    ui::DBComboBox *DBComboBox1; // TIPO_DOCUMENTO
    /// The paying bank's electronic-payment layout ("CNAB 240" ...).
    QString leiaute_pagfor;

    /// Fills the boleto's fields from its barcode (comes with the barcode entry).
    void SetaValorCampoBoleto();
};

extern TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade;
