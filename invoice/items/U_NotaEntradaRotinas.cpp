/*
 * Checks tax situations, CFOPs and credit codes against database rows and brings the related rate,
 * value and release controls into line. The checks that query fetch one row through linha, show a
 * message on refusal and return false; some messages are mere warnings and still return true. The
 * situation checks first settle the rates, then call ajustaLiberacao, which has the last word on
 * the look of the value edit when a release box is given. Between calls nothing is kept but the
 * converted SQL texts.
 */
#include "U_NotaEntradaRotinas.h"
#include "notaentradarotinassql.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/editlook.h>
#include <platform/ui/formats.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace {

using Linha = std::optional<QVariantMap>;

/// The first row of sql on "Data_Base" with its parameters bound (the session's kept statement
/// of the text); nothing when there is none. Its columns are named as the server names them, in
/// lower case.
Linha linha(const char *sql, const db::Binds &binds)
{
    // each text converted once: the checks run at every item of a close
    static QHash<const char *, QString> textos;
    // The key is the pointer, not the characters, so sql must point to a constant that lives and
    // stays unchanged for the whole run; a reused buffer would return an older text.
    auto texto = textos.constFind(sql);
    if (texto == textos.cend())
        texto = textos.insert(sql, QString::fromUtf8(sql));
    return shell::baseDeDados().firstRow(*texto, binds);
}

/// A number column of the row; NULL reads as 0.
double numero(const QVariantMap &row, const char *coluna)
{
    // A column absent from the row also reads as 0, so a misspelt or upper-case name raises no
    // error and looks like a real zero.
    return row.value(QLatin1String(coluna)).toDouble();
}

// NULL or an absent column gives an empty string, which fails comparisons such as operacao with
// "E".
QString texto(const QVariantMap &row, const char *coluna)
{
    return row.value(QLatin1String(coluna)).toString();
}

void erro(const QString &mensagem)
{
    ui::dialogs().message(ui::MessageKind::Error, mensagem, ui::Buttons::Ok);
}

/// The edit's field compared with 0 as a variant: an empty (NULL) value is not above zero.
bool acimaDeZero(const ui::DBEdit &edit)
{
    // An edit with no field counts as not above zero, so a required rate or value is refused
    // instead of skipped.
    const db::Field *f = edit.field();
    return f && !f->isNull() && f->asFloat() > 0;
}

/// Zeroes the edit's field, leaving a field that already holds 0 untouched.
void zera(ui::DBEdit &edit)
{
    db::Field *f = edit.field();
    // NULL is turned into an explicit 0. Skipping a field already at 0 avoids a needless write to
    // the data set.
    if (f && (f->isNull() || f->asFloat() != 0))
        f->setAsFloat(0);
}

void habilitaAliquota(ui::DBEdit &aliquota)
{
    ui::applyEditLook(aliquota, ui::EditLook::RateEnabled);
}

/// The rate edit disabled; its field and the value's field set to 0.
void desabilitaAliquota(ui::DBEdit &aliquota, ui::DBEdit &valor)
{
    // Clears the value along with the rate, so no tax amount remains behind a rate that no longer
    // applies.
    ui::applyEditLook(aliquota, ui::EditLook::RateDisabled);
    zera(aliquota);
    zera(valor);
}

/// The release box enabled when the tax allows a released value, else disabled and cleared; the
/// value edit released exactly while the box is checked and the tax allows it.
void ajustaLiberacao(ui::DBCheckBox &liberado, ui::DBEdit &valor, bool permite)
{
    if (permite) {
        liberado.setEnabled(true);
    } else {
        liberado.setEnabled(false);
        // A disabled box must not stay checked, since HabilitaCampoLiberado looks at the check
        // alone and would release the value again.
        liberado.setChecked(false);
    }
    // Runs after the box is settled, as it reads the box. Permitted and checked gives Released;
    // permitted but unchecked, or not permitted, gives Locked.
    ui::applyEditLook(valor, liberado.isChecked() && permite ? ui::EditLook::Released
                                                             : ui::EditLook::Locked);
}

/// The category key written as text, as a number: 0 when empty or not a number.
double chaveCategoria(const QString &categoria)
{
    // Surrounding blanks are ignored: " 12 " gives 12, while "12a" and "" give 0.
    bool ok = false;
    const double chave = categoria.trimmed().toDouble(&ok);
    return ok ? chave : 0;
}

/// The twin credit checks: the code among those the CFOP allows, its description into the
/// display text's field, or the field cleared and the refusal.
bool validaCreditoCFOP(const char *sql, const QString &mensagem, ui::DBText &descricao, double CFOP,
                       double codigo)
{
    // The query takes both the CFOP and the code, so a code that exists but is not linked to this
    // CFOP finds no row and is refused.
    const auto row =
        linha(sql, {{QStringLiteral("cfop"), CFOP}, {QStringLiteral("codigo"), codigo}});
    db::Field *campo = descricao.field();
    if (row) {
        if (campo)
            campo->setValue(row->value(QStringLiteral("descricao")));
        return true;
    }
    // The old description is removed before the message appears, so the screen does not pair a
    // refused code with the text of an earlier one.
    if (campo && !campo->isNull())
        campo->clear();
    erro(mensagem + ui::formatFloat(QString(), CFOP) + QStringLiteral("! "));
    return false;
}

const QString kSituacao090 = QStringLiteral("090");

} // namespace

// Returns false only when the situation has no row. Missing amounts merely warn, so a caller
// cannot take true as proof that rate and value are filled. An unknown situation leaves all
// controls untouched.
bool ValidaSituacaoICMS(const QString &situacao, bool mensagem, ui::DBEdit &aliquota,
                        double transferenciaICMS, ui::DBEdit &valor, ui::DBCheckBox *liberado,
                        const QString &categoria, double regimeEspecial)
{
    const auto row = linha(items::rotinassql::SituacaoICMS,
                           {{QStringLiteral("situacao"), situacao},
                            {QStringLiteral("categoria"), chaveCategoria(categoria)}});
    if (!row) {
        erro(QStringLiteral(
            "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!"));
        return false;
    }
    const bool tributada = numero(*row, "codigo_tipo_tributacao") == 1;
    const bool diferida = numero(*row, "diferimento") != 0;

    // A category that refunds ST asks for neither; both only warn.
    if (mensagem && tributada && numero(*row, "ressarcimento_st") == 0) {
        // The rate is tested first and the value only if the rate passes, so at most one warning
        // appears. Deferral excuses the value but not the rate: rate 18 with value 0 warns unless
        // diferida is set.
        if (!acimaDeZero(aliquota))
            erro(
                QStringLiteral("A alíquota de ICMS deve ser maior que zero. Por favor verifique!"));
        else if (!acimaDeZero(valor) && !diferida)
            erro(QStringLiteral("O valor de ICMS deve ser maior que zero. Por favor verifique!"));
    }

    const bool transferenciaOuRegime = transferenciaICMS == 1 || regimeEspecial == 1;
    const bool e090 = situacao == kSituacao090;
    // A taxed situation keeps its rate. An untaxed one loses rate and value when transfer and
    // regime are both 0 and mensagem is false, or when either is 1 and the situation is not "090".
    // So "040" with transfer 1 is zeroed even if mensagem is true, whereas "090" with transfer 1
    // keeps its rate.
    if (tributada)
        habilitaAliquota(aliquota);
    else if ((transferenciaICMS == 0 && regimeEspecial == 0 && !mensagem) ||
             (transferenciaOuRegime && !e090))
        desabilitaAliquota(aliquota, valor);
    else
        habilitaAliquota(aliquota);

    // Situation "090" under a transfer or special regime may be released although it is untaxed,
    // matching the branch above that keeps its rate.
    if (liberado)
        ajustaLiberacao(*liberado, valor, tributada || (transferenciaOuRegime && e090));
    return true;
}

// Unlike the ICMS check, a missing rate or value here is a refusal. Each refusal returns at once,
// before any look, amount or release box is changed.
bool ValidaSituacaoIPI(const QString &situacao, bool mensagem, ui::DBEdit &aliquota,
                       ui::DBEdit &valor, ui::DBCheckBox *liberado)
{
    const auto row =
        linha(items::rotinassql::SituacaoIPI, {{QStringLiteral("situacao"), situacao}});
    if (!row) {
        erro(QStringLiteral(
            "Código Situação Tributária de IPI não cadastrado. Por Favor verifique!"));
        return false;
    }
    if (texto(*row, "operacao") != QLatin1String("E")) {
        erro(QStringLiteral("Código Situação Tributária de IPI informado não é de operações de "
                            "entrada. Por Favor verifique!"));
        return false;
    }
    const double tipo = numero(*row, "codigo_tipo_tributacao");
    const double aliquotaZero = numero(*row, "tributado_aliquota_zero");
    // Amounts are demanded only for type 1 without the zero-rate flag, and only when mensagem is
    // true; otherwise the call just adjusts the controls.
    if (tipo == 1 && aliquotaZero == 0 && mensagem) {
        if (!acimaDeZero(aliquota)) {
            erro(QStringLiteral("A alíquota de IPI deve ser maior que zero. Por favor verifique!"));
            return false;
        }
        if (!acimaDeZero(valor)) {
            erro(QStringLiteral("O valor de IPI deve ser maior que zero. Por favor verifique!"));
            return false;
        }
    }
    // With mensagem true nothing is zeroed, whatever the type. With it false, type 1 and flag 0
    // keep the rate, while type 1 with flag 1, or type 2, has rate and value set to 0.
    if ((tipo == 1 && aliquotaZero != 1) || mensagem)
        habilitaAliquota(aliquota);
    else
        desabilitaAliquota(aliquota, valor);
    // Release depends on the type alone, so a type 1 situation with the zero-rate flag can still
    // have its value released.
    if (liberado)
        ajustaLiberacao(*liberado, valor, tipo == 1);
    return true;
}

// Reads the row and hands it to the overload below, which holds the rules, so a caller that
// already has the row's data can skip the query.
bool ValidaSituacaoPisCofins(const QString &situacao, bool mensagem, ui::DBEdit &aliquotaPis,
                             ui::DBEdit &valorPis, ui::DBEdit &aliquotaCofins,
                             ui::DBEdit &valorCofins, ui::DBCheckBox *liberadoPis,
                             ui::DBCheckBox *liberadoCofins)
{
    const auto row =
        linha(items::rotinassql::SituacaoPisCofins, {{QStringLiteral("situacao"), situacao}});
    SituacaoPisCofinsLida lida;
    if (row)
        lida = {texto(*row, "operacao"), numero(*row, "codigo_tipo_tributacao"),
                numero(*row, "tributado_aliquota_zero")};
    // A null pointer stands for "situation not found"; lida is a local, valid for the duration of
    // this call.
    return ValidaSituacaoPisCofins(row ? &lida : nullptr, mensagem, aliquotaPis, valorPis,
                                   aliquotaCofins, valorCofins, liberadoPis, liberadoCofins);
}

// PIS and COFINS are judged as a pair: one failing edit refuses both, and both tributes get the
// same look. A null lida returns before any control is touched.
bool ValidaSituacaoPisCofins(const SituacaoPisCofinsLida *lida, bool mensagem,
                             ui::DBEdit &aliquotaPis, ui::DBEdit &valorPis,
                             ui::DBEdit &aliquotaCofins, ui::DBEdit &valorCofins,
                             ui::DBCheckBox *liberadoPis, ui::DBCheckBox *liberadoCofins)
{
    if (!lida) {
        erro(QStringLiteral(
            "Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!"));
        return false;
    }
    const double tipo = lida->tipo;
    const double aliquotaZero = lida->aliquotaZero;
    // Type 3 counts as taxable for the looks and release boxes, but exigeValores leaves it out, so
    // its rates and values may be zero.
    const bool tributavel = tipo == 1 || tipo == 3;

    // Each refusal below still sets the release boxes.
    const bool exigeValores = tipo == 1 && aliquotaZero == 0 && mensagem;
    ui::DBEdit *const edits[] = {&aliquotaPis, &valorPis, &aliquotaCofins, &valorCofins};
    // Starts as a refusal, so only the two branches that set the edits turn it true. With mensagem
    // false, a type outside 1 to 3 without the zero-rate flag returns false and shows no message.
    bool resultado = false;
    // The order matters: direction first, then rates, then values, so the user sees one message
    // for the first failing rule.
    if (lida->operacao != QLatin1String("E")) {
        erro(QStringLiteral("Código Situação Tributária de PIS/Cofins informado não é de "
                            "operações de entrada. Por Favor verifique!"));
    } else if (exigeValores && (!acimaDeZero(aliquotaPis) || !acimaDeZero(aliquotaCofins))) {
        erro(QStringLiteral(
            "A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!"));
    } else if (exigeValores && (!acimaDeZero(valorPis) || !acimaDeZero(valorCofins))) {
        erro(QStringLiteral("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!"));
    } else if (tipo == 2 || aliquotaZero == 1) {
        // Reached by type 2, or by any type carrying the zero-rate flag: type 1 with flag 1 skips
        // the amount checks and has all four fields set to 0.
        for (ui::DBEdit *edit : edits) {
            ui::applyEditLook(*edit, ui::EditLook::RateDisabled);
            zera(*edit);
        }
        resultado = true;
    } else if (tributavel) {
        for (ui::DBEdit *edit : edits)
            habilitaAliquota(*edit);
        resultado = true;
    } else if (mensagem) {
        // A type the entry checks do not know: the header's save must not stop without a word.
        erro(QStringLiteral("Tipo de tributação da Situação Tributária de PIS/Cofins não "
                            "permitido. Por Favor verifique!"));
    }

    // Comes after the branches on purpose: it replaces the look they gave the value edits, so with
    // a box present those end as Released or Locked.
    if (liberadoPis)
        ajustaLiberacao(*liberadoPis, valorPis, tributavel);
    if (liberadoCofins)
        ajustaLiberacao(*liberadoCofins, valorCofins, tributavel);
    return resultado;
}

// Tells an unknown CFOP from one that exists for another direction, with a separate message for
// each; no control is changed.
bool ValidaCFOPEntrada(double CFOP)
{
    const auto row = linha(items::rotinassql::CFOPEntrada, {{QStringLiteral("cfop"), CFOP}});
    if (!row) {
        erro(QStringLiteral("É necessário informar um CFOP válido! Por favor verifique!"));
        return false;
    }
    if (texto(*row, "operacao") != QLatin1String("E")) {
        erro(QStringLiteral("O CFOP informado não é de Entrada! Por favor, verifique! "));
        return false;
    }
    return true;
}

// On success the description shown beside the code is updated as well, so this is more than a
// test: it writes to the field behind descricao.
bool ValidaBaseCreditoCFOP(ui::DBText &descricao, double CFOP, double baseCredito)
{
    return validaCreditoCFOP(items::rotinassql::BaseCreditoCFOP,
                             QStringLiteral("Base de Crédito não permitido para o CFOP "),
                             descricao, CFOP, baseCredito);
}

// Same contract as ValidaBaseCreditoCFOP, with its own statement and message.
bool ValidaTipoCreditoCFOP(ui::DBText &descricao, double CFOP, double tipoCredito)
{
    return validaCreditoCFOP(items::rotinassql::TipoCreditoCFOP,
                             QStringLiteral("Tipo de Crédito não permitido para o CFOP "),
                             descricao, CFOP, tipoCredito);
}

// Refuses only when the row says the supplier is of type "F" and the situation's permission is 0.
// No row at all passes, so an unknown situation must be caught by ValidaSituacaoPisCofins.
bool ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor)
{
    const auto row =
        linha(items::rotinassql::PisCofinsPessoaFisica,
              {{QStringLiteral("situacao"), situacao}, {QStringLiteral("fornecedor"), fornecedor}});
    if (!row || texto(*row, "tipo_entidade") != QLatin1String("F") ||
        numero(*row, "permite_pessoa_fisica") != 0)
        return true;
    ui::dialogs().message(
        ui::MessageKind::Warning,
        QStringLiteral("Situação Tributária ") + situacao +
            QStringLiteral(" de Pis/Cofins não permitida para pessoa física!\rVerifique o "
                           "parâmetro \"Permite Lançamento para Pessoa Fisica\" no cadastro de "
                           "Situação Tributária de Pis/Cofins."),
        ui::Buttons::Ok, QStringLiteral("..:: Atenção ::.."));
    return false;
}

// Follows the check box alone, without asking whether the tax permits a release; that is settled
// by the situation checks. A null box leaves the edit's look as it is, and the result is true in
// every case.
bool HabilitaCampoLiberado(ui::DBEdit &valor, ui::DBCheckBox *liberado)
{
    if (liberado)
        ui::applyEditLook(valor,
                          liberado->isChecked() ? ui::EditLook::Released : ui::EditLook::Locked);
    return true;
}

// ISS has no situation code here, so the permission comes from the amounts: base 100 with rate 5
// enables the box, while base 100 with rate 0 or NULL disables and unchecks it and locks the
// value. Run it again after either amount changes.
bool HabilitaCampoLiberadoISS(ui::DBEdit &base, ui::DBEdit &aliquota, ui::DBEdit &valor,
                              ui::DBCheckBox *liberado)
{
    if (liberado)
        ajustaLiberacao(*liberado, valor, acimaDeZero(base) && acimaDeZero(aliquota));
    return true;
}
