#pragma once

// "Título Pagar Detalhe": the editor of one payable title. It has no master dataset of its own:
// its controls bind to F_Titulo_Pagar.DS_TituloPagar and MainTable is the host's Q_TituloPagar,
// so it always edits the host's current row. It owns the title's child datasets and the five
// sub-forms that edit the child rows.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/services/titulopagarhost.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace header {
struct HeaderFields;
}
namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class CxDBDateEdit;
class DBCalcEdit;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBMemo;
class DBText;
class Edit;
class GridBandedTableView;
class GridTableView;
class GroupBox;
class Label;
class MenuItem;
class PageControl;
class Panel;
class PopupMenu;
class SpeedButton;
class TabSheet;
class ToolButton;
} // namespace ui

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2, public header::TituloPagarDetalheServices
{
    Q_OBJECT

public:
    /// The controls bind to F_Titulo_Pagar.DS_TituloPagar: the host exists, under that name,
    /// before the editor.
    explicit TF_Titulo_Pagar_Detalhe(QWidget *owner);
    ~TF_Titulo_Pagar_Detalhe() override;

    TF_DetailGrid2 *editor() override { return this; }

    // Form state (AtivaOuDesativa, v_nota_entrada_fechado and nao_gravou come from
    // TituloPagarDetalheServices).
    /// 1 once instalments were generated in the current show.
    int gerou_parcela = 0;
    /// The user may change the distribution of an approved or seen title.
    bool altera_distribuicao = false;
    int plano_contas_unificado = 0;
    /// Item index of the origin group when it received the focus.
    int oldOrigem = 0;
    /// Q_Baixa's SQL as designed.
    QString sql_baixa;

    // Tool bar
    ui::ToolButton *ToolButton1;
    ui::SpeedButton *b_parcela;

    // Header panel
    ui::Panel *Panel1;
    ui::DBEdit *DBEdit13; // CODIGO_EMPRESA_LOCAL
    ui::SpeedButton *B_Local;
    ui::DBText *DBText1;  // RAZAO_SOCIAL_LOCAL
    ui::DBEdit *DBEdit20; // CODIGO_EMPRESA
    ui::SpeedButton *b_Empresa;
    ui::DBText *DBText2;  // RAZAO_SOCIAL_EMPRESA
    ui::DBEdit *DBEdit15; // CODIGO_ESPECIE
    ui::SpeedButton *B_Especie;
    ui::DBText *DBText3; // DESCRICAO_ESPECIE_TITULO
    ui::DBEdit *DBEdit1; // NUMERO_TITULO
    ui::DBEdit *DBEdit2; // CODIGO_FORNECEDOR
    ui::SpeedButton *b_Fornecedor;
    ui::DBText *DBText4;  // RAZAO_SOCIAL_FORNECEDOR
    ui::DBText *DBText5;  // CGC_FORNECEDOR
    ui::Label *Label40;   // "Contrato"
    ui::DBEdit *DBEdit18; // ID_CONTRATO
    ui::SpeedButton *B_Contrato;
    ui::Label *lblDocumento;
    ui::DBEdit *dbdtDocumento; // DOCUMENTO
    ui::SpeedButton *b_Matricula;
    ui::DBText *DBText6; // SEQUENCIAL_TITULO_PAGAR
    ui::Label *Label46;
    ui::DBText *DBText32; // COTACAO_DIA
    ui::Label *Label32;   // "Emissão"

    ui::PageControl *PageControl1;

    // "Documento"
    ui::TabSheet *TabSheet1;
    ui::Label *Label6;           // "Emissão" / "Movimento"
    ui::DBDateEdit *DBDateEdit1; // DATA_EMISSAO
    ui::DBDateEdit *DBDateEdit2; // DATA_VENCIMENTO_ORIGINAL
    ui::DBDateEdit *DBDateEdit3; // DATA_VENCIMENTO
    ui::DBEdit *DBEdit4;         // CODIGO_INDICE
    ui::SpeedButton *b_indice;
    ui::DBText *DBText7;               // DESCRICAO_INDICE
    ui::DBEdit *DBEdit7;               // VALOR
    ui::DBEdit *dbMultaPerc;           // JUROS_MULTA
    ui::DBEdit *DBEdit8;               // MULTA
    ui::DBEdit *dbMoraPerc;            // JUROS_MORA
    ui::DBEdit *DBEdit9;               // MORA_DIARIA
    ui::DBEdit *DBEdit12;              // VALOR_JUROS
    ui::DBEdit *dbEdtTaxaBoleto;       // TAXA_BOLETO
    ui::DBCalcEdit *AdrockDBCalcEdit4; // DESCONTO
    ui::DBComboBox *DBComboBox1;       // DESC_TIPO_DESCONTO
    ui::DBDateEdit *DBDateEdit4;       // DATA_DESCONTO
    ui::DBEdit *DBEdit16;              // DESCONTO_DIARIO
    ui::DBEdit *DBEdit10;              // CODIGO_BANCO
    ui::SpeedButton *b_Banco;
    ui::DBText *DBText8;  // NOME_BANCO
    ui::DBEdit *DBEdit11; // NUMERO_TITULO_BANCO
    ui::DBEdit *DBEdit14; // DESPESAS
    ui::DBText *DBText9;  // ABATIMENTO
    ui::DBText *DBText13; // VALOR_ATUALIZADO
    ui::Label *Label45;
    ui::DBText *DBText28; // COTACAO_DIA
    ui::Panel *pnlFechamentoCambio;
    ui::CxDBDateEdit *cxDBDateEdit1; // DATA_FECHAMENTO_CAMBIO
    ui::DBEdit *DBEdit3;             // VALOR_FECHAMENTO_CAMBIO
    ui::GroupBox *GroupBox1;         // "Usuários"
    ui::PageControl *pgcObservacao;
    ui::TabSheet *tsObservacao;
    ui::TabSheet *tsObservacaoPagEletronico;
    ui::DBMemo *edmObservacao;              // OBSERVACAO
    ui::DBMemo *edmObservacaoPagEletronico; // OBSERVACAO_PAGFOR

    // "Distribuição Financeira"
    ui::TabSheet *TabSheet2;
    ui::Panel *Panel12; // distribution-table strip
    ui::Label *Label43;
    ui::Edit *Edit2;
    ui::SpeedButton *SpeedButton4;
    ui::Label *Label44;
    ui::SpeedButton *SpeedButton5;
    ui::DBGrid *DBGrid2;
    ui::DBText *DBText14; // VALOR
    ui::DBText *DBText16; // VALOR_DISTRIBUIDO
    ui::DBText *DBText12; // A_DISTRIBUIR
    ui::SpeedButton *b_adiciona;
    ui::SpeedButton *b_modifica;
    ui::SpeedButton *b_exclui;

    // "Favorecido"
    ui::TabSheet *tbFavorecido;
    ui::DBEdit *edtFavorecido; // CODIGO_FAVORECIDO
    ui::SpeedButton *btnFavorecido;
    ui::DBText *txtFavorecido; // RAZAO_FAVORECIDO
    ui::Label *lblCNPJ;
    ui::DBEdit *txtCNPJ;    // CGC_FAVORECIDO (its mask follows the person type)
    ui::DBText *txtBanco;   // BANCO_FAV
    ui::DBText *txtAgencia; // CODIGO_AGENCIA_FAV
    ui::DBText *txtConta;   // CONTA_CORRENTE_FAV

    // "Modalidade Pagamento"
    ui::TabSheet *TabSheet4;
    ui::DBText *DBText17; // VALOR_CARTEIRA
    ui::DBGrid *DBGrid3;
    ui::SpeedButton *SpeedButton1;
    ui::SpeedButton *SpeedButton2;
    ui::SpeedButton *SpeedButton3;
    ui::PopupMenu *PopupMenu3;
    ui::MenuItem *Adiciona3;
    ui::MenuItem *Modifica3;
    ui::MenuItem *Exclui3;

    // "Histórico Pagamento"
    ui::TabSheet *TabSheet3;
    ui::DBGrid *DBGrid1;
    ui::Panel *Panel3; // summary
    ui::Panel *pLegenda;
    ui::Panel *pMoedaNacional;
    ui::Panel *pCotacao;
    ui::Panel *pMoedaEstrangeira;
    ui::Label *lbMoedaNacional;
    ui::Label *lbMoedaEstrangeira;
    ui::DBText *DBText18; // "Original"
    ui::DBText *DBText19; // "Atualizado"
    ui::Label *LbNacional;
    ui::DBText *DBText10; // VALOR_LIQUIDADO_N
    ui::Label *LbEstrangeira1;
    ui::DBText *DBText27; // VALOR_LIQUIDADO1_E
    ui::DBText *DBText41;
    ui::Label *LbEstrangeira2;
    ui::DBText *DBText15; // VALOR_LIQUIDADO2_E
    ui::DBText *DBText43;
    ui::Label *Label42;   // "Em Aberto"
    ui::DBText *DBText11; // VALOR_ABERTO, or the row's VALOR_ATUALIZADO without history
    ui::DBText *DBText35;
    ui::DBText *DBText42;
    ui::SpeedButton *b_imprimir;

    // "Ocorrências"
    ui::TabSheet *TabSheet5;
    ui::DBGrid *DBGrid4;
    ui::SpeedButton *b_add_ocorrencia;
    ui::SpeedButton *b_del_ocorrencia;
    ui::PopupMenu *PopupMenu4;
    ui::MenuItem *Adiciona2;
    ui::MenuItem *Exclui2;

    // "Anexos"
    ui::TabSheet *tabAnexos;
    ui::GridTableView *cxGridAnexos;
    ui::Panel *Panel26;
    ui::SpeedButton *B_AdicionaAnexos;
    ui::SpeedButton *B_ModificaAnexos;
    ui::SpeedButton *B_ExcluiAnexos;

    // "Nota Entrada" / "Compensação"
    ui::TabSheet *TabSheet6;
    ui::GroupBox *gbNotaEntrada;
    ui::GridTableView *cxGridDBTableView2;
    ui::SpeedButton *SpeedButton6;
    ui::SpeedButton *B_AnexosNotaEntrada;
    ui::Panel *p_Total;
    ui::GroupBox *gbTipoBaixa;
    ui::GridTableView *cxGridDBTableView1;

    // "Histórico Cancelamento PagFor"
    ui::TabSheet *TabSheet7;
    ui::GridBandedTableView *DBGrid6;

    // "Conversão"
    ui::TabSheet *tbs_Conversao;
    ui::DBGrid *dbg_Origem;
    ui::DBGrid *dbg_Destino;

    // "Títulos de Adiantamento"
    ui::TabSheet *tabTitulosAdiantamento;
    ui::GridTableView *grdTitulosAdiantamento;

    // "Hist. Cancelamento Baixa"
    ui::TabSheet *tbHistoricoCancelamentoBaixa;
    ui::GridTableView *grdHistorico;

    /// Parameter :Chave.
    db::Query *Q_Total;
    /// The title's distribution rows (:SEQUENCIAL_TITULO_PAGAR); closed until the editor opens it.
    db::Query *Q_Custo_Titulo_Pagar;
    db::DataSource *DS_Custo_Titulo_Pagar;

    // The other child datasets, declared with their SQL before the controls are built (the grids
    // bind to their sources); each parameter naming the title takes the current row's key.
    db::Query *Q_Baixa = nullptr;
    db::DataSource *DSQ_Baixa = nullptr;
    db::Query *Q_Resumo = nullptr;
    db::DataSource *DS_Resumo = nullptr;
    db::Query *Q_ConfigNorva = nullptr;
    db::Query *Q_Aux = nullptr;
    db::Query *Q_ValorAtualizado = nullptr;
    db::Query *Q_Total_Custo = nullptr;
    db::DataSource *DS_Total_Custo = nullptr;
    db::Query *Q_Titulo_Modalidade = nullptr;
    db::DataSource *DS_Titulo_Modalidade = nullptr;
    db::Query *Q_Total_Modalidade = nullptr;
    db::Query *Q_HistoricoOcorrencia = nullptr;
    db::DataSource *DS_HistoricoOcorrencia = nullptr;
    db::Query *Q_TituloPagarAnexos = nullptr;
    db::DataSource *DS_TituloPagarAnexos = nullptr;
    db::Query *Q_NotaEntrada = nullptr;
    db::DataSource *DS_NotaEntrada = nullptr;
    db::DataSource *Ds_Total = nullptr;
    db::Query *Q_TipoBaixa = nullptr;
    db::DataSource *DS_TipoBaixa = nullptr;
    db::Query *Q_TitulosAdiantamento = nullptr;
    db::DataSource *DS_TitulosAdiantamento = nullptr;
    db::Query *Q_Conversao = nullptr;
    db::DataSource *ds_Conversao = nullptr;
    db::Query *Q_ConversaoOrigem = nullptr;
    db::DataSource *ds_ConversaoOrigem = nullptr;
    db::Query *Q_ConversaoDestino = nullptr;
    db::DataSource *ds_ConversaoDestino = nullptr;
    db::Query *Q_Cotacao = nullptr;
    db::DataSource *DS_Cotacao = nullptr;
    db::Query *Q_HistoricoCancelamentoPagFor = nullptr;
    db::DataSource *DTS_HistoricoCancelamentoPagFor = nullptr;
    db::Query *Q_HistoricoCancelamento = nullptr;
    db::DataSource *dsHistoricoCancelamento = nullptr;

    /// The base creation, the five sub-forms in order, the origin buttons.
    void FormCreate();
    /// Releases the sub-forms in the order of their creation.
    void FormDestroy();
    /// The close protocol: the save question (No sets nao_gravou), the browse's refresh after
    /// instalments, the due-term check, then the controls the show may have locked.
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    void PageControl1Change();
    void B_NovoClick();
    void b_parcelaClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();

    /// Posts DataSet and applies its cached updates in one unit of work (the title with its
    /// commit hook), then edits it again; on an error the unit is rolled back, the dataset
    /// returns to edit and the error passes on.
    void Gravar(db::Query *DataSet);

    // Routines of the show's tabs (habilita_origem_previsao is neutral: it does nothing).
    void ExibePaineisMoeda(bool show);
    void habilita_origem_previsao();

    // --- Cost distribution (titulopagardetalhecusto*.cpp) ---------------------------------------
    db::UpdateSql *Upd_Custo_Titulo_Pagar = nullptr;
    /// Aborts (after its error) when the title's stored distribution does not add up to its
    /// value, to the cent; only while the title may be changed, for a species that requires it.
    void Verifica_Rateio();
    /// The distribution permission for "adicionar", "alterar" or "excluir": true, or the
    /// refusal's message and db::Abort.
    bool VerificaPermissaoDistribuicao(const QString &acao);
    /// The server rebuilds an invoice title's distribution (no rows, or a changed value) in one
    /// unit of work, joining a save under way; a view-only opening outside a save rebuilds
    /// nothing. When geraCusto is set it runs instead (the callers' tests observe the calls).
    void GeraCustoTituloPagar();
    std::function<void()> geraCusto;
    /// Creates Q_Custo_Titulo_Pagar with its update object, Q_Total_Custo and their sources.
    void declaraDistribuicao();
    /// The rows' events and the distribution-table strip.
    void ligaDistribuicao();
    void Q_Custo_Titulo_PagarAfterInsert(db::Query &DataSet);
    /// The rules a row passes before it is posted; a refusal shows its message and aborts.
    void Q_Custo_Titulo_PagarBeforePost(db::Query &DataSet);
    /// Leaves the regeneration due for after the row's apply (aposAplicarCusto).
    void Q_Custo_Titulo_PagarAfterPost(db::Query &DataSet);
    void Q_Custo_Titulo_PagarBeforeDelete(db::Query &DataSet);
    void Q_Total_CustoAfterOpen(db::Query &DataSet);
    /// The totals display: Q_Total_Custo re-opened for the host's current title.
    void atualizaTotalCusto();
    /// The line editor's commit hook: the regeneration a posted row left due, in the save's unit.
    void aposAplicarCusto();
    /// After the line editor's save: shows the rows a regeneration inside it rebuilt.
    void aposGravarCusto();
    void SpeedButton4Click();
    void Edit2Exit();
    /// Saves the title when needed, then distributes it by the table of Edit2 after a question.
    void SpeedButton5Click();

    // The editor's own datasets, its payment-history captions and its show sequence
    // (titulopagardetalhedata.cpp, titulopagardetalheshow.cpp).
    /// Creates the child datasets (before the controls bind to them).
    void declaraDatasets();
    /// Display formats; "Em Aberto" from the history, or the row's updated value without one.
    void Q_BaixaAfterOpen(db::Query &DataSet);
    /// CIFRA of an index; empty when it has none.
    QString CifraIndice(const QVariant &codigoIndice);
    /// The history's payments outside payment modalities, reversals subtracted; Q_Baixa stays
    /// open with that filter until its next re-open.
    double TotalPagoForaModalidade();
    /// Re-opens Q_Baixa for the current title from sql (its designed text when empty).
    void abreBaixa(const QString &sql = {});
    /// The payment-history captions and currency lines (each caption its base text and one
    /// symbol, however often the editor is shown).
    void LegendasHistorico();
    /// The show sequence, at every show and after "&Novo".
    void FormShow();
    /// The locks that depend on whether the title may be changed in this opening.
    void AtivaDesativaControle();
    /// Whether a header's payables action hands a new title over (its flag "Adiciona"; the
    /// unified header's "AdicionaImpostoRetido" does not).
    static bool adicionaTitulo(const header::HeaderFields &campos);
    /// Closes q and opens it again with every parameter naming the title set to its key.
    void reabre(db::Query *q);
    // Origin rules of the show, neutral (they do nothing): the "Conversão" and "Folha Pagamento"
    // buttons, and the payroll lock.
    void botoesOrigem();
    void travaFolhaPagamento();

    // Document fields and values
    /// Re-opens Q_ValorAtualizado; a row in edit takes its updated value and ValorLiquidoHoje.
    void Calcula_Valor_Liquido();
    /// The amount payable on hoje of a title row (VALOR with abatement, charges once past the
    /// due date, discounts, boleto fee); 0 for a settled title.
    static double ValorLiquidoHoje(const db::Query &titulo, const QDate &hoje);
    /// The same for the host's current row on the workstation's date.
    double ValorLiquidoHoje();
    /// The exchange-closing panel only for a foreign index; hidden, it empties its two columns.
    void AjustaFechamentoCambio();
    /// A collection location configured for the company and user fills and locks the location.
    void AplicaLocalCobranca();
    /// Refuses (raises "Empresa não permitida!", focusing controle) a company the user may not use.
    void VerificaEmpresaPermitida(const QVariant &codigo, QWidget *controle);
    /// The index value at the server's date; 1 without one.
    double CotacaoIndiceHoje(const QVariant &codigoIndice);
    /// The title number as stored: symbols become "." and accented vowels plain ones.
    static QString NumeroTituloLimpo(const QString &digitado);
    void DBEdit20Exit(QWidget *Sender);
    void DBEdit13Exit(QWidget *Sender);
    void DBEdit15Exit();
    void DBEdit1Exit();
    void DBEdit2Exit();
    void DBDateEdit2Exit();
    void DBEdit4Exit();
    void DBEdit10Exit();
    void dbMultaPercExit();
    void dbMoraPercExit();
    void DBEdit12Exit();
    void DBEdit16Exit();
    void AdrockDBCalcEdit4Exit();
    /// The discount's limit date may not pass the due date (the fine's and the date's exit).
    void verificaDataDesconto();
    /// Focuses edit, opens a lookup; a choice goes into the edit's column and runs sair.
    void pesquisa(ui::DBEdit *edit, const std::function<QVariant()> &abre,
                  const std::function<void()> &sair);
    /// The lookups (click and F3) and the exits of these fields.
    void ligaDocumento();

    // Value exits and the save
    /// Q_Cotacao's parameters: the origin chosen in the group, the row's exchange value, index
    /// and issue date.
    void Q_CotacaoBeforeOpen(db::Query &DataSet);
    void Q_CotacaoAfterOpen(db::Query &DataSet);
    /// The exit of the value and of the exchange-closing value: the distribution, the fine and
    /// the daily interest follow the value; a title being inserted also takes its totals and
    /// exchange columns from it.
    void DBEdit7Exit(QObject *Sender);
    void dbEdtTaxaBoletoExit(QObject *Sender);
    /// A discount up to a date and a daily discount exclude each other.
    void DBComboBox1Exit(QObject *Sender);
    /// Refuses an empty due date; clears a discount date later than the due date.
    void DBDateEdit3Exit(QObject *Sender);
    /// The number and species checks, then the base save and close.
    void B_GravaClick();
    /// Attaches the handlers above.
    void ligaValoresEGrava();

    // Payment-modality rows (titulopagardetalhemodalidade.cpp; SQL in payables::modalidadesql).
    db::UpdateSql *Upd_Titulo_Modalidade = nullptr;
    /// Q_Titulo_Modalidade (cached, with Upd_Titulo_Modalidade), its source and
    /// Q_Total_Modalidade, with the rows' events.
    void declaraModalidade();
    /// Display formats, the add button, the title's uncovered value (VALOR_CARTEIRA, saved with
    /// the title only in an opening that may change it), the payee's lock.
    void Q_Titulo_ModalidadeAfterOpen(db::Query &DataSet);
    /// The defaults of a new row; its value is what the pending rows leave of the updated value.
    void Q_Titulo_ModalidadeAfterInsert(db::Query &DataSet);
    /// The checks and completions of a row before it is posted; a refusal aborts silently after
    /// its message.
    void Q_Titulo_ModalidadeBeforePost(db::Query &DataSet);
    /// The payee's CPF or CNPJ, while the configuration asks for it.
    void ValidaFavorecidoModalidade(db::Query &DataSet);
    /// The entered less rejected modality total less the settled one (Q_Total_Modalidade
    /// re-opened).
    double TotalModalidadePendente();
    /// value x 10^digits rounded half to even, divided by 100.
    static double ArredondaValor(quint8 digits, double value);

private:
    void buildToolBar();
    void buildHeaderPanel(db::DataSource *ds);
    void buildDocumento(db::DataSource *ds);
    void buildDistribuicao(db::DataSource *ds);
    void buildFavorecido(db::DataSource *ds);
    void buildModalidade(db::DataSource *ds);
    void buildHistoricoPagamento(db::DataSource *ds);
    void buildOcorrencias();
    void buildAnexos();
    void buildNotaEntrada();
    void buildOutrasAbas();

    void ligaComandos();
    /// SEQUENCIAL_TITULO_PAGAR of the host's current title.
    QVariant chaveTitulo() const;
    /// The title's VALOR differs from the value it was read with.
    bool valorAlterado() const;
    /// The controls the close enables again.
    std::vector<QWidget *> controlesReabertos() const;
    /// The host's search again with its default filters, after instalments.
    void atualizaNavegacao();
    /// The close's due-term check; m_prazoMinimo holds the minimum it found.
    bool prazoVencimentoRecusado();
    qint64 m_prazoMinimo = 0;

    // Cost distribution
    /// A change of an invoice title's distribution is refused (rule 7 and the delete).
    bool distribuicaoDaNotaBloqueada() const;
    /// The row rules of the chart of accounts (1 to 3).
    void regrasPlanoContas(db::Query &custo, bool unificado);
    /// The title may only be shown in this opening.
    bool somenteVisualizacao() const;
    bool m_custoPendente = false;
    bool m_reabreCusto = false;
    bool m_gerandoCusto = false;

    static void commitHook(bool deleting);
};

extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;
