#pragma once

// "Detalhes da Distribuição Financeira": the editor of one distribution line of the item (a row
// of the item editor's Q_Objeto_Custo_Empenho): its value, commitment or account, asset, cost
// object, a fuel item's quantity and odometer, and a plant or fleet service order with the
// quantity executed. It owns no dataset of the line: its controls bind to the item editor's
// DS_Objeto_Custo_Empenho and DS_Total_Custo, and the line's checks before the post are the item
// editor's. The classic twin differs only in width.

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/database.h>
#include <platform/ui/dialogs.h>

#include <QString>
#include <QVariant>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace header {
class HeaderContext;
}
namespace items {
class ItemEditor;
}
namespace ui {
class DBEdit;
class DBText;
class GroupBox;
class Label;
class Panel;
class SpeedButton;
} // namespace ui

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo : public TF_DetailGrid2
{
    Q_OBJECT

public:
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(items::ItemEditor &item,
                                                           header::HeaderContext &context,
                                                           QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo() override;

    /// The configuration's chart of accounts, read at every show (1: unified).
    int plano_contas_unificado = 0;

    /// The item editor's sources (not owned).
    db::DataSource *DS_Objeto_Custo_Empenho = nullptr;
    db::DataSource *DS_Total_Custo = nullptr;

    ui::Panel *PNtopo = nullptr;
    ui::DBText *DBText3 = nullptr;     // VALOR_DISTRIBUIDO
    ui::DBText *DBText4 = nullptr;     // A_DISTRIBUIR
    ui::DBEdit *DBEdit3 = nullptr;     // VALOR, the first field
    ui::GroupBox *GroupBox1 = nullptr; // "Destino"
    ui::DBEdit *DBEdit2 = nullptr;     // CODIGO_EMPENHO
    ui::SpeedButton *b_empenho = nullptr;
    ui::DBText *DBText2 = nullptr; // DESCRICAO_EMPENHO
    ui::Label *Label5 = nullptr;   // "Bem"
    ui::DBEdit *DBEdit4 = nullptr; // CODIGO_BEM
    ui::SpeedButton *b_equipamento = nullptr;
    ui::DBText *DBText5 = nullptr; // DESCRICAO_BEM
    ui::Label *Label1 = nullptr;   // "Objeto Custo"
    ui::DBEdit *DBEdit1 = nullptr; // CODIGO_OBJETO_CUSTO
    ui::SpeedButton *b_objeto_custo = nullptr;
    ui::DBText *DBText1 = nullptr;     // DESCRICAO_OBJETO_CUSTO
    ui::GroupBox *gpbFrotas = nullptr; // "Frotas"
    ui::DBEdit *edtQuantidadeComb = nullptr;
    ui::DBEdit *edtKMAtual = nullptr;
    ui::GroupBox *grpManutencaoIndustrial = nullptr; // "Manutenção Industrial"
    ui::DBEdit *DBEditQTOS = nullptr;
    ui::DBEdit *DBEditNROS = nullptr;
    ui::SpeedButton *b_pesquisaOrdemServicoFrotas = nullptr;
    ui::DBText *DBTextDescOS = nullptr;
    ui::GroupBox *gpOrdemServicoFrotas = nullptr; // "Ordem de Serviço Frotas"
    ui::DBEdit *DBEdit5 = nullptr;
    ui::DBEdit *DBEdit6 = nullptr; // NUM_OS_FROTAS
    ui::SpeedButton *b_OrdemServicoFrotas = nullptr;
    ui::DBText *DBText6 = nullptr;

    db::Query *Q_INFORMAR_EQUIPAMENTO = nullptr;
    db::Query *Q_ObjCusto = nullptr;
    /// The account facts of the line's commitment as verifica_conta_contabil last read them.
    db::Query *Q_ContaContabil = nullptr;

    void FormShow();
    /// Reads the account facts of the commitment for the document's company and sets the cost
    /// object by them: its only object filled and locked, open, or cleared and locked.
    void verifica_conta_contabil(double codigo_empenho);
    /// Re-reads the item editor's totals, so that "Distribuído" and "A Distribuir" show the
    /// stored state.
    void Atualiza_Valores();
    void DBEdit3Exit();
    void DBEdit2Exit();
    void b_empenhoClick();
    void DBEdit1Exit();
    void b_objeto_custoClick();
    void DBEdit4Exit();
    void b_equipamentoClick();
    void DBEditNROSExit();
    void b_pesquisaOrdemServicoFrotasClick();
    void DBEdit6Exit();
    void b_OrdemServicoFrotasClick();
    /// Nothing left to distribute: its message and nothing else; otherwise the base "&Novo".
    void B_NovoClick();

    /// What the line's checks before the post ask of the editor: the rows it shows.
    bool mostraBem() const;
    bool mostraFrotas() const;
    bool mostraManutencaoIndustrial() const;

protected:
    /// The classic form: the same controls, wider.
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(items::ItemEditor &item,
                                                           header::HeaderContext &context,
                                                           QWidget *owner, const QString &name,
                                                           int largura, int larguraGrupos);

private:
    db::Query &linha() const;
    db::Query &documento() const;
    db::Query &itemRow() const;
    db::Binds binds() const;
    void editaLinha();
    /// The form's height for what it shows.
    void ajustaAltura();
    /// The edits and buttons of the destination and fuel rows: free, or locked as a line made
    /// from a trip expense.
    void liberaDestino(bool livre);
    bool aplicacaoDireta() const;
    bool linhaDeDespesa() const;
    /// The generation-1 lookup over sql; a chosen value goes into the column and the exit runs.
    void pesquisa(const QString &sql, int resultado, ui::DBEdit *edit, const char *coluna,
                  void (TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::*saida)());
    [[noreturn]] void recusa(ui::MessageKind tipo, const QString &texto, ui::DBEdit *edit);

    items::ItemEditor &m_item;
    header::HeaderContext &m_context;
    /// While the show runs, focus moves run no check.
    bool m_exibindo = false;
};

extern TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo
    *F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;
