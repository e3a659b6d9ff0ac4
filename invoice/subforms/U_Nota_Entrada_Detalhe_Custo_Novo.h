#pragma once

// "Detalhes Distribuição Financeira": the editor of one line of the header's Q_DistribuicaoCusto
// (a commitment or account, a cost object, an account line and a value). It saves through the
// base form's save cycle; the line's checks before the post are the header's, which reads the
// account facts this editor leaves in Q_ContaContabil. The chart of accounts is read at every
// show.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/planocontas.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/database.h>

#include <QString>
#include <QVariant>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DBText;
class GroupBox;
class Label;
class Panel;
class SpeedButton;
} // namespace ui

class TF_Nota_Entrada_Detalhe_Custo_Novo : public TF_DetailGrid2, public header::CustoServices
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Detalhe_Custo_Novo(header::HeaderContext &context,
                                                QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Custo_Novo() override;

    ui::Form *form() override { return this; }
    TF_DetailGrid2 *editor() override { return this; }

    /// The header's sources (not owned; nullptr when the header has none).
    db::DataSource *DS_DistribuicaoCusto = nullptr;
    db::DataSource *DS_Total_Custo = nullptr;

    ui::Panel *Panel2 = nullptr; // the value and the totals
    ui::Label *Label4 = nullptr;
    ui::DBEdit *DBEdit4 = nullptr; // VALOR, the first field
    ui::DBText *DBText4 = nullptr; // VALOR_DISTRIBUIDO
    ui::DBText *DBText5 = nullptr; // A_DISTRIBUIR
    ui::GroupBox *GroupBox1 = nullptr;
    ui::Label *Label2 = nullptr;   // "Empenho" or "Conta Contábil"
    ui::DBEdit *DBEdit2 = nullptr; // CODIGO_EMPENHO
    ui::SpeedButton *b_empenho = nullptr;
    ui::DBText *DBText2 = nullptr; // DESCRICAO_EMPENHO
    ui::Label *Label1 = nullptr;
    ui::SpeedButton *b_ObjetoCusto = nullptr;
    ui::DBText *DBText1 = nullptr; // DESCRICAO_OBJETO_CUSTO
    ui::Panel *Panel1 = nullptr;   // the account line
    ui::Label *Label3 = nullptr;
    ui::SpeedButton *b_ContaContabil = nullptr;
    ui::DBText *DBText3 = nullptr; // DESCRICAO_CONTA_CONTABIL

    /// The commitment code when its field was last entered and last left (0 for none).
    double old_conta = 0;
    double new_conta = 0;
    /// The plain text of Q_ConsultaConta, restored for a document without related documents.
    QString v_ConsultaConta;
    db::Query *Q_ConsultaConta = nullptr;
    db::Query *Q_ConsultaContaReferenciada = nullptr;

    void FormShow();
    /// Re-opens Q_ContaContabil for the commitment and the document's company; on a document
    /// still open a new or changed line takes the commitment as its account and the account
    /// decides the cost object: its single one filled and locked, open, or cleared and locked.
    void verifica_conta_contabil(double codigo_empenho) override;

    void DBEdit2Enter();
    void DBEdit2Exit();
    void b_empenhoClick();
    void DBEdit1Exit();
    void b_ObjetoCustoClick();
    void DBEdit3Exit();
    void b_ContaContabilClick();

private:
    db::Query &linha() const;
    db::Query &documento() const;
    QVariant empresa() const;
    /// The header's referenced kind as it last read it (null when it has not).
    QVariant referenciada() const;
    /// The related-documents tab is shown and has rows.
    bool temDocumentosRelacionados() const;
    /// "C", "F" or "R": the document is no longer changed here.
    bool documentoFechado() const;
    db::Binds binds() const;
    /// The line in edit (it is while the editor shows).
    void editaLinha();
    /// Q_ConsultaConta with the commitment, company and object; its first row's account goes into
    /// the line and the account line's exit runs.
    void derivaConta();
    /// The lookup result written into the column, then the edit's exit, as a typed value.
    void escolhido(const QVariant &valor, const char *coluna,
                   void (TF_Nota_Entrada_Detalhe_Custo_Novo::*saida)());
    [[noreturn]] void recusa(const QString &texto, ui::DBEdit *edit);

    header::HeaderContext &m_context;
};

extern TF_Nota_Entrada_Detalhe_Custo_Novo *F_Nota_Entrada_Detalhe_Custo_Novo;
