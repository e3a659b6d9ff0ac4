/*
 * Lets the user type one tax line through controls bound to the header's data source, so there is
 * no step here that copies values from controls to fields. The constructor builds the controls and
 * wires their events. On showing, FormShow settles the tax type and HabilitaDesabilita then
 * decides from the row's state, its ORIGEM and the document's EH_FRETE what can be typed. Leaving
 * cx fills in the observation, and leaving the panel runs the inherited save.
 */
#include "tributacaoeditor.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/items/formcontrols.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/editlook.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>

#include <QFormLayout>
#include <QHBoxLayout>

namespace {

/// The taxation kinds the choice offers, by their buttons' order (value = index + 1).
enum Tributacao { Tributado, Isentas, Outras, Diferenca, Substituicao };

/// A value edit at its own width, a rate's with its percent sign after it.
QWidget *valor(QWidget *parent, ui::DBEdit *edit, bool percentual = false)
{
    if (!percentual)
        return items::inRow(parent, {edit});
    return items::inRow(parent, {edit, new ui::Label(parent, {}, QStringLiteral("%"))});
}

} // namespace

subforms::TributacaoEditor::TributacaoEditor(header::HeaderContext &context, QWidget *owner,
                                             const QString &name)
    : TF_DetailGrid2(owner, name), m_context(context)
{
    setCaption(QStringLiteral("Nota Entrada Tributação Detalhe "));
    ds_grid_tributacao = context.dataSource(QStringLiteral("ds_grid_tributacao"));
    PnlTributacao = new ui::Panel(this, QStringLiteral("PnlTributacao"));
    PnlTributacao->setAlign(ui::Align::Client);
    auto *rows = new QFormLayout(PnlTributacao);
    auto edit = [this](const char *nome, const char *coluna) {
        auto *e = new ui::DBEdit(PnlTributacao, QLatin1String(nome));
        e->setDataSource(ds_grid_tributacao);
        e->setDataField(QLatin1String(coluna));
        return e;
    };
    auto legenda = [this](const char *texto) {
        return new ui::Label(PnlTributacao, {}, QString::fromUtf8(texto));
    };
    auto grupo = [this](const char *nome, const char *titulo, const char *coluna,
                        const QStringList &itens, int colunas) {
        auto *g =
            new ui::DBRadioGroup(PnlTributacao, QLatin1String(nome), QString::fromUtf8(titulo));
        g->setItems(itens);
        // The stored code is the button's position plus one: ICMS and IPI give "1" and "2", the
        // five kinds of cx "1" to "5". Reordering the items would change what rows already saved
        // mean.
        QStringList valores;
        for (int i = 1; i <= itens.size(); ++i)
            valores << QString::number(i);
        g->setValues(valores);
        g->setColumns(colunas);
        g->setDataSource(ds_grid_tributacao);
        g->setDataField(QLatin1String(coluna));
        return g;
    };

    DBEdit1 = edit("DBEdit1", "BASE_CALCULO");
    rows->addRow(legenda("Base Cálculo"), valor(PnlTributacao, DBEdit1));
    rtipoimposto = grupo("rtipoimposto", "Tipo Imposto", "CODIGO_TIPO_IMPOSTO",
                         {QStringLiteral("ICMS"), QStringLiteral("IPI")}, 2);
    rows->addRow(rtipoimposto);
    cx = grupo("cx", "Tipo", "CODIGO_TIPO_TRIBUTACAO",
               {QStringLiteral("Tributado"), QStringLiteral("Isentas"), QStringLiteral("Outras"),
                QStringLiteral("Diferença"), QStringLiteral("Substituição Tributária")},
               3);
    rows->addRow(cx);
    DBEdit2 = edit("DBEdit2", "ALIQUOTA");
    rows->addRow(legenda("Alíquota"), valor(PnlTributacao, DBEdit2, true));
    DBEdit3 = edit("DBEdit3", "IMPOSTO_CREDITADO");
    rows->addRow(legenda("Valor Imposto"), valor(PnlTributacao, DBEdit3));
    DBEdit4 = edit("DBEdit4", "ALIQUOTA_ICMS_CORRESP");
    rows->addRow(legenda("Alíquota Correspondente"), valor(PnlTributacao, DBEdit4, true));
    DBEdit5 = edit("DBEdit5", "OBSERVACOES");
    DBEdit5->setMinimumWidth(360);
    rows->addRow(legenda("Observações"), DBEdit5);
    // The header shows the panel before a manual add.
    PnlTributacao->setVisible(false);
    // Locked until HabilitaDesabilita, or the header, opens it.
    rtipoimposto->setEnabled(false);
    resize(520, 360);

    onShow = [this] { FormShow(); };
    rtipoimposto->onClick = [this] { rtipoimpostoClick(); };
    header::aoSairDoPainel(cx, [this] { ui::guard(this, [this] { cxExit(); }); });
    // Leaving the panel is itself the save, so code that moves the focus out of the panel sets it
    // off too.
    header::aoSairDoPainel(PnlTributacao, [this] { ui::guard(this, [this] { B_GravaClick(); }); });
    B_Novo->onClick = [this] { B_NovoClick(); };
}

// Needs MainTable to be set; callers that may run without it check first.
db::Field &subforms::TributacaoEditor::campo(const char *name)
{
    return MainTable->fieldByName(QLatin1String(name));
}

void subforms::TributacaoEditor::FormShow()
{
    // Set before the inherited FormShow runs, so that the first field is already known there.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    // A type of 0 or 3, for instance, turns into 1 with kind 1. This has to come before
    // HabilitaDesabilita, which moves a new line's kind on to 2; the other way round, the 1 would
    // overwrite it.
    const int tipo = campo("CODIGO_TIPO_IMPOSTO").asInteger();
    if (tipo != 1 && tipo != 2) {
        campo("CODIGO_TIPO_IMPOSTO").setValue(1);
        campo("CODIGO_TIPO_TRIBUTACAO").setValue(1);
    }
    HabilitaDesabilita();
}

void subforms::TributacaoEditor::HabilitaDesabilita()
{
    // Without an open table there is no row to judge, and the controls keep the state they have.
    if (!MainTable || !MainTable->isActive())
        return;
    const db::DataSetState estado = MainTable->state();
    const bool frete =
        m_context.documento()->fieldByName(QStringLiteral("EH_FRETE")).asInteger() != 0;
    // ORIGEM counts only for a row in Edit: "M" opens it, any other value locks it. A row in
    // Insert is open whatever its ORIGEM, one merely browsed is locked even with "M", and a
    // freight document locks them all.
    const bool aberta =
        !frete &&
        (estado == db::DataSetState::Insert ||
         (estado == db::DataSetState::Edit && campo("ORIGEM").asString() == QLatin1String("M")));
    if (aberta) {
        ui::applyEditLook(*DBEdit1, ui::EditLook::RateEnabled);
        rtipoimposto->setEnabled(true);
        cx->setEnabled(true);
        cx->setReadOnly(false);
        // Isentas is index 1, hence code 2. A click on the tax type comes through here again, so
        // on a new line it also puts a kind chosen earlier back to 2. A row in Edit keeps its
        // kind.
        if (estado == db::DataSetState::Insert)
            campo("CODIGO_TIPO_TRIBUTACAO").setValue(Isentas + 1);
        // These are button indexes, not stored codes: 1 and 2 stay enabled and store 2 and 3.
        for (int i = Tributado; i <= Substituicao; ++i)
            cx->setItemEnabled(i, i == Isentas || i == Outras);
        ui::applyEditLook(*DBEdit2, ui::EditLook::RateDisabled);
        ui::applyEditLook(*DBEdit3, ui::EditLook::RateDisabled);
        ui::applyEditLook(*DBEdit4, ui::EditLook::RateEnabled);
        ui::applyEditLook(*DBEdit5, ui::EditLook::RateEnabled);
        return;
    }
    // The observation keeps its state. Locked from the last to the first, so that a focused base
    // hands the focus straight on to the observation, through no choice it would leave.
    for (ui::Control *c :
         std::initializer_list<ui::Control *>{DBEdit4, DBEdit3, DBEdit2, cx, rtipoimposto, DBEdit1})
        ui::applyEditLook(*c, ui::EditLook::RateDisabled);
}

void subforms::TributacaoEditor::rtipoimpostoClick()
{
    // The choice also follows every line the header's grid shows: the rule is the open editor's.
    if (isVisible())
        HabilitaDesabilita();
}

void subforms::TributacaoEditor::cxExit()
{
    // Only a new line gets its observation filled in; on a row in Edit the existing text stays.
    if (!MainTable || MainTable->state() != db::DataSetState::Insert)
        return;
    // A nature text that is no number has no observation.
    bool numero = false;
    const double cfop = m_context.textoEdit1().trimmed().toDouble(&numero);
    const QVariant observacao =
        numero ? m_context.Observacao_Imposto(
                     cfop, rtipoimposto->value().toDouble(), cx->value().toDouble(),
                     m_context.documento()->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat())
               : QVariant(QString());
    // Written in both cases, so a nature that is no number empties the field.
    campo("OBSERVACOES").setValue(observacao);
}

void subforms::TributacaoEditor::B_NovoClick()
{
    // The inherited call comes first, so that whatever it does to the controls, the tax type ends
    // up enabled.
    TF_DetailGrid2::B_NovoClick();
    rtipoimposto->setEnabled(true);
}
