// DIFAL of the item editor, both generations: the rate difference of the ICMS page's group
// "Diferencial de Alíquota" (its two rates, the base and its release box, the value computed by
// the item-entry package) and the page "DIFAL", which shares the difference between the states
// where the operation starts and ends, with the poverty fund, when the user presses "Calcular".

#include "U_NotaEntradaRotinas.h"
#include "itemeditor.h"
#include "situacaochamadores.h"

#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

namespace items {

namespace {

// Null counts as 0, so an empty rate or amount fails the "above 0" tests below just as a typed
// zero does.
double numero(const db::Field &f)
{
    return f.isNull() ? 0 : f.asFloat();
}

// Text of blanks counts as empty, but a stored 0 counts as filled because its text is not blank.
bool preenchido(const db::Field &f)
{
    return !f.isNull() && !f.asString().trimmed().isEmpty();
}

QString nomeDe(const QObject *o)
{
    return o ? o->objectName() : QStringLiteral("-");
}

/// A document column the header's document may lack (a stand-in of it): null then.
QVariant doDocumento(db::Query *nota, const char *coluna)
{
    // A null document and a missing column both end as an invalid QVariant, which the callers'
    // conversions turn into an empty string, 0 or an invalid date.
    const db::Field *f = nota ? nota->findField(QString::fromLatin1(coluna)) : nullptr;
    return f ? f->value() : QVariant();
}

} // namespace

// Each control is looked up by name, and one that is absent is simply left without its handler.
// The handlers keep the pointer found here.
void ItemEditor::wireDifal()
{
    auto edit = [this](const char *nome) {
        return findChild<ui::DBEdit *>(QString::fromLatin1(nome));
    };
    if (ui::DBEdit *origem = edit("Edt_AliquotaEstadoOrigem")) {
        origem->onEnter = [this, origem] { Edt_AliquotaEstadoOrigemEnter(origem); };
        header::aoSair(origem, [this, origem] { Edt_AliquotaEstadoOrigemExit(origem); });
    }
    if (ui::DBEdit *interna = edit("DBEdit37")) {
        interna->onEnter = [this, interna] { DBEdit37Enter(interna); };
        header::aoSair(interna, [this, interna] { DBEdit37Exit(interna); });
    }
    if (ui::DBEdit *base = edit("DBEditBASEDIFERENCIAL"))
        header::aoSair(base, [this, base] { DBEditBASEDIFERENCIALExit(base); });
    if (auto *libera = findChild<ui::DBCheckBox *>(QStringLiteral("CKLIBERABASEDIF")))
        libera->onClick = [this, libera] { CKLIBERABASEDIFClick(libera); };
    if (ui::DBEdit *diferencial = edit("DBEdit45"))
        header::aoSair(diferencial, [this, diferencial] { DBEdit45Exit(diferencial); });
    // Stays null when the form has no such button.
    btnCalculoDifal = findChild<ui::SpeedButton *>(QStringLiteral("btnCalculoDifal"));
    if (btnCalculoDifal)
        btnCalculoDifal->onClick = [this] { btnCalculoDifalClick(btnCalculoDifal); };
    if (ui::DBEdit *pobreza = edit("edtDifaValorCombatePobreza"))
        header::aoSair(pobreza, [this, pobreza] { edtDifaValorCombatePobrezaExit(pobreza); });
}

// --- the rate difference ---

void ItemEditor::AtualizaDiferencialAliquota()
{
    responde(QStringLiteral("AtualizaDiferencialAliquota"), {});
    if (documentoFechado() || !itemAlterado())
        return;
    // The two rates go in as raw values, so a null reaches the calculation as null and not as 0.
    // The credit mark below comes after the new difference is on the row.
    item("DIFERENCIAL_ALIQUOTA")
        .setAsFloat(CalculaDiferencaAliquota(item("ALIQUOTA_ICMS_INTERNO").value(),
                                             item("ALIQUOTA_ESTADO_ORIGEM").value()));
    MarcaCreditoDiferencial();
}

// Gate before the item's DIFAL: nothing is computed until the four codes that identify the item's
// taxation are filled. An incomplete item keeps the value and base it had.
void ItemEditor::VerificaCalculoDiferencialAliquota()
{
    responde(QStringLiteral("VerificaCalculoDiferencialAliquota"), {});
    if (documentoFechado() || !itemAlterado())
        return;
    if (preenchido(item("CODIGO_MATERIAL")) && preenchido(item("ID_CLASSIFICACAO_FISCAL")) &&
        preenchido(item("CODIGO_NATUREZA_OPERACAO")) &&
        preenchido(item("CODIGO_SITUACAO_TRIBUTARIA")))
        AtualizaDifalItem();
}

// With solicita_boletim_ocorrencia at 1 the form already on the row is used as it stands;
// otherwise it is looked up from the document and the item. Callers write the result back to
// FORMA_CALCULO_DIFAL.
QString ItemEditor::formaCalculoDifal()
{
    if (m_header.fields().solicita_boletim_ocorrencia == 1)
        return item("FORMA_CALCULO_DIFAL").asString();
    db::Query *nota = m_header.documento();
    return BuscaFormaCalculoDifal(
        item("CODIGO_SITUACAO_TRIBUTARIA").asString(),
        doDocumento(nota, "UF_CLIENTE_FORNECEDOR").toString(),
        doDocumento(nota, "UF_EMPRESA").toString(),
        doDocumento(nota, "CODIGO_FORNECEDOR").toDouble(), numero(item("CODIGO_MATERIAL")),
        doDocumento(nota, "SEQUENCIAL_CATEGORIA_ENTRADA").toDouble(),
        doDocumento(nota, "NATUREZA_ESTABELECIMENTO").toDouble(),
        doDocumento(nota, "ENQUADRAMENTO").toDouble(), numero(item("ID_CLASSIFICACAO_FISCAL")),
        numero(item("CODIGO_NATUREZA_OPERACAO")),
        doDocumento(nota, "DATA_ENTRADA").toDateTime().date());
}

// The form is stored before the merchandise value is tested, so an item still without value gets
// its form while its DIFAL value and base stay untouched. The rate difference is read from the
// row, so AtualizaDiferencialAliquota has to run first when a rate has changed.
void ItemEditor::AtualizaDifalItem()
{
    responde(QStringLiteral("AtualizaDifalItem"), {});
    if (!itemAlterado())
        return;
    const QString forma = formaCalculoDifal();
    item("FORMA_CALCULO_DIFAL").setAsString(forma);
    if (numero(item("VALOR_MERCADORIA")) <= 0)
        return;
    // kept at wiring: a search of the editor's controls by name cost more than the item's DIFAL
    const auto *libera = qobject_cast<const ui::DBCheckBox *>(m_situacao.CKLIBERABASEDIF);
    double valor = 0, base = 0;
    // The current base goes in with the release flag, and the last two arguments bring back the
    // value and the base that are written to the row.
    CalculaDifAliquota(forma, numero(item("BASE_CALCULO_ICMS")),
                       numero(item("DIFERENCIAL_ALIQUOTA")), numero(item("ALIQUOTA_ESTADO_ORIGEM")),
                       numero(item("ALIQUOTA_ICMS_INTERNO")), libera && libera->isChecked() ? 1 : 0,
                       numero(item("BASE_DIFERENCIAL_ALIQUOTA")), valor, base);
    item("VALOR_DIFERENCIAL_ALIQUOTA").setAsFloat(valor);
    item("BASE_DIFERENCIAL_ALIQUOTA").setAsFloat(base);
}

void ItemEditor::Edt_AliquotaEstadoOrigemEnter(QObject *)
{
    // Kept on entry so that the exit can tell an edited rate from a mere pass through the field.
    aliq_estado_origem_old = numero(item("ALIQUOTA_ESTADO_ORIGEM"));
}

void ItemEditor::Edt_AliquotaEstadoOrigemExit(QObject *)
{
    saiAliquotaDifal("ALIQUOTA_ESTADO_ORIGEM", aliq_estado_origem_old, aliq_estado_origem_new);
}

void ItemEditor::DBEdit37Enter(QObject *)
{
    aliq_icms_interno_old = numero(item("ALIQUOTA_ICMS_INTERNO"));
}

void ItemEditor::DBEdit37Exit(QObject *)
{
    saiAliquotaDifal("ALIQUOTA_ICMS_INTERNO", aliq_icms_interno_old, aliq_icms_interno_new);
}

// Shared by both rate edits. An exact comparison is enough, as an untouched column gives back the
// same number. The order of the two calls matters: the first writes the rate difference that the
// second reads.
void ItemEditor::saiAliquotaDifal(const char *coluna, double old, double &novo)
{
    novo = numero(item(coluna));
    if (novo == old)
        return;
    AtualizaDiferencialAliquota();
    VerificaCalculoDiferencialAliquota();
}

// Unlike the rate exits, this one compares nothing: each exit recomputes the difference and then
// the item's DIFAL.
void ItemEditor::DBEditBASEDIFERENCIALExit(QObject *)
{
    AtualizaDiferencialAliquota();
    VerificaCalculoDiferencialAliquota();
}

void ItemEditor::CKLIBERABASEDIFClick(QObject *Sender)
{
    responde(QStringLiteral("CKLIBERABASEDIFClick"), {nomeDe(Sender)});
    if (!itemAlterado())
        return;
    auto *libera = findChild<ui::DBCheckBox *>(QStringLiteral("CKLIBERABASEDIF"));
    auto *base = findChild<ui::DBEdit *>(QStringLiteral("DBEditBASEDIFERENCIAL"));
    if (!libera || !base)
        return;
    const ui::Control *c = ui::control(base);
    // The base is recomputed only when the box is unticked and the edit can take the focus;
    // ticking the box leaves the base as it is.
    if (!libera->isChecked() && c && c->canFocus())
        AtualizaDifalItem(); // unticking gives the computed base back
    HabilitaCampoLiberado(*base, libera);
}

void ItemEditor::DBEdit45Exit(QObject *Sender)
{
    responde(QStringLiteral("DBEdit45Exit"), {nomeDe(Sender)});
    Valor_Unitario(Sender);
    // Only a generation with this flag marks the credit on leaving the edit; in the others the
    // mark comes from AtualizaDiferencialAliquota.
    if (m_generation.diferencialMarcaNaSaida)
        MarcaCreditoDiferencial();
}

// --- the page "DIFAL" ---

void ItemEditor::tbDifalShow(QObject *)
{
    auto *base = findChild<ui::DBEdit *>(QStringLiteral("edtDifaBaseCalcUFTermino"));
    const ui::Control *c = base ? ui::control(base) : nullptr;
    // Focus moves only when the edit can take it, so showing the page with a disabled or hidden
    // edit leaves the focus alone.
    if (c && c->canFocus())
        base->setFocus();
}

// The form is found once and passed on, so the page's amounts and the stored form agree even when
// the computation returns early.
void ItemEditor::CalculaDifal()
{
    responde(QStringLiteral("CalculaDifal"), {});
    if (!itemAlterado())
        return;
    const QString forma = formaCalculoDifal();
    calculaPaginaDifal(forma);
    // whatever the computation gave, the form it used is the row's
    item("FORMA_CALCULO_DIFAL").setAsString(forma);
}

// Fills the page's base, the two states' shares and the poverty fund from the row. Form "U" works
// on a single base; any other form works on a double base, where the tax is part of its own base.
// Early returns differ: missing rates zero the four results, while a missing merchandise value
// leaves them as they were.
void ItemEditor::calculaPaginaDifal(const QString &forma)
{
    db::Field &partilha = item("DIFAL_PERCENTUAL_PARTILHA");
    db::Field &pobreza = item("DIFAL_PERCENTUAL_POBREZA");
    // An empty or zero share becomes 100, giving the whole difference to the destination. A
    // negative share is kept and ends in the zeroing branch below.
    if (numero(partilha) == 0)
        partilha.setAsFloat(100);
    if (numero(pobreza) <= 0)
        pobreza.setAsFloat(0);
    const double DEST = numero(item("DIFAL_ALIQUOTA_ICMS_DESTINO"));
    const double INTER = numero(item("DIFAL_ALIQUOTA_INTERESTADUAL"));
    const double PART = numero(partilha);
    const double RED = numero(item("DIFAL_ALIQUOTA_REDUCAO_DESTINO"));
    const double FCP = numero(pobreza);
    const double V = numero(item("VALOR_MERCADORIA"));
    db::Field &baseDestino = item("DIFAL_BASE_ICMS_DESTINO");
    db::Field &valorInicio = item("DIFAL_VALOR_ICMS_INICIO");
    db::Field &valorDestino = item("DIFAL_VALOR_ICMS_DESTINO");
    db::Field &valorPobreza = item("DIFAL_VALOR_COMBATE_POBREZA");
    auto *aliquotaDestino = findChild<ui::DBEdit *>(QStringLiteral("edtDifaAliquotaUFDestino"));
    auto focaDestino = [aliquotaDestino] {
        const ui::Control *c = aliquotaDestino ? ui::control(aliquotaDestino) : nullptr;
        if (c && c->canFocus())
            aliquotaDestino->setFocus();
    };

    if (DEST <= 0 || INTER <= 0 || PART <= 0) {
        // Results of an earlier calculation must not outlive the rates they came from. Only a
        // missing destination rate is announced; a missing interstate rate or share zeroes
        // silently.
        for (db::Field *f : {&baseDestino, &valorInicio, &valorDestino, &valorPobreza})
            f->setAsFloat(0);
        if (DEST <= 0) {
            ui::showWarning(
                QStringLiteral("A Alíquota UF Término não foi informada.\rPor Favor Verifique!"));
            focaDestino();
        }
        return;
    }
    if (V <= 0)
        return;
    const bool baseUnica = forma == QLatin1String("U");
    // a double base needs a divisor 1 - k above 0, which no rate of 100 or more leaves
    if (!baseUnica && DEST >= 100) {
        ui::showWarning(QStringLiteral("A Alíquota UF Término deve ser menor que 100% no cálculo "
                                       "por Base Dupla. Por Favor Verifique!"));
        focaDestino();
        return;
    }
    const double dif = CalculaDiferencaAliquota(DEST, INTER);
    const double base = CalculaBaseDifAliquota(forma, V, dif, INTER, DEST, 0, 0);
    double valor = CalculaValorDifAliquota(forma, V, base, dif, DEST, INTER);
    // The origin's tax is taken on the full merchandise value, whatever the reduction: 12% of 1000
    // gives 120.
    const double icmsOrigem = RedondaValores(INTER * V / 100, 2);
    if (baseUnica) {
        baseDestino.setAsFloat(base);
        double b = base;
        if (RED > 0) {
            // The reduction lowers only the working base, and the stored base stays whole. With
            // base 1000, reduction 10 and destination rate 18, b is 900 and valor is 162 - 120 =
            // 42.
            b = Redonda(numero(baseDestino) - RED * numero(baseDestino) / 100, 2);
            valor = RedondaValores(DEST / 100 * b, 2) - icmsOrigem;
        }
        // A share of 60 splits 42 into 25.20 for the destination and 16.80 for the start. The fund
        // is worked out on the reduced base and is not taken out of valor: 2% of 900 is 18.
        valorDestino.setAsFloat(RedondaValores(PART / 100 * valor, 2));
        valorInicio.setAsFloat(RedondaValores(valor * (100 - PART) / 100, 2));
        valorPobreza.setAsFloat(FCP > 0 ? RedondaValores(FCP / 100 * b, 2) : 0);
        return;
    }
    // A reduction or a fund changes the double base, so base and valor are worked out again here.
    // For V 1000, rates 12 and 18 and fund 2: h is 880, k is 0.20, the base 1100 and valor 220 -
    // 120 = 100.
    if (RED > 0 || FCP > 0) {
        double h = RedondaValores(V - icmsOrigem, 2);
        if (RED > 0)
            h = RedondaValores(h - RED * h / 100, 2);
        double k = (FCP + DEST) / 100;
        // Rates of 99 and 2 would make k 1.01 and the divisor negative. Dropping the fund leaves
        // 0.99, which is below 1 because a destination rate of 100 or more has already returned.
        if (k >= 1)
            k = DEST / 100;
        baseDestino.setAsFloat(RedondaValores(h / (1 - k), 2));
        valor = RedondaValores(numero(baseDestino) * k, 2) - icmsOrigem;
    } else {
        baseDestino.setAsFloat(base);
    }
    // Here the fund is taken on the merchandise value, not on the enlarged base, and comes out of
    // valor before the split. Continuing the example with a share of 60: fund 20, destination (100
    // - 20) * 60% = 48.
    valorPobreza.setAsFloat(FCP > 0 ? RedondaValores(FCP / 100 * V, 2) : 0);
    valorDestino.setAsFloat(RedondaValores((valor - numero(valorPobreza)) * PART / 100, 2));
    // The start takes the remainder, 100 - 20 - 48 = 32, so no cent is lost or gained by rounding
    // the parts.
    valorInicio.setAsFloat(RedondaValores(valor - numero(valorPobreza) - numero(valorDestino), 2));
}

// The situations are run again only when the supplier's check answers 1 and the item has a
// positive VALOR_ICMS_DESTACADO_NFE. The argument tells them which event asked.
void ItemEditor::atualizaPisCofinsDifal(ChamadorSituacao chamador)
{
    if (!itemAlterado())
        return;
    if (LiminarExcluirIcmsBasePis(documento("CODIGO_FORNECEDOR").asFloat()) == 1 &&
        numero(item("VALOR_ICMS_DESTACADO_NFE")) > 0)
        aplicaSituacoes(chamador);
}

void ItemEditor::btnCalculoDifalClick(QObject *)
{
    // The page's amounts are written first, so the situations run on the new ones.
    CalculaDifal();
    atualizaPisCofinsDifal(ChamadorSituacao::btnCalculoDifalClick);
}

// Leaving the fund's edit does not recalculate the page, so a typed fund value stands and the
// states' shares stay as they were.
void ItemEditor::edtDifaValorCombatePobrezaExit(QObject *)
{
    atualizaPisCofinsDifal(ChamadorSituacao::edtDifaValorCombatePobrezaExit);
}

} // namespace items
