// The item's social-security withholding page "Previdência": whether the item bears the
// withholding, its tax type and service classification, the principal and additional withholdings
// computed by the database (or typed while released), the amounts subcontractors withheld and
// those not withheld by proceedings (their own dialog), and the totals.

#include "U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "itemeditor.h"
#include "itemprevidenciasql.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

#include <QEvent>
#include <QMouseEvent>

#include <memory>

namespace items {

namespace {

// A null query counts as not editing. The handlers ask this before writing, because edits are also
// left and boxes clicked while the row is only being read.
bool emEdicao(const db::Query *q)
{
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

/// Runs a handler when its widget receives one kind of event: a label's click (a link), a
/// page's show.
class AoEvento : public QObject
{
public:
    // The watched widget becomes the parent, so the filter lives exactly as long as the widget and
    // callers need not keep the pointer.
    AoEvento(QWidget *alvo, QEvent::Type tipo, std::function<void()> acao)
        : QObject(alvo), m_tipo(tipo), m_acao(std::move(acao))
    {
        alvo->installEventFilter(this);
    }

protected:
    // Answers false on every path, so the widget still handles the event itself after the handler
    // has run.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != m_tipo)
            return false;
        // An event filter sees a mouse release before the widget can drop it for being disabled,
        // so the enabled state has to be tested here; otherwise a closed link would still open its
        // dialog.
        if (m_tipo == QEvent::MouseButtonRelease &&
            (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton ||
             !static_cast<QWidget *>(watched)->isEnabled()))
            return false;
        ui::guard(watched, m_acao);
        return false;
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_acao;
};

/// The edits of the four rates.
constexpr const char *kAliquotas[] = {"edtPrincipalAliq", "edtAliq15Anos", "edtAliq20Anos",
                                      "edtAliq25Anos"};
/// The edits whose exit computes the withholding again: the bases and the subcontractors' amount.
constexpr const char *kBases[] = {"edtPrevBaseCalculo", "edtPrincipalSub", "edt15Anos", "edt20anos",
                                  "edt25Anos"};
/// A released amount is typed on this background.
constexpr int kLiberado = 0xAEFFFF;

} // namespace

// Connects the page's widgets to their handlers, once per editor. Leaving a base or a rate
// computes the withholding again, while leaving one of the two amounts only adds up the totals.
void ItemEditor::wirePrevidencia()
{
    auto *q = findChild<db::Query *>(QStringLiteral("strprcdCalculaPrevidencia"),
                                     Qt::FindDirectChildrenOnly);
    q->setSql(QString::fromUtf8(previdenciasql::CalculaPrevidencia));
    // Both amounts travel in and out through the same parameter: CalculaRetencaoPrevidencia sends
    // 0 and reads the result back from it, which an input-only parameter would not allow.
    for (const char *saida : {"p_valor_principal", "p_valor_adicional"})
        q->paramByName(QString::fromLatin1(saida)).setDirection(db::ParamDirection::InputOutput);

    chkPossuiContribuicao->onClick = [this] { chkPossuiContribuicaoClick(chkPossuiContribuicao); };
    auto *edtTipoImposto = controle<ui::DBEdit>("edtTipoImposto");
    auto *edtTipoServico = controle<ui::DBEdit>("edtTipoServico");
    header::aoSair(edtTipoImposto, [this, edtTipoImposto] { edtTipoImpostoExit(edtTipoImposto); });
    header::aoSair(edtTipoServico, [this, edtTipoServico] { edtTipoServicoExit(edtTipoServico); });
    // F3 clicks the button, so it does nothing while the button's click is detached
    header::teclaF3(edtTipoImposto, btnTipoImposto,
                    [this] { btnTipoImposto->onClick(btnTipoImposto); });
    header::teclaF3(edtTipoServico, btnTipoServico,
                    [this] { btnTipoServico->onClick(btnTipoServico); });
    for (const char *nome : kBases) {
        auto *e = controle<ui::DBEdit>(nome);
        header::aoSair(e, [this, e] { edtPrevBaseCalculoExit(e); });
    }
    for (const char *nome : kAliquotas) {
        auto *e = controle<ui::DBEdit>(nome);
        header::aoSair(e, [this, e] { edtPrincipalAliqExit(e); });
    }
    auto *edtPrincipalRetApurada = controle<ui::DBEdit>("edtPrincipalRetApurada");
    header::aoSair(edtPrincipalRetApurada, [this, edtPrincipalRetApurada] {
        edtPrincipalRetApuradaExit(edtPrincipalRetApurada);
    });
    auto *edtAdicionalApurada = controle<ui::DBEdit>("edtAdicionalApurada");
    header::aoSair(edtAdicionalApurada,
                   [this, edtAdicionalApurada] { edtAdicionalApuradaExit(edtAdicionalApurada); });
    auto *principal = controle<ui::DBCheckBox>("chkLiberaRetencaoPrincipal");
    auto *adicional = controle<ui::DBCheckBox>("chkLiberaRetencaoAdicional");
    principal->onClick = [this, principal] { chkLiberaRetencaoPrincipalClick(principal); };
    adicional->onClick = [this, adicional] { chkLiberaRetencaoAdicionalClick(adicional); };
    // The lambda reads onClick at the moment of the click and not now, so the handlers that
    // HabilitaCamposPrevidencia attaches and detaches later take effect.
    for (ui::Label *link : {lblPrevProcessoPrincipal, lblPrevProcessoAdicional})
        new AoEvento(link, QEvent::MouseButtonRelease, [link] { link->onClick(link); });
    auto *tbPrevidencia = controle<ui::TabSheet>("tbPrevidencia");
    new AoEvento(tbPrevidencia, QEvent::Show,
                 [this, tbPrevidencia] { tbPrevidenciaShow(tbPrevidencia); });
    // The two buttons and the two links get their first click handlers through this call; without
    // it they would do nothing until the contribution box is clicked.
    HabilitaCamposPrevidencia(true);
}

// 0 is the principal withholding and gives "P"; any other number gives "A".
QString ItemEditor::TipoProcessoPrevidencia(int tipo)
{
    return tipo == 0 ? QStringLiteral("P") : QStringLiteral("A");
}

// Sends the item's bases and rates to the database routine, takes the two computed amounts back
// into the row and then updates the totals. It does nothing without an open row, and writes
// nothing unless that row is being edited.
void ItemEditor::CalculaRetencaoPrevidencia()
{
    if (!MainTable || !MainTable->isActive())
        return;
    db::Query &q = *findChild<db::Query *>(QStringLiteral("strprcdCalculaPrevidencia"),
                                           Qt::FindDirectChildrenOnly);
    // Pairs each routine parameter with the item column that feeds it: one base and rate for the
    // principal, and one pair each for 15, 20 and 25 years.
    const struct
    {
        const char *parametro, *coluna;
    } entradas[] = {
        {"p_prev_base_calculo", "PREV_BASE_CALCULO"},
        {"p_prev_aliquota", "PREV_ALIQUOTA"},
        {"p_prev_base_15_anos", "PREV_BASE_15_ANOS"},
        {"p_prev_aliquota_15_anos", "PREV_ALIQUOTA_15_ANOS"},
        {"p_prev_base_20_anos", "PREV_BASE_20_ANOS"},
        {"p_prev_aliquota_20_anos", "PREV_ALIQUOTA_20_ANOS"},
        {"p_prev_base_25_anos", "PREV_BASE_25_ANOS"},
        {"p_prev_aliquota_25_anos", "PREV_ALIQUOTA_25_ANOS"},
    };
    for (const auto &e : entradas)
        q.paramByName(QString::fromLatin1(e.parametro)).setValue(item(e.coluna).asFloat());
    // The parameters still hold the result of the previous run, and as they are also inputs it
    // would be sent back in; 0 gives each run the same start.
    q.paramByName(QStringLiteral("p_valor_principal")).setValue(0.0);
    q.paramByName(QStringLiteral("p_valor_adicional")).setValue(0.0);
    q.execSql();
    if (!emEdicao(MainTable))
        return;
    // A ticked release box means the amount was typed by the user, so the computed one is dropped.
    // The two boxes are independent: with only the principal released, the additional amount is
    // still refreshed.
    if (!controle<ui::DBCheckBox>("chkLiberaRetencaoPrincipal")->isChecked())
        item("PREV_RETENCAO_PRINCIPAL")
            .setAsFloat(q.paramByName(QStringLiteral("p_valor_principal")).value().toDouble());
    if (!controle<ui::DBCheckBox>("chkLiberaRetencaoAdicional")->isChecked())
        item("PREV_RETENCAO_ADICIONAL")
            .setAsFloat(q.paramByName(QStringLiteral("p_valor_adicional")).value().toDouble());
    // Runs even when both amounts are released, because the subcontracted amount or the
    // proceedings may have changed.
    TotalizaRetencaoPrevidencia();
}

void ItemEditor::TotalizaRetencaoPrevidencia()
{
    // The totals are display columns of the row: only a row being edited takes them, and a
    // total that did not change is not written again (an opening changes nothing).
    if (!emEdicao(MainTable))
        return;
    auto valor = [this](const char *coluna) { return item(coluna).asFloat(); };
    // With 1100 withheld, 200 by subcontractors and 100 under proceedings, the principal total is
    // 800. With an additional 300 less 50 under proceedings, that total is 250 and the overall one
    // 1050. Nothing stops at zero: larger deductions give a negative total.
    const double principal = valor("PREV_RETENCAO_PRINCIPAL") -
                             valor("PREV_RETENCAO_SUBCONTRATADO") -
                             valor("PREV_VALOR_PROCESSO_PRINCIPAL");
    const double adicional =
        valor("PREV_RETENCAO_ADICIONAL") - valor("PREV_VALOR_PROCESSO_ADICIONAL");
    const struct
    {
        const char *coluna;
        double total;
    } totais[] = {{"PREV_TOTAL_PRINCIPAL", principal},
                  {"PREV_TOTAL_ADICIONAL", adicional},
                  {"PREV_TOTAL_GERAL", principal + adicional}};
    for (const auto &t : totais) {
        db::Field &f = item(t.coluna);
        // Null is tested apart so that a total of 0 is written over an empty column instead of
        // passing for unchanged. The exact comparison works because the same inputs give the same
        // result each time.
        if (f.isNull() || f.asFloat() != t.total)
            f.setAsFloat(t.total);
    }
}

// Tells whether the proceedings links are closed: situation "F" closes them in every generation,
// "O" only in the unified one.
bool ItemEditor::processosPrevidenciaFechados() const
{
    const QString situacao = situacaoDocumento();
    return situacao == QLatin1String("F") ||
           (m_generation.unified && situacao == QLatin1String("O"));
}

// Opens or closes the page's fields as the item bears the withholding or not. It detaches the
// click handlers as well as disabling the widgets, because F3 in an edit calls the button's
// handler directly.
void ItemEditor::HabilitaCamposPrevidencia(bool Habilita)
{
    if (Habilita) {
        btnTipoImposto->onClick = [this] { btnTipoImpostoClick(btnTipoImposto); };
        btnTipoServico->onClick = [this] { btnTipoServicoClick(btnTipoServico); };
        lblPrevProcessoPrincipal->onClick = [this] {
            lblPrevProcessoPrincipalClick(lblPrevProcessoPrincipal);
        };
        lblPrevProcessoAdicional->onClick = [this] {
            lblPrevProcessoAdicionalClick(lblPrevProcessoAdicional);
        };
    } else {
        for (ui::Control *c : std::initializer_list<ui::Control *>{btnTipoImposto, btnTipoServico,
                                                                   lblPrevProcessoPrincipal,
                                                                   lblPrevProcessoAdicional})
            c->onClick = nullptr;
    }
    for (const char *container : {"pnlPrevClient", "pnlTotalPrev", "tbPrincipal", "tbAdicional"}) {
        // Only direct children are visited, so a widget nested deeper is not reached, and kinds
        // other than the four tested below are passed over.
        const QList<QWidget *> filhos = controle<QWidget>(container)->findChildren<QWidget *>(
            QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *w : filhos) {
            auto *edit = qobject_cast<ui::DBEdit *>(w);
            if (!edit && !qobject_cast<ui::Label *>(w) && !qobject_cast<ui::SpeedButton *>(w) &&
                !qobject_cast<ui::CalcEdit *>(w))
                continue;
            // the links stay closed on a document that is closed to them
            const bool liga =
                Habilita && !((w == lblPrevProcessoPrincipal || w == lblPrevProcessoAdicional) &&
                              processosPrevidenciaFechados());
            w->setEnabled(liga);
            // An edit whose tag is not 1 keeps its colour and read-only state here, so whatever
            // aliquotasPrevidencia or liberaRetencaoPrevidencia gave it stays.
            if (edit && edit->tag() == 1) {
                edit->setColor(Habilita ? ui::clWhite : ui::clBtnFace);
                edit->setReadOnly(!Habilita);
            }
        }
    }
}

void ItemEditor::chkPossuiContribuicaoClick(QObject *)
{
    if (!emEdicao(MainTable))
        return;
    // On a document in situation "F" the click ends by exception before any field or widget is
    // changed.
    if (situacaoDocumento() == QLatin1String("F"))
        throw db::Abort();
    const bool possui = chkPossuiContribuicao->isChecked();
    HabilitaCamposPrevidencia(possui);
    // Only a base of zero is filled in; one already typed survives the box being cleared and
    // ticked again.
    if (possui && item("PREV_BASE_CALCULO").asFloat() == 0) {
        const double base =
            item("VALOR_MERCADORIA").asFloat() + item("DESPESAS_ACESSORIAS").asFloat();
        const bool semDesconto = controle<ui::DBCheckBox>("cbNaoConsideraDesconto")->isChecked();
        // Goods of 1000, additional expenses of 50 and a discount of 100 give a base of 950, or
        // 1050 when the item is marked to ignore the discount.
        item("PREV_BASE_CALCULO")
            .setAsFloat(semDesconto ? base : base - item("DESCONTO_NOTA").asFloat());
    }
    // The release boxes are switched here because HabilitaCamposPrevidencia passes over check
    // boxes.
    for (const char *nome : {"chkLiberaRetencaoPrincipal", "chkLiberaRetencaoAdicional"})
        controle<QWidget>(nome)->setEnabled(possui);
}

// Opens the four rates for typing when the tax type allows differing rates. A null flag converts
// to 0 and leaves them read-only.
void ItemEditor::aliquotasPrevidencia(const QVariant &permitir)
{
    const bool digitadas = permitir.toDouble() != 0;
    for (const char *nome : kAliquotas) {
        auto *e = controle<ui::DBEdit>(nome);
        e->setReadOnly(!digitadas);
        e->setColor(digitadas ? ui::clWindow : ui::clBtnFace);
    }
}

void ItemEditor::btnTipoImpostoClick(QObject *Sender)
{
    auto *edit = controle<ui::DBEdit>("edtTipoImposto");
    setActiveControl(edit);
    // the category's number is bound, never written into the statement
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(previdenciasql::PesquisaTipoImposto), 1, 2, 1, pgWordSearch,
        {{QStringLiteral("sequencial_categoria_entrada"),
          documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
    // A null answer means nothing was picked, and the item keeps its code.
    if (escolhido.isNull())
        return;
    item("CODIGO_TIPO_IMPOSTO").setValue(escolhido);
    // The exit handler does the rest, so a picked code gets the same check, rates and computation
    // as a typed one.
    edtTipoImpostoExit(Sender);
}

// Checks the tax type and loads what depends on it: description, four rates, missing bases,
// withholding, and whether the rates may be typed.
void ItemEditor::edtTipoImpostoExit(QObject *)
{
    if (!emEdicao(MainTable))
        return;
    auto *edit = controle<ui::DBEdit>("edtTipoImposto");
    const QString codigo = item("CODIGO_TIPO_IMPOSTO").asString().trimmed();
    // An emptied code takes only the description with it; rates and amounts stay as they were.
    if (codigo.isEmpty()) {
        item("DESCRICAO_TIPO_IMPOSTO").clear();
        return;
    }
    // The code is searched within the document's entry category, so one that exists only in
    // another category is refused.
    const std::optional<QVariantMap> tipo = MainTable->database().optionalRow(
        QString::fromUtf8(previdenciasql::TipoImpostoPrevidencia),
        {{QStringLiteral("sequencial_categoria_entrada"),
          documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
         {QStringLiteral("codigo_tipo_imposto"), item("CODIGO_TIPO_IMPOSTO").value()}});
    if (!tipo) {
        // Cleared before the refusal, or the previous type's description would remain beside the
        // unknown code.
        item("DESCRICAO_TIPO_IMPOSTO").clear();
        // The refusal has to leave the method: the lines below read the row without testing it
        // again.
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Código tipo imposto informado não foi encontrado.\r Verifique "
                                  "o cadastro de Tipo Imposto!"),
                   [this, edit] { setActiveControl(edit); });
    }
    // The row's keys are in lower case. A key that is not found gives an empty QVariant and no
    // error, so a misspelt column would quietly clear the field it feeds.
    auto dado = [&tipo](const char *coluna) {
        return tipo->value(QString::fromLatin1(coluna).toLower());
    };
    item("DESCRICAO_TIPO_IMPOSTO").setValue(dado("DESCRICAO"));
    const QVariant cprb = BuscaValor(
        QStringLiteral("NORVA_MAT.FORNECEDOR"), QStringLiteral("PREVIDENCIA_SOBRE_RECEITA_BRU"),
        QStringLiteral("CODIGO_FORNECEDOR"), documento("CODIGO_FORNECEDOR").value());
    // A supplier flagged 1 gets the CPRB rate; 0 or null gets the ordinary principal rate. Only
    // this rate depends on the supplier. All four are written on each successful check, replacing
    // rates typed before.
    item("PREV_ALIQUOTA")
        .setValue(cprb.toDouble() == 1 ? dado("REINF_ALIQUOTA_CPRB")
                                       : dado("REINF_ALIQUOTA_PRINCIPAL"));
    item("PREV_ALIQUOTA_15_ANOS").setValue(dado("REINF_ALIQUOTA_15_ANOS"));
    item("PREV_ALIQUOTA_20_ANOS").setValue(dado("REINF_ALIQUOTA_20_ANOS"));
    item("PREV_ALIQUOTA_25_ANOS").setValue(dado("REINF_ALIQUOTA_25_ANOS"));
    // Fills only null columns, so bases and amounts already entered are kept. It comes before the
    // computation, which reads these bases and totals.
    for (const char *coluna :
         {"PREV_BASE_CALCULO", "PREV_RETENCAO_SUBCONTRATADO", "PREV_BASE_15_ANOS",
          "PREV_BASE_20_ANOS", "PREV_BASE_25_ANOS", "PREV_RETENCAO_ADICIONAL"})
        if (item(coluna).isNull())
            item(coluna).setAsFloat(0);
    CalculaRetencaoPrevidencia();
    aliquotasPrevidencia(dado("PERMITIR_ALIQUOTAS_DIVERSAS"));
}

void ItemEditor::btnTipoServicoClick(QObject *Sender)
{
    setActiveControl(controle<ui::DBEdit>("edtTipoServico"));
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(previdenciasql::PesquisaTipoServico), 1, 2, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    item("CODIGO_TIPO_SERVICO").setValue(escolhido);
    edtTipoServicoExit(Sender);
}

// Checks the service classification and shows its description. No rate or amount depends on it, so
// nothing is computed.
void ItemEditor::edtTipoServicoExit(QObject *)
{
    if (!emEdicao(MainTable))
        return;
    auto *edit = controle<ui::DBEdit>("edtTipoServico");
    const QString codigo = item("CODIGO_TIPO_SERVICO").asString().trimmed();
    if (codigo.isEmpty()) {
        item("DESCRICAO_TIPO_SERVICO").clear();
        return;
    }
    const QVariant descricao = BuscaValor(
        QStringLiteral("NORVA_FIS.V_REINF_CLASSIFICACAO_SERVICOS"), QStringLiteral("DESCRICAO"),
        QStringLiteral("CODIGO"), item("CODIGO_TIPO_SERVICO").value());
    // A null description is treated as an unknown code, so a classification stored without one is
    // refused too.
    if (descricao.isNull()) {
        item("DESCRICAO_TIPO_SERVICO").clear();
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Código tipo serviço informado não foi encontrado."),
                   [this, edit] { setActiveControl(edit); });
    }
    item("DESCRICAO_TIPO_SERVICO").setValue(descricao);
}

void ItemEditor::edtPrevBaseCalculoExit(QObject *)
{
    CalculaRetencaoPrevidencia();
}

void ItemEditor::edtPrincipalAliqExit(QObject *)
{
    CalculaRetencaoPrevidencia();
}

// The typed amount enters only the totals, so the database routine need not run again.
void ItemEditor::edtPrincipalRetApuradaExit(QObject *)
{
    TotalizaRetencaoPrevidencia();
}

void ItemEditor::edtAdicionalApuradaExit(QObject *)
{
    TotalizaRetencaoPrevidencia();
}

// Makes one amount edit follow its release box: ticked, it can be typed in on the highlighted
// background; otherwise it is disabled and grey. The box's state is returned so that a click can
// decide whether to compute.
bool ItemEditor::liberaRetencaoPrevidencia(const char *caixa, const char *edit)
{
    const bool liberada = controle<ui::DBCheckBox>(caixa)->isChecked();
    auto *e = controle<ui::DBEdit>(edit);
    e->setEnabled(liberada);
    e->setReadOnly(!liberada);
    e->setColor(liberada ? kLiberado : ui::clBtnFace);
    e->setFontColor(liberada ? ui::clBlack : ui::clGray);
    return liberada;
}

void ItemEditor::chkLiberaRetencaoPrincipalClick(QObject *)
{
    // Releasing changes no amount, so typing starts from the computed one. Taking the release back
    // computes again, which replaces the typed amount: 900 typed over a computed 1100 returns to
    // 1100.
    if (!liberaRetencaoPrevidencia("chkLiberaRetencaoPrincipal", "edtPrincipalRetApurada"))
        CalculaRetencaoPrevidencia();
}

void ItemEditor::chkLiberaRetencaoAdicionalClick(QObject *)
{
    if (!liberaRetencaoPrevidencia("chkLiberaRetencaoAdicional", "edtAdicionalApurada"))
        CalculaRetencaoPrevidencia();
}

void ItemEditor::lblPrevProcessoPrincipalClick(QObject *)
{
    // The type and the column must match: type 0 lists the principal's proceedings, and their sum
    // goes to the column that the principal total subtracts.
    AbreProcessosPrevidencia(0, QStringLiteral("PREV_VALOR_PROCESSO_PRINCIPAL"),
                             documento("CODIGO_EMPRESA").asFloat(),
                             item("SEQUENCIAL_ITEM_ENTRADA").asFloat());
}

void ItemEditor::lblPrevProcessoAdicionalClick(QObject *)
{
    AbreProcessosPrevidencia(1, QStringLiteral("PREV_VALOR_PROCESSO_ADICIONAL"),
                             documento("CODIGO_EMPRESA").asFloat(),
                             item("SEQUENCIAL_ITEM_ENTRADA").asFloat());
}

// Opens the proceedings dialog for one withholding and brings the sum of its proceedings back into
// the given column of the item.
void ItemEditor::AbreProcessosPrevidencia(int tipo, const QString &campo, double codigoEmpresa,
                                          double sequencialItemEntrada)
{
    // The links are stored against the item: it is stored first (a refusal opens nothing).
    gravaItemDistribuicao();
    // Created without a parent and owned by the pointer, so the form outlives its closing and can
    // still be asked for the sum, then is destroyed on return.
    const std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Processos> processos(
        ui::createForm<TF_Nota_Entrada_Detalhe_Item_Processos>(
            nullptr, sequencialItemEntrada, TipoProcessoPrevidencia(tipo), codigoEmpresa));
    processos->showModal();
    // The sum is taken however the dialog was closed, since the modal result is not looked at.
    item(campo).setAsFloat(processos->valorTotalDosProcessos());
    // Ends in the totals, where the new sum is subtracted; without it the page would go on showing
    // the old ones.
    CalculaRetencaoPrevidencia();
}

// Brings the edits in line with the current row each time the page is shown. The returned states
// are ignored on purpose of display: nothing is computed, so looking at an item changes no amount.
void ItemEditor::tbPrevidenciaShow(QObject *)
{
    // the amount edits look as their release boxes stand, whatever item was shown before
    liberaRetencaoPrevidencia("chkLiberaRetencaoPrincipal", "edtPrincipalRetApurada");
    liberaRetencaoPrevidencia("chkLiberaRetencaoAdicional", "edtAdicionalApurada");
    // Without an open row there is no flag to read, and the rates stay as they are.
    if (MainTable && MainTable->isActive())
        aliquotasPrevidencia(item("PERMITIR_ALIQUOTAS_DIVERSAS").value());
}

} // namespace items
