#pragma once

// What every room of the header editor stands on: the context the forms above reach, the
// components under the forms' names and the state both generations keep. Each room inherits it
// virtually, so a form that takes every room holds one of each, and a room's routine reaches the
// controls and fields as the form's own.

#include "headercontext.h"
#include "headercontrols.h"
#include "headerfields.h"
#include "planocontas.h"

#include <platform/ui/dialogs.h>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <utility>

class QObject;
class TF_DetailGrid2;

namespace db {
class Field;
}

namespace header {

class ItemServices;
class SubFormSet;

class HeaderBase : public virtual HeaderContext, public HeaderControls, public HeaderFields
{
public:
    HeaderFields &fields() override { return *this; }

    // Routines the rooms call of each other (each overridden by the room that owns it).
    // Parties.
    virtual void DBEdit1Exit(QObject *Sender) = 0;
    virtual void alternaCamposTransparentes() = 0;
    virtual void verificaPropriedadeRural() = 0;
    virtual void sugereTransportadora() = 0;
    virtual void DBEdit17Exit() = 0;
    // Category and document fields.
    virtual void exibeConsultaSefaz() = 0;
    virtual void DBEdit_ChaveAcessoNFeExit() = 0;
    virtual void DBEdit31Exit() = 0;
    virtual void DBEdit28Exit(QObject *Sender) = 0;
    virtual void configuraAbaTransporte() = 0;
    virtual void ExibeChaveAcesso() = 0;
    // Totals.
    virtual void AtualizaValorNota() = 0;
    /// The items' sums into the document as `AtualizaValorNota` copies them, left unsaved.
    virtual void copiaSomasParaNota() = 0;
    virtual void Valor_Total() = 0;
    virtual void somaInvoices() = 0;
    // Taxation.
    virtual void RecalculaImpostoItens() = 0;
    virtual void b_gera_tributacaoClick() = 0;
    virtual void atualizaGridTributacao() = 0;
    virtual bool Valida_GeracaoTitPagar_ImpostosRetidos(double sequencial_nota_entrada) = 0;
    // Of the items and distribution rooms.
    virtual QVariant Observacao_Imposto(double cfop, double Tipo_Imposto, double Tipo_Tributacao,
                                        double Codigo_empresa) = 0;
    virtual void AjustaDiferencaRateioNota(double descontos, double despesas,
                                           double sequencial_nota) = 0;
    // Tax-authority checks.
    virtual void ConsultaSituacaoSefaz() = 0;
    // The showing.
    /// The party edits on the supplier (Devolucao other than 1) or on the customer (1).
    virtual void HabilitaFornecedorOuCliente(int Devolucao) = 0;
    virtual void configuraAbaEnergia() = 0;
    virtual void exibePageControlInferior() = 0;
    virtual void colunasRecepcaoMaterial() = 0;
    virtual void applyCommissionPanels() = 0;
    /// The requester of a purchase approved by workflow, asked for when the category requires
    /// neither purchase orders nor an expense contract.
    virtual void applyRequesterPanel() = 0;
    virtual void exibePlacaVeiculo(bool visible) = 0;
    virtual void PageControl1Change(QObject *Sender) = 0;
    virtual void Edit1Exit() = 0;
    virtual void ativaDesativaTela(bool status) = 0;
    virtual void habilitaTelaAnalise(bool enable) = 0;
    virtual void exibeHistoricoOrdemCompra() = 0;
    virtual void validaDadosImportacao() = 0;
    virtual void verificaRegraFinanceira() = 0;
    // Of the close, divergences and payables rooms.
    /// The conference tab's list of the document's divergences.
    virtual void reabreConferenciaCompra() = 0;
    virtual bool existemItensCompostos() = 0;
    /// "Conferência" shown: the console's sub-tabs by the company's parameter, then the sub-tab's.
    virtual void TabSheetConferenciaShow() = 0;
    virtual void verificaWorkflow() = 0;
    virtual void aplicaRegrasTitulosPagar() = 0;
    // Of the divergences room, for the close's evaluation.
    /// The document's obligatory ("O") and warning ("A") rows the evaluation counts, by the
    /// policy's `divergenceCountsSkipResolved`.
    virtual std::pair<int, int> contaDivergencias(const QVariant &chave) = 0;
    // Of the contract and commission links.
    virtual void edtParcelaExit() = 0;
    // Of the parties, for the reception lookup.
    virtual void DBEdit16Exit() = 0;

    /// The forms the header created (null before its creation and after its destruction).
    virtual SubFormSet *subForms() const = 0;
    /// The item editor the header created (null without one): the one among subForms(), unless
    /// the form creates it alone.
    virtual ItemServices *itemServices() const;

    /// The tax-authority check's result icons beside the key (hidden at first; the showing
    /// hides them again).
    ui::SpeedButton *SBResultadoSefazOk = nullptr;
    ui::SpeedButton *SBResultadoSefazErro = nullptr;

    /// The configuration row read by the showing.
    QVariantMap m_configuracao;
    /// A configuration column as the showing read it (0 when empty).
    int configInt(const char *coluna) const;
    /// "Data_Sistema_Custo_NE" as the showing read it.
    QVariant inicioSistemaCusto() const;
    /// The chart of accounts as the showing read it into `plano_contas_unificado`.
    PlanoContas planoContas() const { return PlanoContas(plano_contas_unificado); }
    /// A category of material reception counts pieces, not weights: the quantity columns of the
    /// note, reception, complement, return and difference go, their weight columns read
    /// "Quantidade".
    bool vRecepcaoMaterial = false;

    // The document row.
    db::Field &campo(const char *name);
    /// The document row into edit unless it is in edit or insert.
    void emEdicao();
    QString situacao() const;
    bool inserting() const;
    bool editing() const;
    bool emEdicaoOuInsercao() const;
    QVariant documentKey() const;
    /// Closes q, binds the document key to its key parameter and opens it.
    void reopenByKey(db::Query *q,
                     const QString &param = QStringLiteral("sequencial_nota_entrada"));
    /// `Grava` of the document row (from edit) and back into edit.
    void saveAndEdit();
    /// A block on the document's key (`:sequencial_nota`) that commits on its own.
    void runCommittingBlock(const char *sql);

    // Refusals.
    /// The refusal's message (raised instead during an import run).
    void avisaRecusa(const QString &mensagem, ui::MessageKind icone = ui::MessageKind::Error);
    /// The refusal's message, then the silent abort.
    [[noreturn]] void refuse(const QString &mensagem,
                             ui::MessageKind icone = ui::MessageKind::Error);

    /// A lookup button's work: focus edit, run pesquisa, and a choice goes to the edit's field
    /// before its exit (sair) checks it like a typed value.
    void pesquisaCampo(ui::DBEdit *edit, const std::function<QVariant()> &pesquisa,
                       const std::function<void()> &sair);

    // State of the showing and of the fields' exits.
    bool V_Carrega_CPF_CNPJ = false;
    QString vCGCFornecedorold;
    double v_codigo_fornecedor_old = 0;
    double v_codigo_cliente_old = 0;
    double codigo_fornecedor_pesquisa_lupa = 0;
    QString v_codigo_modelo_documento_old;
    double v_sequencial_categoria_entrada_old = 0;
    /// 0 while the row is being inserted, 1 otherwise.
    int auxT = 0;
    double numero_antigo = 0;
    int v_larguracoluna = 193;
    double new_total_produtos = 0;
    double old_total_produtos = 0;
    double new_descontos = 0;
    double old_descontos = 0;
    double new_despesas_acessorias = 0;
    double old_despesas_acessorias = 0;

    // The form itself.
    /// The header's record editor: its save (`Grava`), "&Novo" and the focused edit's exit.
    TF_DetailGrid2 &editor();

    // More routines the rooms call of each other.
    /// Close room: `saveAndEdit` of a close or a discharge.
    virtual void gravaFechamento() = 0;
    /// Distribution room: the imported document's items re-posted with their unit cost again.
    virtual void atualizaDadosCustoMedioUnitario() = 0;
    /// Payables room: the buttons' states by the current title.
    virtual void controlaBotoesTitulosPagar() = 0;
    /// Items room: the document's totals from its items and its automatic tax lines again.
    virtual void refazNotaDosItens() = 0;
    /// While set, an item's post leaves refazNotaDosItens to whoever re-posts every item, and the
    /// item editor's supplier code waits for the row the re-posts end on.
    bool m_notaRefeitaNoFim = false;
    /// Distribution room: every item whose distribution diverges listed, then the abort.
    virtual void verificaDivergenciaRateioItem() = 0;
    /// Totals room, after the orders changed: the weight and the products total's exit.
    virtual void PesoNota() = 0;
    virtual void DBEdit7Exit() = 0;
    // Return occurrence reports: a linked report's order collected by card, and the category's
    // request for reports.
    virtual bool boletimPedidoCartao(const QVariant &sequencial_nota_entrada) = 0;
    virtual void SetsolicitarBoletimOcorrencia(double valor) = 0;

private:
    const db::Query *nota() const { return const_cast<HeaderBase *>(this)->documento(); }
};

} // namespace header
