// The ICMS and ICMS ST fields of the item (the "ICMS" and "ICMS ST" pages): the rate, reduction,
// base, deferral, value and stated ICMS compare with what their Enter kept and apply the
// situations again, the stated-ICMS edit follows the situation's taxation type, the books'
// observation fields, the retained-ST format and the retained ST copied into the credited one,
// the credit boxes, and the automatic "DIF (+)" mark by the company.

#include "itemeditor.h"
#include "itemicmssql.h"
#include "itemsituacaocamposql.h"
#include "situacaochamadores.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>
#include <shell/U_NORVA.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/editlook.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcontrol.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

#include <initializer_list>

namespace items {

namespace {

// True only for an open query whose row is being edited or inserted. A null or closed query and a
// row that is merely being browsed all give false, so callers can use this one test as the guard
// before writing item columns.
bool linhaEmEdicao(const db::Query *q)
{
    return q && q->isActive() &&
           (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

} // namespace

// Reads a column of the current item as a number. A closed dataset, a missing column and a null
// value all come back as 0, so the Enter/Exit pairs see no change when a field goes from null to
// 0. The comparisons built on it are exact: 18 against 18 is unchanged, 18 against 17.5 is
// changed.
double ItemEditor::valorIcms(const char *coluna)
{
    const db::Field *f = MainTable && MainTable->isActive()
                             ? MainTable->findField(QString::fromLatin1(coluna))
                             : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0;
}

// Finds this page's controls and connects their handlers. Controls tested with an if may be absent
// from a form; the others are dereferenced directly and must exist. It has to run once per editor,
// because the observation edits are appended to m_obsLivros.
void ItemEditor::wireIcms()
{
    auto edit = [this](const char *nome) {
        return findChild<ui::DBEdit *>(QString::fromLatin1(nome));
    };
    Edt_ValorIcmsDestacadoNfe = edit("Edt_ValorIcmsDestacadoNfe");
    cbxDifAliquota = findChild<ui::DBCheckBox *>(QStringLiteral("cbxDifAliquota"));
    DBEditCSTOBS = edit("DBEditCSTOBS");
    b_cst_obsicms = findChild<ui::SpeedButton *>(QStringLiteral("b_cst_obsicms"));
    DBText20ObsCst = findChild<ui::DBText *>(QStringLiteral("DBText20ObsCst"));
    // No null check is made here or in HabilitaObsLivros, so the form must own all four edits
    // under exactly these names.
    for (const char *nome :
         {"DBEditObsAliq", "DBEditObsAliqRed", "DBEditObsBase", "DBEditObsValor"})
        m_obsLivros.push_back(edit(nome));

    DBEdit4->onEnter = [this] { DBEdit4Enter(DBEdit4); };
    header::aoSair(DBEdit4, [this] { DBEdit4Exit(DBEdit4); });
    DBEdit16->onEnter = [this] { DBEdit16Enter(DBEdit16); };
    header::aoSair(DBEdit16, [this] { DBEdit16Exit(DBEdit16); });
    if (ui::DBEdit *diferido = m_situacao.edtIcmsDiferido)
        header::aoSair(diferido, [this, diferido] { edtIcmsDiferidoExit(diferido); });
    DBLCBFormatoICMSST->onCloseUp = [this] { DBLCBFormatoICMSSTCloseUp(DBLCBFormatoICMSST); };
    if (ui::DBCheckBox *b = m_situacao.cbIcms)
        b->onClick = [this, b] { cbIcmsClick(b); };
    if (ui::DBCheckBox *b = m_situacao.CBICMSST)
        b->onClick = [this, b] { CBICMSSTClick(b); };
    if (cbxDifAliquota)
        cbxDifAliquota->onClick = [this] { cbxDifAliquotaClick(cbxDifAliquota); };
    DBEdit43->onEnter = [this] { DBEdit43Enter(DBEdit43); };
    header::aoSair(DBEdit43, [this] { DBEdit43Exit(DBEdit43); });
    DBEdit44->onEnter = [this] { DBEdit44Enter(DBEdit44); };
    header::aoSair(DBEdit44, [this] { DBEdit44Exit(DBEdit44); });
    Edt_ValorIcmsDestacadoNfe->onEnter = [this] {
        Edt_ValorIcmsDestacadoNfeEnter(Edt_ValorIcmsDestacadoNfe);
    };
    header::aoSair(Edt_ValorIcmsDestacadoNfe,
                   [this] { Edt_ValorIcmsDestacadoNfeExit(Edt_ValorIcmsDestacadoNfe); });
    header::aoSair(DBEditCSTOBS, [this] { DBEditCSTOBSExit(DBEditCSTOBS); });
    // The relief edit is looked up and wired only where the form has one; the other handlers do
    // not depend on it.
    if (ui::DBEdit *desoneracao = edit("Edt_AliquotaDesoneracao")) {
        desoneracao->onEnter = [this, desoneracao] { Edt_AliquotaDesoneracaoEnter(desoneracao); };
        header::aoSair(desoneracao,
                       [this, desoneracao] { Edt_AliquotaDesoneracaoExit(desoneracao); });
    }
    b_cst_obsicms->onClick = [this] { b_cst_obsicmsClick(b_cst_obsicms); };
    // Both ST edits share one exit handler, which DBLCBFormatoICMSSTCloseUp also calls, so the
    // copy into the credited ST and the totals are worked out in one place.
    for (const char *nome : {"DbEdtValorSAproveitamentoICMSST", "DbEdtValorAproveitamentoICMSST"})
        if (ui::DBEdit *st = edit(nome))
            header::aoSair(st, [this, st] { DbEdtValorSAproveitamentoICMSSTExit(st); });
}

// --- the rate, reduction and deferral ---

void ItemEditor::DBEdit4Enter(QObject *)
{
    // Kept for DBEdit4Exit, which decides from it whether the rate really changed; the other Enter
    // handlers do the same for their own columns.
    aliq_Old = valorIcms("ICMS");
}

// Recalculates the unit value, withdraws releases if the rate changed, applies the situations, and
// only then opens the "090" edits. That last step must stay after aplicaSituacoes, so that
// whatever the situations do to these edits does not undo it.
void ItemEditor::DBEdit4Exit(QObject *Sender)
{
    Valor_Unitario(Sender);
    // Read after Valor_Unitario, so the comparison uses the rate as that calculation leaves it.
    aliq_New = valorIcms("ICMS");
    const bool mudou = aliq_New != aliq_Old;
    if (mudou)
        retiraLiberacoes(CampoLiberacao::ICMS);
    aplicaSituacoes(ChamadorSituacao::DBEdit4Exit, mudou);
    // "090" on a transfer (unified also special-regime) category keeps rate and base typed.
    const bool regime = m_generation.situacaoRegimeEspecial;
    // Without situacaoRegimeEspecial the category's flag is not even read and stays 0, so the
    // transfer flag alone can open the edits.
    const double regimeEspecial = regime ? flagCategoria("POSSUI_REGIME_ESPECIAL") : 0;
    const bool abre = flagCategoria("NOTA_TRANSFERENCIA_ICMS") == 1 || regimeEspecial == 1;
    if (abre && MainTable && MainTable->isActive() &&
        item("CODIGO_SITUACAO_TRIBUTARIA").asString() == QLatin1String("090")) {
        // In a generation with the special regime, the rate stays as it is while the automatic
        // entry tax is on. The base edit and the release box below are opened either way.
        if (!regime || !vImpostoEntradaAutomatico)
            habilitaEdit(DBEdit4);
        habilitaEdit(DBEdit43);
        chkLiberadoICMS->setEnabled(true);
    }
    // Passing 0 here zeroes the relief columns of a row in edit, so unified relies on
    // situacaoRegimeEspecial being on as well; the unified generation sets both.
    if (m_generation.unified)
        HabilitaCamposDesoneracao(
            findChild<ui::DBEdit *>(QStringLiteral("Edt_AliquotaDesoneracao")),
            findChild<ui::DBEdit *>(QStringLiteral("Edt_ValorDesoneracao")),
            m_caixasLiberacao.value(QStringLiteral("chkLiberadaValorDesoneracao")), regimeEspecial);
}

void ItemEditor::DBEdit16Enter(QObject *)
{
    aliq_red_Old = valorIcms("REDUCAO_ICMS");
}

// The release is withdrawn before the situations are applied, so they run without it. They are
// applied even when the reduction is unchanged; mudou only tells them which case it is.
void ItemEditor::DBEdit16Exit(QObject *)
{
    aliq_red_New = valorIcms("REDUCAO_ICMS");
    const bool mudou = aliq_red_New != aliq_red_Old;
    if (mudou)
        retiraLiberacoes(CampoLiberacao::REDUCAO_ICMS);
    aplicaSituacoes(ChamadorSituacao::DBEdit16Exit, mudou);
}

// The deferral has no Enter snapshot, so the situations are applied on every exit, with no
// statement about a change.
void ItemEditor::edtIcmsDiferidoExit(QObject *)
{
    aplicaSituacoes(ChamadorSituacao::edtIcmsDiferidoExit);
}

// --- the ICMS base, value and stated value ---

void ItemEditor::DBEdit43Enter(QObject *)
{
    base_Old = valorIcms("BASE_CALCULO_ICMS");
}

void ItemEditor::DBEdit43Exit(QObject *)
{
    base_New = valorIcms("BASE_CALCULO_ICMS");
    const bool mudou = base_New != base_Old;
    if (mudou)
        retiraLiberacoes(CampoLiberacao::BASE_CALCULO_ICMS);
    aplicaSituacoes(ChamadorSituacao::DBEdit43Exit, mudou);
    // Runs after the situations and whether or not the base changed, but only on a row in edit.
    if (linhaEmEdicao(MainTable))
        AtualizaDifalItem();
}

void ItemEditor::DBEdit44Enter(QObject *)
{
    valor_icms_old = valorIcms("VALOR_ICMS_NFE");
}

// Unlike the rate and the base, a changed value withdraws no release and does not apply the
// situations here; it only refreshes the stated ICMS.
void ItemEditor::DBEdit44Exit(QObject *)
{
    valor_icms_new = valorIcms("VALOR_ICMS_NFE");
    if (valor_icms_new != valor_icms_old)
        AtualizaIcmsDestacado();
}

void ItemEditor::Edt_ValorIcmsDestacadoNfeEnter(QObject *)
{
    Valor_Icms_Destacado_Nfe_Old = valorIcms("VALOR_ICMS_DESTACADO_NFE");
}

void ItemEditor::Edt_ValorIcmsDestacadoNfeExit(QObject *)
{
    Valor_Icms_Destacado_Nfe_New = valorIcms("VALOR_ICMS_DESTACADO_NFE");
    // An unchanged stated ICMS runs nothing.
    if (Valor_Icms_Destacado_Nfe_New != Valor_Icms_Destacado_Nfe_Old)
        aplicaSituacoes(ChamadorSituacao::Edt_ValorIcmsDestacadoNfeExit, true);
}

// Opens or closes the stated-ICMS edit by taxation type. On an open document, type 1 gives a
// disabled, read-only edit and type 2 an enabled, writable one; -1 disables it whatever the
// document's state.
void ItemEditor::HabilitaIcmsDestacado(int TipoTributacao)
{
    ui::DBEdit *e = Edt_ValorIcmsDestacadoNfe;
    if (!e)
        return;
    if (documentoFechado() || TipoTributacao < 0) {
        e->setEnabled(false);
    } else {
        // a taxed situation's stated ICMS is the computed value
        e->setEnabled(TipoTributacao != 1);
        e->setReadOnly(!e->isEnabled());
    }
    // The colours follow the edit's resulting state, not the arguments, so both branches above
    // share them.
    const bool habilitado = e->isEnabled();
    e->setColor(habilitado ? ui::clWindow : ui::clMenu);
    e->setFontColor(habilitado ? ui::clBlack : ui::clWindowText);
}

// States in which the item may not be changed. "O" counts only in the unified editor; the test
// reads unified rather than situacaoEmAnalise, so the two flags must keep agreeing.
bool ItemEditor::documentoFechado() const
{
    const QString s = situacaoDocumento();
    return s == QLatin1String("C") || s == QLatin1String("F") || s == QLatin1String("R") ||
           (m_generation.unified && s == QLatin1String("O"));
}

// --- the relief (unified) ---

void ItemEditor::Edt_AliquotaDesoneracaoEnter(QObject *)
{
    aliq_Desoneracao_Old = valorIcms("ALIQUOTA_DESONERACAO");
}

void ItemEditor::Edt_AliquotaDesoneracaoExit(QObject *)
{
    aliq_Desoneracao_New = valorIcms("ALIQUOTA_DESONERACAO");
    const bool mudou = aliq_Desoneracao_New != aliq_Desoneracao_Old;
    if (mudou)
        retiraLiberacoes(CampoLiberacao::ALIQUOTA_DESONERACAO);
    aplicaSituacoes(ChamadorSituacao::Edt_AliquotaDesoneracaoExit, mudou);
}

// The regime opens the rate edit and the release box, while the value edit follows the box's tick.
// Nothing happens unless all three controls are given, so a form without them is left alone.
void ItemEditor::HabilitaCamposDesoneracao(ui::DBEdit *AliquotaEdit, ui::DBEdit *ValorEdit,
                                           ui::DBCheckBox *LiberaBox, double RegimeEspecial)
{
    if (!AliquotaEdit || !ValorEdit || !LiberaBox)
        return;
    AliquotaEdit->setEnabled(RegimeEspecial == 1);
    ValorEdit->setEnabled(LiberaBox->isChecked());
    for (ui::DBEdit *e : {AliquotaEdit, ValorEdit})
        e->setColor(e->isEnabled() ? ui::clWindow : ui::clMenu);
    // The box follows the rate edit, so it can be ticked only under the special regime.
    LiberaBox->setEnabled(AliquotaEdit->isEnabled());
    // Without the special regime there is no relief.
    if (RegimeEspecial == 0 && linhaEmEdicao(MainTable))
        for (const ui::DBControl *c :
             std::initializer_list<const ui::DBControl *>{ValorEdit, AliquotaEdit, LiberaBox})
            item(c->dataField()).setAsFloat(0);
}

// --- the observation for the fiscal books ---

void ItemEditor::dbCheckImprimeObsLivrosClick(QObject *)
{
    // Clicks raised while the editor is hidden are ignored; otherwise an unticked box could wipe
    // the row's observation columns through HabilitaObsLivros.
    if (isVisible())
        HabilitaObsLivros(dbCheckImprimeObsLivros->isChecked());
}

// Enabling only opens the controls. Disabling also empties the description and, on a row in edit,
// resets every observation column, including IMPRIME_OBS_LIVROS itself.
void ItemEditor::HabilitaObsLivros(bool Habilita)
{
    for (ui::DBEdit *e : m_obsLivros)
        e->setEnabled(Habilita);
    DBEditCSTOBS->setEnabled(Habilita);
    b_cst_obsicms->setEnabled(Habilita);
    const int cor = Habilita ? ui::clWindow : ui::clMenu;
    for (ui::DBEdit *e : m_obsLivros)
        e->setColor(cor);
    DBEditCSTOBS->setColor(cor);
    if (Habilita)
        return;
    if (DBText20ObsCst)
        DBText20ObsCst->setCaption(QString());
    if (!linhaEmEdicao(MainTable))
        return;
    item("IMPRIME_OBS_ALIQUOTA_ICMS").setAsFloat(0);
    item("IMPRIME_OBS_VALOR_ICMS").setAsFloat(0);
    item("IMPRIME_OBS_BASE_CALCULO_ICMS").setAsFloat(0);
    item("IMPRIME_OBS_CST_ICMS_NOTA").clear();
    item("IMPRIME_OBS_ALIQUOTA_REDUCAO").setAsFloat(0);
    item("IMPRIME_OBS_LIVROS").setAsFloat(0);
}

void ItemEditor::b_cst_obsicmsClick(QObject *Sender)
{
    setActiveControl(DBEditCSTOBS);
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(situacaocamposql::PesquisaSituacaoTributaria), 2, 1, 1, pgWordSearch);
    // A null choice leaves both the code and its description as they were.
    if (escolhido.isNull())
        return;
    item("IMPRIME_OBS_CST_ICMS_NOTA").setValue(escolhido);
    // The exit is called directly to fetch the description for the chosen code. It tests the
    // edit's text, so it relies on the edit already showing the value just written.
    DBEditCSTOBSExit(Sender);
}

// Keeps the description in step with the situation code. An empty edit clears the description and
// raises Abort, which skips the lookup and also unwinds through b_cst_obsicmsClick when the call
// came from there.
void ItemEditor::DBEditCSTOBSExit(QObject *)
{
    if (!MainTable || !MainTable->isActive())
        return;
    db::Field &descricao = item("DESC_CST_OBS_ICMS");
    if (DBEditCSTOBS->text().isEmpty()) {
        descricao.clear();
        throw db::Abort();
    }
    descricao.setAsString(BuscaValor(QStringLiteral("NORVA_FIS.SITUACAO_TRIBUTARIA"),
                                     QStringLiteral("descricao"),
                                     QStringLiteral("codigo_situacao_tributaria"),
                                     item("IMPRIME_OBS_CST_ICMS_NOTA").asString())
                              .toString());
}

// --- ICMS ST ---

void ItemEditor::DBLCBFormatoICMSSTCloseUp(QObject *Sender)
{
    // The situations are applied before the shared exit, so the copy and the totals work on the
    // values they leave.
    aplicaSituacoes(ChamadorSituacao::DBLCBFormatoICMSSTCloseUp);
    DbEdtValorSAproveitamentoICMSSTExit(Sender);
}

void ItemEditor::DbEdtValorSAproveitamentoICMSSTExit(QObject *Sender)
{
    const db::Field *formato = MainTable && MainTable->isActive()
                                   ? MainTable->findField(QStringLiteral("FORMATO_ICMS_ST_RETIDO"))
                                   : nullptr;
    // A missing or null format becomes 0, which matches neither format and leaves VALOR_ICMS_ST
    // untouched. The total and the unit value are recalculated in every case.
    const int f = formato && !formato->isNull() ? formato->asInteger() : 0;
    // The retained ST is the credited one for both formats.
    if ((f == 1 || f == 2) && linhaEmEdicao(MainTable))
        item("VALOR_ICMS_ST").setValue(item("VALOR_ICMS_ST_RETIDO").value());
    Valor_Total();
    Valor_Unitario(Sender);
}

// --- the credit boxes and the automatic DIFAL mark ---

void ItemEditor::marcaCredito(const ui::DBCheckBox *box, const char *coluna, QObject *Sender)
{
    // The three credit boxes write their own column as 1 or 0 here and then recalculate the unit
    // value. On a row that is not in edit, a click changes nothing.
    if (!linhaEmEdicao(MainTable))
        return;
    item(coluna).setAsFloat(box && box->isChecked() ? 1 : 0);
    // While costs are deferred, the column is still written at once but the recalculation is only
    // noted. If the ICMS box and then the ST box are clicked, both columns are set, one
    // recalculation is pending, and m_custoSender stays the ICMS box.
    if (m_custoAdiado > 0) {
        if (!m_custoPendente)
            m_custoSender = Sender;
        m_custoPendente = true;
        return;
    }
    Valor_Unitario(Sender);
}

void ItemEditor::cbIcmsClick(QObject *Sender)
{
    marcaCredito(m_situacao.cbIcms, "CREDITA_ICMS", Sender);
}

void ItemEditor::CBICMSSTClick(QObject *Sender)
{
    marcaCredito(m_situacao.CBICMSST, "CREDITA_ICMS_ST", Sender);
}

void ItemEditor::cbxDifAliquotaClick(QObject *Sender)
{
    marcaCredito(cbxDifAliquota, "CREDITA_DIFERENCIAL_ALIQUOTA", Sender);
}

// Sets the box from the company's setting and the item's rate difference. With the setting on, a
// difference of 6 ticks it and 0 unticks it, even if the user had ticked it by hand. The column is
// written by the click handler, not here.
void ItemEditor::MarcaCreditoDiferencial()
{
    if (documentoFechado() || !linhaEmEdicao(MainTable) || !cbxDifAliquota)
        return;
    const bool marca = MarcaAutoDifalEmpresa(documento("CODIGO_EMPRESA").asFloat()) &&
                       valorIcms("DIFERENCIAL_ALIQUOTA") > 0;
    cbxDifAliquota->setChecked(marca); // a change runs its click
}

// True when the company's setting is above 0. With no document there is no database to ask, so the
// answer is false; a null result converts to 0 and is false too.
bool ItemEditor::MarcaAutoDifalEmpresa(double Empresa)
{
    db::Query *nota = m_header.documento();
    if (!nota)
        return false;
    return nota->database()
               .value(QString::fromUtf8(icmssql::MarcaAutoDifalEmpresa),
                      {{QStringLiteral("codigo_empresa"), Empresa}})
               .toDouble() > 0;
}

} // namespace items
