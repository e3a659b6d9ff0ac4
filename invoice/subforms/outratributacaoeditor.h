#pragma once

// The other-tax editor of both headers: one line of the header's Q_Outra_Tributacao (a
// withholding or another tax that is no tax line). The tax type is one the company's country and
// the document's category permit; a type with a fixed rate takes it and locks the rate; a type of
// the withholding declaration takes a retention code it permits. The value follows rate and base
// unless the user releases it for typing. The header's save checks the line.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/database.h>

namespace db {
class Field;
}
namespace ui {
class DBCheckBox;
class DBEdit;
class DBText;
class Panel;
class SpeedButton;
} // namespace ui

namespace subforms {

class OutraTributacaoEditor : public TF_DetailGrid2, public header::OutraTributacaoServices
{
    Q_OBJECT

public:
    /// Bound to the header's DS_Outra_Tributacao; the document is the header's.
    OutraTributacaoEditor(
        header::HeaderContext &context, QWidget *owner,
        const QString &name = QStringLiteral("F_Nota_Entrada_Detalhe_Outra_Tributacao_Novo"));

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's source of the lines (not owned; nullptr when the header has none).
    db::DataSource *DS_Outra_Tributacao = nullptr;
    // Panel1: the tax type (DBEdit4 of the services)
    ui::Panel *Panel1 = nullptr;
    ui::SpeedButton *b_imposto = nullptr;
    ui::DBText *DBText3 = nullptr; // NOME_IMPOSTO
    // PanelCodigoRetencao (of the services): the retention code
    ui::DBEdit *DBEdit5 = nullptr;
    ui::SpeedButton *b_CodigoRetencao = nullptr;
    ui::DBText *DBText1 = nullptr; // DESCRICAO_CODIGO_RETENCAO
    // Panel3: base (DBEdit1 of the services), rate, value and its release
    ui::Panel *Panel3 = nullptr;
    ui::DBEdit *DBEdit2 = nullptr;
    ui::DBEdit *DBEdit3 = nullptr;
    ui::DBCheckBox *chkLiberadoImposto = nullptr;

    /// Base and rate as last confirmed and as just typed.
    double baseCalculo_Old = 0;
    double baseCalculo_New = 0;
    double aliquota_Old = 0;
    double aliquota_New = 0;

    void FormShow();
    void b_impostoClick();
    /// The tax type: its name, the category rule, the fixed rate, the retention panel. A type
    /// not found or excluded gets no message (the header's save refuses it).
    void DBEdit4Exit();
    void b_CodigoRetencaoClick();
    /// The retention code: above 0 and permitted for the tax type; its description.
    void DBEdit5Exit();
    /// The value from rate and base after a new base; a new base withdraws a typed value.
    void DBEdit1Exit();
    /// The same after a new rate.
    void DBEdit2Exit();
    /// The value typed (box checked) or computed.
    void chkLiberadoImpostoClick();

private:
    db::Field &campo(const char *name);
    db::Field &documento(const char *name);
    /// "F", "C" and a denied "R" document: nothing of its taxes changes.
    bool somenteLeitura();
    /// The row in edit or insert on a document whose taxes may change.
    bool emEdicao();
    /// Focuses control when it can take the focus (errors of the move ignored).
    void foca(QWidget *control);
    /// The shared lookup on sql (its first column the result) for edit's column, whose exit
    /// then runs.
    void pesquisa(ui::DBEdit *edit, const QString &sql, const db::Binds &binds,
                  void (OutraTributacaoEditor::*saida)());
    /// The value from rate and base when the rate is not 0 and the value is not typed.
    void calculaValor();
    /// Leaving base or rate: a value other than the one last confirmed withdraws a typed value.
    void confirma(const char *coluna, double &antes, double &agora);

    header::HeaderContext &m_context;
};

} // namespace subforms
