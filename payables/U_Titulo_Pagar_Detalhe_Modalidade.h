#pragma once

// "Modalidade de Pagamento": the editor of one payment-modality row of the title editor's
// Q_Titulo_Modalidade. Until its bank tabs come it is a plain panel: the paying bank, the form of
// entry, the value, the document kind and the payee, PIX and document columns the title editor's
// checks read, each in an edit bound to the row; the paying bank's layout and the boleto routine.

#include <framework/forms/C_DetailGrid2.h>

#include <QString>

#include <map>

namespace db {
class DataSource;
}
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

    ui::DBEdit *DBEdit2;         // CODIGO_BANCO_MODALIDADE
    ui::DBEdit *DBEdit1;         // VALOR
    ui::DBComboBox *DBComboBox1; // TIPO_DOCUMENTO
    /// The paying bank's electronic-payment layout ("CNAB 240" ...).
    QString leiaute_pagfor;

    /// The edit of one of the row's other columns (MODALIDADE_PAGAMENTO, the payee's, the PIX
    /// and the document's); nullptr for a column it does not show.
    ui::DBEdit *edicao(const QString &coluna) const;

    /// The start: the bank edit first, the title editor's rows as MainTable, the layout of a row
    /// being changed, a new row's payee account from the title's supplier.
    void FormShow();
    /// The field map's values into the row: neutral, it copies nothing.
    void SetaValorCampoBoleto(bool todosCampos);

private:
    db::DataSource *m_source = nullptr;
    std::map<QString, ui::DBEdit *> m_edicoes;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade;
