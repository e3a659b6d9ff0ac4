#pragma once

// What every room of the header editor stands on: the context the forms above reach, the
// components under the forms' names and the state both generations keep. Each room inherits it
// virtually, so a form that takes every room holds one of each, and a room's routine reaches the
// controls and fields as the form's own.

#include "headercontext.h"
#include "headercontrols.h"
#include "headerfields.h"

#include <platform/ui/dialogs.h>

#include <QString>
#include <QVariant>

#include <functional>

class TF_DetailGrid2;

namespace db {
class Field;
}

namespace header {

class SubFormSet;

class HeaderBase : public virtual HeaderContext, public HeaderControls, public HeaderFields
{
public:
    HeaderFields &fields() override { return *this; }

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
    /// The forms the header created (null before its creation and after its release).
    virtual SubFormSet *subForms() const = 0;

    // Routines the rooms call of each other.
    /// Close room: `saveAndEdit` of a close or a discharge.
    virtual void gravaFechamento() = 0;
    /// Distribution room: the imported document's items re-posted with their unit cost again.
    virtual void atualizaDadosCustoMedioUnitario() = 0;
    /// Payables room: the buttons' states by the current title.
    virtual void controlaBotoesTitulosPagar() = 0;
    /// Divergences room: the conference tab's list of the document's divergences.
    virtual void reabreConferenciaCompra() = 0;
    /// Display room: the screen editable or not.
    virtual void ativaDesativaTela(bool status) = 0;
    /// Display room: the financial rule of a close.
    virtual void verificaRegraFinanceira() = 0;
    /// Parties room: the rural-property panel of the party.
    virtual void verificaPropriedadeRural() = 0;
    /// Category room: the tax-authority query of the typed key offered or not.
    virtual void exibeConsultaSefaz() = 0;
    /// Category room: the transport tab by the document's category.
    virtual void configuraAbaTransporte() = 0;
    /// Taxation room: "Processar", the automatic tax lines made again.
    virtual void b_gera_tributacaoClick() = 0;
    /// Items room: the document's totals from its items and its automatic tax lines again.
    virtual void refazNotaDosItens() = 0;
    /// While set, an item's post leaves refazNotaDosItens to whoever re-posts every item.
    bool m_notaRefeitaNoFim = false;
    /// Totals room: the items' sums into the document, saved and back into edit.
    virtual void AtualizaValorNota() = 0;
    /// Totals room: VALOR_TOTAL from the other totals.
    virtual void Valor_Total() = 0;
    /// Display room: the purchase-order history of the current item.
    virtual void exibeHistoricoOrdemCompra() = 0;
    /// Display room: the import data of an item of an import category.
    virtual void validaDadosImportacao() = 0;
    /// Distribution room: every item whose distribution diverges listed, then the abort.
    virtual void verificaDivergenciaRateioItem() = 0;
    /// Taxation room: false after its message when a withheld tax has no payables parameters.
    virtual bool Valida_GeracaoTitPagar_ImpostosRetidos(double sequencial_nota_entrada) = 0;
    /// Category room: the access-key panel by the document's model.
    virtual void ExibeChaveAcesso() = 0;
    /// Display room: the screen of a document under the purchasing analysis.
    virtual void habilitaTelaAnalise(bool enable) = 0;

private:
    const db::Query *nota() const { return const_cast<HeaderBase *>(this)->documento(); }
};

} // namespace header
