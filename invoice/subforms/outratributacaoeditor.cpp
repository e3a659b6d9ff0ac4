/*
 * Edits one line of the other taxes of a document and keeps its value equal to rate times base
 * until the user frees it for typing. Leaving the type field checks the type, sets or unlocks the
 * rate and shows or hides the retention code; leaving the base or the rate goes through confirma,
 * which recomputes the value. The checkbox and its field LIBERADO_IMPOSTO_CREDITADO decide whether
 * the value is typed or computed. FormShow sets up the controls from the document's situation and
 * the row's state, and must record the old base and rate before the exit handlers compare against
 * them.
 */
#include "outratributacaoeditor.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/items/formcontrols.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/types.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/editlook.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

namespace {

// The types of the tax lines never are other taxes here: ICMS and IPI on a freight document,
// also PIS, COFINS, type 8 and ISS on any other.
const char *const ForaDasOutras =
    R"sql((NVL(CAST(:frete AS NUMERIC), 0) <> 0 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2)
        OR NVL(CAST(:frete AS NUMERIC), 0) = 0 AND T.CODIGO_TIPO_IMPOSTO NOT IN (1, 2, 3, 4, 8, 11)))sql";

// Offers the entry taxes of the document's country that are open to its category. A NULL
// PERMITIR_TODAS_CATEGORIAS counts as 1, open to all; otherwise a row linking the type to the
// category is needed. The code stays in first place because the lookup returns column 1.
const QString PesquisaTipoImposto =
    QStringLiteral(R"sql(SELECT /*PRG #1754*/ T.CODIGO_TIPO_IMPOSTO "Código", T.DESCRICAO "Nome"
  FROM NORVA_FIS.PAIS PA
  JOIN NORVA_FIS.PAIS_TIPO_IMPOSTO PT ON PT.ID_PAIS = PA.ID_PAIS
  JOIN NORVA_FIS.TIPO_IMPOSTO T ON T.CODIGO_TIPO_IMPOSTO = PT.CODIGO_TIPO_IMPOSTO
 WHERE T.ENTRADA = 1
   AND (NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) = 1
        OR EXISTS (SELECT 1 FROM NORVA_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C
                    WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO
                      AND C.SEQUENCIAL_CATEGORIA_ENTRADA =
                          CAST(:sequencial_categoria_entrada AS NUMERIC)))
   AND PA.CODIGO_PAIS = CAST(:codigo_pais AS NUMERIC)
   AND )sql") +
    QString::fromUtf8(ForaDasOutras) + QStringLiteral(R"sql(
 ORDER BY T.CODIGO_TIPO_IMPOSTO)sql");

// Does not filter by category: it returns the flag and the number of category links, so that
// DBEdit4Exit can refuse a forbidden type with its own message. The :frete rule is shared with the
// lookup, so both exclude the same types.
const QString TipoImposto =
    QStringLiteral(R"sql(SELECT /*PRG #1754*/ T.DESCRICAO, T.RETENCAO_FONTE, T.INCLUIR_DIRF,
       T.TIPO_ALIQUOTA_IMP_RETENCAO, T.ALIQUOTA_FIXA_IMP_RETENCAO,
       NVL(T.PERMITIR_TODAS_CATEGORIAS, 1) PERMITIR_TODAS_CATEGORIAS,
       (SELECT COUNT(*) FROM NORVA_FIS.TIPO_IMPOSTO_CATEGORIA_ENTRADA C
         WHERE C.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO
           AND C.SEQUENCIAL_CATEGORIA_ENTRADA =
               CAST(:sequencial_categoria_entrada AS NUMERIC)) POSSUI_CATEGORIA
  FROM NORVA_FIS.TIPO_IMPOSTO T
 WHERE T.CODIGO_TIPO_IMPOSTO = CAST(:codigo_tipo_imposto AS NUMERIC)
   AND )sql") +
    QString::fromUtf8(ForaDasOutras);

// Lists only the retention codes linked to the tax type, with the code first as the lookup's
// result.
const QString PesquisaRetencao = QStringLiteral(
    R"sql(SELECT /*PRG #1754*/ TRI.CODIGO_RETENCAO "Código Retenção", TRI.DESCRICAO "Descrição"
  FROM NORVA_FIS.TIPO_IMPOSTO_RET_PERMITIDO TIRP
  JOIN NORVA_FIS.TIPO_RETENCAO_IRRF TRI ON TRI.ID_TIPO_RETENCAO_IRRF = TIRP.ID_TIPO_RETENCAO_IRRF
 WHERE TIRP.CODIGO_TIPO_IMPOSTO = CAST(:codigo_tipo_imposto AS NUMERIC)
 ORDER BY TRI.CODIGO_RETENCAO)sql");

// The code is compared as text, so one that is not a number can be searched without a conversion
// error.
const QString Retencao = QStringLiteral(R"sql(SELECT /*PRG #1754*/ TRI.DESCRICAO
  FROM NORVA_FIS.TIPO_RETENCAO_IRRF TRI
  JOIN NORVA_FIS.TIPO_IMPOSTO_RET_PERMITIDO TIRP
    ON TIRP.ID_TIPO_RETENCAO_IRRF = TRI.ID_TIPO_RETENCAO_IRRF
 WHERE TRI.CODIGO_RETENCAO = CAST(:CODIGO_RETENCAO AS VARCHAR)
   AND TIRP.CODIGO_TIPO_IMPOSTO = CAST(:CODIGO_TIPO_IMPOSTO AS NUMERIC))sql");

// NULL counts as 0, which lets empty amounts, rates and flags be compared and multiplied without a
// separate test.
double numero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toDouble();
}

/// A panel of the body with its own captioned rows.
ui::Panel *painel(QWidget *body, const QString &name)
{
    auto *panel = new ui::Panel(body, name);
    panel->setFrameShape(QFrame::NoFrame);
    // linhaDe casts the panel's layout to QFormLayout, so this has to stay a form layout.
    auto *rows = new QFormLayout(panel);
    rows->setContentsMargins(8, 4, 8, 4);
    body->layout()->addWidget(panel);
    return panel;
}

/// A captioned row of panel: its controls side by side, the caption naming the first (the edit).
void linhaDe(ui::Panel *panel, const QString &caption, std::initializer_list<QWidget *> controles)
{
    QWidget *row = items::inRow(panel, controles);
    auto *label = new ui::Label(panel, {}, caption);
    // The first control is taken without a test, so the list must hold at least one.
    label->setBuddy(*controles.begin());
    // the captions of the three panels in one column
    label->setMinimumWidth(110);
    static_cast<QFormLayout *>(panel->layout())->addRow(label, row);
}

ui::DBEdit *editDe(db::DataSource *source, const char *name, const char *field, int width)
{
    // Created without a parent; linhaDe afterwards places it in a row of its panel.
    auto *edit = new ui::DBEdit(nullptr, QLatin1String(name));
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    edit->setFixedWidth(width);
    return edit;
}

ui::DBText *textoDe(db::DataSource *source, const char *name, const char *field)
{
    auto *text = new ui::DBText(nullptr, QLatin1String(name));
    text->setDataSource(source);
    text->setDataField(QLatin1String(field));
    text->setMinimumWidth(260);
    return text;
}

/// A window-coloured enabled edit, or a menu-coloured disabled one.
void habilita(QWidget *edit, bool enabled)
{
    ui::applyEditLook(*ui::control(edit),
                      enabled ? ui::EditLook::RateEnabled : ui::EditLook::RateDisabled);
}

} // namespace

subforms::OutraTributacaoEditor::OutraTributacaoEditor(header::HeaderContext &context,
                                                       QWidget *owner, const QString &name)
    : TF_DetailGrid2(owner, name), m_context(context)
{
    setCaption(QStringLiteral("Detalhes Imposto"));
    DS_Outra_Tributacao = context.dataSource(QStringLiteral("DS_Outra_Tributacao"));
    auto *body = new ui::Panel(this);
    body->setAlign(ui::Align::Client);
    // Has to be installed before the first call of painel, which adds each panel to the body's
    // layout.
    new QVBoxLayout(body);
    body->layout()->setContentsMargins(0, 4, 0, 4);
    body->layout()->setSpacing(0);

    Panel1 = painel(body, QStringLiteral("Panel1"));
    DBEdit4 = editDe(DS_Outra_Tributacao, "DBEdit4", "CODIGO_TIPO_IMPOSTO", 70);
    b_imposto = new ui::SpeedButton(nullptr, QStringLiteral("b_imposto"), QStringLiteral("..."));
    DBText3 = textoDe(DS_Outra_Tributacao, "DBText3", "NOME_IMPOSTO");
    linhaDe(Panel1, QStringLiteral("Imposto"), {DBEdit4, b_imposto, DBText3});

    PanelCodigoRetencao = painel(body, QStringLiteral("PanelCodigoRetencao"));
    DBEdit5 = editDe(DS_Outra_Tributacao, "DBEdit5", "CODIGO_RETENCAO", 70);
    b_CodigoRetencao =
        new ui::SpeedButton(nullptr, QStringLiteral("b_CodigoRetencao"), QStringLiteral("..."));
    DBText1 = textoDe(DS_Outra_Tributacao, "DBText1", "DESCRICAO_CODIGO_RETENCAO");
    linhaDe(PanelCodigoRetencao, QStringLiteral("Código Retenção"),
            {DBEdit5, b_CodigoRetencao, DBText1});
    // Stays hidden until DBEdit4Exit finds a tax type whose incluir_dirf is 1.
    PanelCodigoRetencao->setVisible(false);

    Panel3 = painel(body, QStringLiteral("Panel3"));
    DBEdit1 = editDe(DS_Outra_Tributacao, "DBEdit1", "BASE_CALCULO", 120);
    linhaDe(Panel3, QStringLiteral("Base Cálculo"), {DBEdit1});
    DBEdit2 = editDe(DS_Outra_Tributacao, "DBEdit2", "ALIQUOTA", 120);
    linhaDe(Panel3, QStringLiteral("Alíquota"),
            {DBEdit2, new ui::Label(nullptr, {}, QStringLiteral("%"))});
    DBEdit3 = editDe(DS_Outra_Tributacao, "DBEdit3", "IMPOSTO_CREDITADO", 120);
    chkLiberadoImposto = new ui::DBCheckBox(nullptr, QStringLiteral("chkLiberadoImposto"));
    chkLiberadoImposto->setDataSource(DS_Outra_Tributacao);
    chkLiberadoImposto->setDataField(QStringLiteral("LIBERADO_IMPOSTO_CREDITADO"));
    // These values match the 1 and 0 that chkLiberadoImpostoClick and confirma write to the field.
    chkLiberadoImposto->setValueChecked(QStringLiteral("1"));
    chkLiberadoImposto->setValueUnchecked(QStringLiteral("0"));
    chkLiberadoImposto->setHint(QStringLiteral("Alterar o valor do imposto"));
    chkLiberadoImposto->setTabStop(false);
    linhaDe(Panel3, QStringLiteral("Valor"), {DBEdit3, chkLiberadoImposto});
    // The stretch takes up the spare height, so the panels stay together at the top whether or not
    // the retention panel is shown.
    static_cast<QVBoxLayout *>(body->layout())->addStretch(1);
    resize(500, 200);

    b_imposto->onClick = [this] { b_impostoClick(); };
    header::teclaF3(DBEdit4, b_imposto, [this] { b_impostoClick(); });
    header::aoSair(DBEdit4, [this] { DBEdit4Exit(); });
    b_CodigoRetencao->onClick = [this] { b_CodigoRetencaoClick(); };
    header::teclaF3(DBEdit5, b_CodigoRetencao, [this] { b_CodigoRetencaoClick(); });
    header::aoSair(DBEdit5, [this] { DBEdit5Exit(); });
    header::aoSair(DBEdit1, [this] { DBEdit1Exit(); });
    header::aoSair(DBEdit2, [this] { DBEdit2Exit(); });
    // The user's click; a change of the box by code runs the handler where the code wants it (a
    // reload of the row, or the header's datasets going away, must not).
    connect(chkLiberadoImposto, &QAbstractButton::clicked, this,
            [this] { ui::guard(chkLiberadoImposto, [this] { chkLiberadoImpostoClick(); }); });
    onShow = [this] { FormShow(); };
}

db::Field &subforms::OutraTributacaoEditor::campo(const char *name)
{
    return MainTable->fieldByName(QLatin1String(name));
}

db::Field &subforms::OutraTributacaoEditor::documento(const char *name)
{
    return m_context.documento()->fieldByName(QLatin1String(name));
}

bool subforms::OutraTributacaoEditor::somenteLeitura()
{
    // A denied document is as final as a closed or cancelled one: its taxes stay as they are.
    const QString situacao = documento("SITUACAO").asString();
    return situacao == QLatin1String("F") || situacao == QLatin1String("C") ||
           situacao == QLatin1String("R");
}

// Guards the steps that compute the value or change its flag: a line that is only being browsed,
// or whose document is final, is never recalculated. The null test comes first because the
// handlers may run without a table.
bool subforms::OutraTributacaoEditor::emEdicao()
{
    return MainTable && !somenteLeitura() &&
           (MainTable->state() == db::DataSetState::Edit ||
            MainTable->state() == db::DataSetState::Insert);
}

void subforms::OutraTributacaoEditor::foca(QWidget *control)
{
    // A control that cannot take the focus is passed over, so callers need not test for disabled
    // or hidden ones.
    if (control && ui::control(control)->canFocus())
        control->setFocus(Qt::OtherFocusReason);
}

void subforms::OutraTributacaoEditor::FormShow()
{
    FirstTabField = DBEdit4;
    TF_DetailGrid2::FormShow();
    if (!MainTable || !MainTable->isActive())
        return;
    // A refused type still leaves the line shown as its document allows.
    if (numero(campo("CODIGO_TIPO_IMPOSTO").value()) > 0) {
        // Only the refusal's Abort is swallowed; any other error, such as one from the database,
        // still leaves FormShow.
        try {
            DBEdit4Exit();
        } catch (const db::Abort &) {
        }
    }
    // Set after the type check because that check also switches the rate edit; in the other order
    // its result would override the state chosen here.
    const bool leitura = somenteLeitura();
    for (ui::MenuItem *item : {Adiciona1, Novo1, Grava1, Modifica1})
        item->setEnabled(!leitura);
    B_Novo->setEnabled(!leitura);
    B_Grava->setEnabled(!leitura);
    for (QWidget *edit : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit2),
                          static_cast<QWidget *>(DBEdit3)})
        habilita(edit, !leitura);
    chkLiberadoImposto->setEnabled(!leitura);
    // Type and retention code are chosen once: a stored line keeps them.
    const bool novo = !leitura && MainTable->state() == db::DataSetState::Insert;
    habilita(DBEdit4, novo);
    habilita(DBEdit5, novo);
    b_imposto->setEnabled(novo);
    b_CodigoRetencao->setEnabled(novo);
    // The loop above has enabled the rate again, so a stored line with a fixed rate ("F") needs it
    // locked once more.
    if (!leitura && !novo && campo("TIPO_ALIQUOTA_IMP_RETENCAO").asString() == QLatin1String("F"))
        habilita(DBEdit2, false);
    // On a stored line the type edit is disabled, so the base is the first field the user can
    // change.
    if (ui::control(DBEdit4)->canFocus())
        foca(DBEdit4);
    else
        foca(DBEdit1);
    // Read after the type check, so a fixed rate it has just written is already the old one.
    // Without these starting values, merely leaving an unchanged base of 1000 would look like a
    // change from the previous line and withdraw a typed value.
    baseCalculo_Old = numero(campo("BASE_CALCULO").value());
    aliquota_Old = numero(campo("ALIQUOTA").value());
    baseCalculo_New = 0;
    aliquota_New = 0;
    // Runs last: it gives the value edit its look, then moves the focus there if the box is
    // checked or recalculates if it is not. Outside edit and insert it does nothing.
    chkLiberadoImpostoClick();
}

// Shared by both lookups. The caller passes the exit handler of its edit, which runs only after a
// choice; a cancelled lookup leaves the field and the row untouched.
void subforms::OutraTributacaoEditor::pesquisa(ui::DBEdit *edit, const QString &sql,
                                               const db::Binds &binds,
                                               void (OutraTributacaoEditor::*saida)())
{
    // Makes the edit the active control before the lookup opens, even when the search was started
    // from the button.
    setActiveControl(edit);
    F_PesquisaGlobal->Query->setSql(sql);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant escolhido = F_PesquisaGlobal->Open(binds);
    if (escolhido.isNull())
        return;
    // a chosen value is checked as a typed one
    edit->field()->setValue(escolhido);
    (this->*saida)();
}

void subforms::OutraTributacaoEditor::b_impostoClick()
{
    // The bind names have to match the parameters of PesquisaTipoImposto, including :frete from
    // the shared condition.
    pesquisa(DBEdit4, PesquisaTipoImposto,
             {{QStringLiteral("sequencial_categoria_entrada"),
               documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
              {QStringLiteral("codigo_pais"), m_context.codigo_pais()},
              {QStringLiteral("frete"), documento("EH_FRETE").value()}},
             &OutraTributacaoEditor::DBEdit4Exit);
}

void subforms::OutraTributacaoEditor::DBEdit4Exit()
{
    if (!MainTable || !MainTable->isActive())
        return;
    // Fetches the type with everything the checks below need, so one query covers the name, the
    // category, the rate and the retention code.
    const std::optional<QVariantMap> tipo = MainTable->database().optionalRow(
        TipoImposto, {{QStringLiteral("codigo_tipo_imposto"), campo("CODIGO_TIPO_IMPOSTO").value()},
                      {QStringLiteral("sequencial_categoria_entrada"),
                       documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()},
                      {QStringLiteral("frete"), documento("EH_FRETE").value()}});
    // The check runs on a read-only line too, and changes nothing of it there.
    const bool leitura = somenteLeitura();
    if (tipo) {
        if (!leitura)
            campo("NOME_IMPOSTO").setValue(tipo->value(QStringLiteral("descricao")));
        // With the flag at 0, a count of 0 links is refused and a count of 1 passes; with the flag
        // at 1 the count does not matter. The refusal leaves the method, so the rate and the
        // retention panel keep their previous state.
        if (numero(tipo->value(QStringLiteral("permitir_todas_categorias"))) == 0 &&
            numero(tipo->value(QStringLiteral("possui_categoria"))) <= 0)
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("Atenção! Este tipo de imposto não é permitido para esta "
                                      "operação de entrada! Verifique o cadastro de Tipo "
                                      "Imposto!"),
                       [this] { foca(DBEdit4); });
        // Any kind other than "F", NULL included, leaves the rate to the user. For "F" the type's
        // own rate replaces the one in the row and the edit is locked.
        if (tipo->value(QStringLiteral("tipo_aliquota_imp_retencao")).toString() !=
            QLatin1String("F")) {
            if (!leitura)
                habilita(DBEdit2, true);
        } else {
            habilita(DBEdit2, false);
            if (!leitura)
                campo("ALIQUOTA")
                    .setValue(tipo->value(QStringLiteral("aliquota_fixa_imp_retencao")));
        }
    }
    // A type that was not found counts as one without a retention code.
    const bool dirf = tipo && numero(tipo->value(QStringLiteral("incluir_dirf"))) == 1;
    // The panel is shown before the focus moves, because foca passes over an edit that cannot take
    // it yet.
    PanelCodigoRetencao->setVisible(dirf);
    // A code left from an earlier type would otherwise be saved unseen behind the hidden panel.
    if (!dirf && !leitura)
        campo("CODIGO_RETENCAO").clear();
    // A user who left the type by clicking the checkbox keeps the focus there; otherwise it goes
    // to the retention code when one is needed, or to the base.
    if (!chkLiberadoImposto->hasFocus())
        foca(dirf ? static_cast<QWidget *>(DBEdit5) : static_cast<QWidget *>(DBEdit1));
}

void subforms::OutraTributacaoEditor::b_CodigoRetencaoClick()
{
    // Bound to the type now in the row, so the list changes with the tax chosen.
    pesquisa(DBEdit5, PesquisaRetencao,
             {{QStringLiteral("codigo_tipo_imposto"), campo("CODIGO_TIPO_IMPOSTO").value()}},
             &OutraTributacaoEditor::DBEdit5Exit);
}

void subforms::OutraTributacaoEditor::DBEdit5Exit()
{
    if (!MainTable || !MainTable->isActive())
        return;
    auto volta = [this] { foca(DBEdit5); };
    // A code is a number above 0; a text that is no number is looked up as typed.
    const QString codigo = campo("CODIGO_RETENCAO").asString().trimmed();
    bool numerico = false;
    const double valor = codigo.toDouble(&numerico);
    // An empty text, "0" and "-1" are refused without a query. "0561" passes as 561, yet it is
    // bound as text with its leading zero, and "A12" goes on to the query because it is no number.
    if (codigo.isEmpty() || (numerico && valor <= 0))
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! Código Retenção não localizado. Por favor verifique."),
                   volta);
    const std::optional<QVariantMap> retencao = MainTable->database().optionalRow(
        Retencao, {{QStringLiteral("CODIGO_RETENCAO"), codigo},
                   {QStringLiteral("CODIGO_TIPO_IMPOSTO"), campo("CODIGO_TIPO_IMPOSTO").value()}});
    // Covers both an unknown code and one that exists but is not linked to this tax type.
    if (!retencao)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! Este tipo de retenção não é permitido para este "
                                  "imposto! Verifique o cadastro de Tipo Imposto!"),
                   volta);
    // Reached only with a row found, since both refusals above leave the method.
    campo("DESCRICAO_CODIGO_RETENCAO").setValue(retencao->value(QStringLiteral("descricao")));
}

void subforms::OutraTributacaoEditor::calculaValor()
{
    const double aliquota = numero(campo("ALIQUOTA").value());
    // The rate is a percentage: 1.5 on a base of 1000 gives 1.5 / 100 * 1000 = 15. A rate of 0
    // leaves the value as it stands, and so does a checked box, whose value belongs to the user.
    if (aliquota != 0 && chkLiberadoImposto->checkState() != Qt::Checked)
        campo("IMPOSTO_CREDITADO").setValue(aliquota / 100 * numero(campo("BASE_CALCULO").value()));
}

// Serves the base and the rate alike; antes and agora refer to that column's pair of members, so
// the values last until the next exit.
void subforms::OutraTributacaoEditor::confirma(const char *coluna, double &antes, double &agora)
{
    if (!emEdicao())
        return;
    agora = numero(campo(coluna).value());
    // A new base or rate withdraws a typed value.
    if (agora != antes && chkLiberadoImposto->checkState() == Qt::Checked) {
        // Changing the base from 1000 to 2000 with the box checked clears the flag, and the typed
        // value gives way to the computed one. The handler is called by hand because a change made
        // by code does not run it. It leads to DBEdit2Exit and so back into confirma for the rate;
        // with the box unchecked by then, that inner call does not come here again.
        campo("LIBERADO_IMPOSTO_CREDITADO").setValue(0);
        chkLiberadoImpostoClick();
    }
    calculaValor();
    // Updated last, so leaving the field again without a change finds equal values and does not
    // withdraw a value typed since.
    antes = agora;
}

void subforms::OutraTributacaoEditor::DBEdit1Exit()
{
    confirma("BASE_CALCULO", baseCalculo_Old, baseCalculo_New);
}

void subforms::OutraTributacaoEditor::DBEdit2Exit()
{
    confirma("ALIQUOTA", aliquota_Old, aliquota_New);
}

void subforms::OutraTributacaoEditor::chkLiberadoImpostoClick()
{
    if (!emEdicao())
        return;
    const bool liberado = chkLiberadoImposto->checkState() == Qt::Checked;
    db::Field &flag = campo("LIBERADO_IMPOSTO_CREDITADO");
    // Written only when it differs, so showing a line does not rewrite its flag. NULL reads as 0,
    // so a NULL flag with the box unchecked stays NULL.
    if (numero(flag.value()) != (liberado ? 1 : 0))
        flag.setValue(liberado ? 1 : 0);
    ui::applyEditLook(*ui::control(DBEdit3),
                      liberado ? ui::EditLook::TypedValue : ui::EditLook::ComputedValue);
    // Unchecking goes through the rate's exit, which recalculates: a typed 14.90 at 1.5 percent of
    // 1000 becomes 15. Checking keeps the present value and takes the user to it.
    if (liberado)
        foca(DBEdit3);
    else
        DBEdit2Exit();
}
