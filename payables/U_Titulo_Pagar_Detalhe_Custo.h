#pragma once

// "Distribuição Financeira": the line editor of one distribution row of the title editor's
// Q_Custo_Titulo_Pagar (its MainTable while it is shown). Its controls bind to the title editor's
// data sources; the rules a row passes at posting are the title editor's. In the unified chart
// of accounts the commitment is an account number, resolved to its account's cost objects.

#include <framework/forms/C_DetailGrid2.h>

#include <QVariant>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DBMemo;
class DBText;
class GroupBox;
class Label;
class Panel;
class SpeedButton;
} // namespace ui

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2
{
    Q_OBJECT

public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(QWidget *owner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Custo() override;

    /// 1: unified chart of accounts, 0: classic (read at every show).
    int plano_contas_unificado = 0;

    ui::DBText *DBText13; // VALOR_DISTRIBUIDO
    ui::DBText *DBText12; // A_DISTRIBUIR, or the title's VALOR without stored rows
    ui::DBEdit *DBEdit1;  // VALOR
    ui::GroupBox *GroupBox1;
    ui::Label *Label3;   // "Empenho" / "Conta Contábil"
    ui::DBEdit *DBEdit3; // CODIGO_EMPENHO
    ui::SpeedButton *b_empenho;
    ui::DBText *DBText2; // DESCRICAO_EMPENHO
    ui::DBEdit *DBEdit2; // CODIGO_OBJETO_CUSTO
    ui::SpeedButton *b_objeto;
    ui::DBText *DBText1; // DESCRICAO_OBJETO_CUSTO
    ui::Label *L_Conta_Contabil;
    ui::DBMemo *DBMemo1; // OBSERVACAO
    ui::Panel *Panelhistorico;
    ui::DBEdit *DBEdit4; // CODIGO_HISTORICO
    ui::SpeedButton *btn_historico;
    ui::DBText *DBText4; // DESCRICAO_HISTORICO

    /// The account facts of a commitment for the title's company (`codigo_empenho`,
    /// `possui_centro_custo`, `possui_objeto_custo`, `codigo_objeto_custo`,
    /// `codigo_conta_contabil`, `conta`, `descricao`); left open for the row rules.
    db::Query *Q_ContaContabil;

    void FormShow();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    /// Refuses an empty commitment, then the base save and close.
    void B_GravaClick();
    /// The base save, then the rows a regeneration inside it rebuilt are shown.
    void Grava() override;

    /// The account resolution of the unified chart: the account facts of the commitment; an
    /// account with one cost object fills and locks it, one taking none clears and locks it.
    void verifica_conta_contabil(const QVariant &codigo_empenho);
    /// Re-opens Q_ContaContabil for the commitment and the title's company.
    void abreContaContabil(const QVariant &codigo_empenho);
    /// The facts as numbers (0 without an account).
    int possuiObjetoCusto() const;
    int possuiCentroCusto() const;
    QVariant codigoContaContabil() const;

    void b_empenhoClick();
    void DBEdit3Exit();
    void b_objetoClick();
    void DBEdit2Exit();
    void btn_historicoClick();
    void DBEdit4Exit();

private:
    db::Query &custo() const;
    QVariant empresa() const;
    /// Puts the row into edit unless it is being edited or inserted.
    void editaLinha();
    /// A refusal of an exit: the warning, the focus back to edit, the silent abort.
    [[noreturn]] void recusaSaida(const QString &texto, ui::DBEdit *edit);
    static void commitHook(bool deleting);
};

extern TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo;
