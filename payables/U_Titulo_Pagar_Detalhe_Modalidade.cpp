/*
 * Builds the editor of one payment row in code and prepares the row each time the form is shown.
 * The constructor finds the title editor's data source by name and binds the edits to it, so they
 * share one current row. When shown, FormShow makes that source's dataset the MainTable before the
 * base form's own start runs. The row's state then decides what is read: the stored layout for a
 * row being edited, or the supplier's account for a new one.
 */
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "U_Titulo_Pagar.h"

#include <invoice/header/context/controls/headerlayout.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/form.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbedit.h>
#include <shell/U_NORVA.h>

using header::layout::bound;
using header::layout::place;

TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace {

// The columns the editor shows beside the bank and the value, with their captions.
const std::pair<const char *, const char *> kColunas[] = {
    {"MODALIDADE_PAGAMENTO", "Modalidade"},
    {"CODIGO_BANCO_FORNECEDOR", "Banco Favorecido"},
    {"CODIGO_AGENCIA_FORNECEDOR", "Agência"},
    {"CONTA_CORRENTE_FORNECEDOR", "Conta Corrente"},
    {"RAZAO_SOCIAL_FAVORECIDO", "Favorecido"},
    {"TIPO_PESSOA_FAVORECIDO", "Tipo Pessoa"},
    {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF"},
    {"TIPO_CHAVE", "Tipo de Chave"},
    {"CHAVE_PIX", "Chave Pix"},
    {"TIPO_CONTA", "Tipo de Conta"},
    {"FINALIDADE_DOC", "Tipo de serviço"},
    {"PIX_QRCODE", "Pix QR-CODE"},
    {"VALOR_DOCUMENTO", "Valor Documento"},
    {"CODIGO_BARRA_BOLETO", "Código de Barras"},
    {"NUMERO_REFERENCIA_TRIBUTO", "Referência"},
    {"ID_PARAMETRO_PAGAMENTO_INSS", "Código Pagamento GPS"},
};

} // namespace

TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"))
{
    setCaption(QStringLiteral("Modalidade de Pagamento"));
    resize(560, 480);
    // The rows are the title editor's: its owner, whose data source is found by name.
    m_source = qobject_cast<db::DataSource *>(
        ui::findComponent(QStringLiteral("F_Titulo_Pagar_Detalhe.DS_Titulo_Modalidade")));
    // The first search goes by the form's name; this one looks among the owner's children. If both
    // find nothing, m_source stays null and FormShow leaves MainTable as it was.
    if (!m_source && owner)
        m_source = owner->findChild<db::DataSource *>(QStringLiteral("DS_Titulo_Modalidade"));
    place<ui::Label>(this, "Label1", 8, 44, 150, 14, QStringLiteral("Banco"));
    DBEdit2 =
        bound<ui::DBEdit>(this, "DBEdit2", m_source, "CODIGO_BANCO_MODALIDADE", 160, 42, 80, 21);
    place<ui::Label>(this, "Label2", 8, 70, 150, 14, QStringLiteral("Valor"));
    DBEdit1 = bound<ui::DBEdit>(this, "DBEdit1", m_source, "VALOR", 160, 68, 100, 21);
    place<ui::Label>(this, "Label3", 8, 96, 150, 14, QStringLiteral("Tipo de Documento"));
    DBComboBox1 =
        bound<ui::DBComboBox>(this, "DBComboBox1", m_source, "TIPO_DOCUMENTO", 160, 94, 160, 21);
    int top = 122;
    // Sixteen rows, 22 pixels apart from 122: the last starts at 452 and ends at 473, just inside
    // the height of 480. Another entry in kColunas needs a taller form.
    for (const auto &[coluna, legenda] : kColunas) {
        const QString nome = QString::fromLatin1(coluna);
        place<ui::Label>(this, qPrintable(QStringLiteral("lbl_") + nome), 8, top + 2, 150, 14,
                         QString::fromUtf8(legenda));
        // Kept under the column's name, which is the key edicao searches by.
        m_edicoes[nome] = bound<ui::DBEdit>(this, qPrintable(QStringLiteral("edt_") + nome),
                                            m_source, coluna, 160, top, 380, 21);
        top += 22;
    }
    FirstTabField = DBEdit2;
    onShow = [this] { FormShow(); };
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade()
{
    // Cleared only while it still points here, so destroying one instance does not drop the
    // pointer to another.
    if (F_Titulo_Pagar_Detalhe_Modalidade == this)
        F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

ui::DBEdit *TF_Titulo_Pagar_Detalhe_Modalidade::edicao(const QString &coluna) const
{
    // Only kColunas columns are in the map: asking for VALOR gives nullptr, as that edit is
    // DBEdit1. A find also avoids adding an empty entry.
    const auto it = m_edicoes.find(coluna);
    return it == m_edicoes.end() ? nullptr : it->second;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow()
{
    FirstTabField = DBEdit2;
    if (m_source && m_source->dataSet())
        MainTable = m_source->dataSet();
    B_Novo->setEnabled(true);
    // Read only in Edit state; for a row in another state the text keeps its previous value.
    if (MainTable && MainTable->state() == db::DataSetState::Edit)
        leiaute_pagfor = MainTable->fieldByName(QStringLiteral("LEIAUTE_PAGFOR")).asString();
    TF_DetailGrid2::FormShow();
    // A new row's empty payee account columns from the title's supplier; a lookup that fails
    // leaves its column and the next one runs.
    if (MainTable && MainTable->state() == db::DataSetState::Insert && F_Titulo_Pagar) {
        const QVariant fornecedor =
            F_Titulo_Pagar->Q_TituloPagar->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
        // Pairs of row column and supplier column. The two check-digit columns have no edit on
        // this form, so they are filled without being shown.
        for (const auto &[coluna, doFornecedor] :
             {std::pair{"CODIGO_BANCO_FORNECEDOR", "codigo_banco"},
              std::pair{"CONTA_CORRENTE_FORNECEDOR", "conta_corrente_fornecedor"},
              std::pair{"DIGITO_CONTA_FORNECEDOR", "digito_conta_corrente"},
              std::pair{"CODIGO_AGENCIA_FORNECEDOR", "codigo_agencia"},
              std::pair{"DIGITO_AGENCIA_FORNECEDOR", "digito_agencia"}}) {
            db::Field &f = MainTable->fieldByName(QString::fromLatin1(coluna));
            // A value already in the row wins, so showing the form again on the same new row does
            // not overwrite it.
            if (!f.asString().isEmpty())
                continue;
            try {
                const QVariant v = BuscaValor(QStringLiteral("NORVA_MAT.Fornecedor"),
                                              QString::fromLatin1(doFornecedor),
                                              QStringLiteral("Codigo_Fornecedor"), fornecedor);
                // A Null from the supplier is not written, so the column stays unassigned.
                if (!v.isNull())
                    f.setValue(v);
            } catch (const std::exception &) {
            }
        }
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool) {}
