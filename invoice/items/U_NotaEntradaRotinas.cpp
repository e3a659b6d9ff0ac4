#include "U_NotaEntradaRotinas.h"
#include "notaentradarotinassql.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/editlook.h>
#include <platform/ui/formats.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

#include <QString>

#include <memory>

namespace {

/// The first row of sql on "Data_Base" with its parameters bound; nullptr when there is none.
std::unique_ptr<db::Query> linha(const char *sql, const db::Binds &binds)
{
    std::unique_ptr<db::Query> q = shell::novaQuery(QString::fromUtf8(sql));
    q->setParamValues(binds);
    q->open();
    if (q->isEmpty())
        return nullptr;
    return q;
}

/// A number column of the row; NULL reads as 0.
double numero(const db::Query &row, const char *coluna)
{
    return row.fieldByName(QLatin1String(coluna)).asFloat();
}

QString texto(const db::Query &row, const char *coluna)
{
    return row.fieldByName(QLatin1String(coluna)).asString();
}

void erro(const QString &mensagem)
{
    ui::dialogs().message(ui::MessageKind::Error, mensagem, ui::Buttons::Ok);
}

/// The edit's field compared with 0 as a variant: an empty (NULL) value is not above zero.
bool acimaDeZero(const ui::DBEdit &edit)
{
    const db::Field *f = edit.field();
    return f && !f->isNull() && f->asFloat() > 0;
}

/// Zeroes the edit's field, leaving a field that already holds 0 untouched.
void zera(ui::DBEdit &edit)
{
    db::Field *f = edit.field();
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
        liberado.setChecked(false);
    }
    ui::applyEditLook(valor, liberado.isChecked() && permite ? ui::EditLook::Released
                                                             : ui::EditLook::Locked);
}

/// The category key written as text, as a number: 0 when empty or not a number.
double chaveCategoria(const QString &categoria)
{
    bool ok = false;
    const double chave = categoria.trimmed().toDouble(&ok);
    return ok ? chave : 0;
}

/// The twin credit checks: the code among those the CFOP allows, its description into the
/// display text's field, or the field cleared and the refusal.
bool validaCreditoCFOP(const char *sql, const QString &mensagem, ui::DBText &descricao, double CFOP,
                       double codigo)
{
    const auto row =
        linha(sql, {{QStringLiteral("cfop"), CFOP}, {QStringLiteral("codigo"), codigo}});
    db::Field *campo = descricao.field();
    if (row) {
        if (campo)
            campo->setValue(row->fieldByName(QStringLiteral("DESCRICAO")).value());
        return true;
    }
    if (campo && !campo->isNull())
        campo->clear();
    erro(mensagem + ui::formatFloat(QString(), CFOP) + QStringLiteral("! "));
    return false;
}

const QString kSituacao090 = QStringLiteral("090");

} // namespace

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
    const bool tributada = numero(*row, "CODIGO_TIPO_TRIBUTACAO") == 1;
    const bool diferida = numero(*row, "DIFERIMENTO") != 0;

    // A category that refunds ST asks for neither; both only warn.
    if (mensagem && tributada && numero(*row, "RESSARCIMENTO_ST") == 0) {
        if (!acimaDeZero(aliquota))
            erro(
                QStringLiteral("A alíquota de ICMS deve ser maior que zero. Por favor verifique!"));
        else if (!acimaDeZero(valor) && !diferida)
            erro(QStringLiteral("O valor de ICMS deve ser maior que zero. Por favor verifique!"));
    }

    const bool transferenciaOuRegime = transferenciaICMS == 1 || regimeEspecial == 1;
    const bool e090 = situacao == kSituacao090;
    if (tributada)
        habilitaAliquota(aliquota);
    else if ((transferenciaICMS == 0 && regimeEspecial == 0 && !mensagem) ||
             (transferenciaOuRegime && !e090))
        desabilitaAliquota(aliquota, valor);
    else
        habilitaAliquota(aliquota);

    if (liberado)
        ajustaLiberacao(*liberado, valor, tributada || (transferenciaOuRegime && e090));
    return true;
}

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
    if (texto(*row, "OPERACAO") != QLatin1String("E")) {
        erro(QStringLiteral("Código Situação Tributária de IPI informado não é de operações de "
                            "entrada. Por Favor verifique!"));
        return false;
    }
    const double tipo = numero(*row, "CODIGO_TIPO_TRIBUTACAO");
    const double aliquotaZero = numero(*row, "TRIBUTADO_ALIQUOTA_ZERO");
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
    if ((tipo == 1 && aliquotaZero != 1) || mensagem)
        habilitaAliquota(aliquota);
    else
        desabilitaAliquota(aliquota, valor);
    if (liberado)
        ajustaLiberacao(*liberado, valor, tipo == 1);
    return true;
}

bool ValidaSituacaoPisCofins(const QString &situacao, bool mensagem, ui::DBEdit &aliquotaPis,
                             ui::DBEdit &valorPis, ui::DBEdit &aliquotaCofins,
                             ui::DBEdit &valorCofins, ui::DBCheckBox *liberadoPis,
                             ui::DBCheckBox *liberadoCofins)
{
    const auto row =
        linha(items::rotinassql::SituacaoPisCofins, {{QStringLiteral("situacao"), situacao}});
    SituacaoPisCofinsLida lida;
    if (row)
        lida = {texto(*row, "OPERACAO"), numero(*row, "CODIGO_TIPO_TRIBUTACAO"),
                numero(*row, "TRIBUTADO_ALIQUOTA_ZERO")};
    return ValidaSituacaoPisCofins(row ? &lida : nullptr, mensagem, aliquotaPis, valorPis,
                                   aliquotaCofins, valorCofins, liberadoPis, liberadoCofins);
}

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
    const bool tributavel = tipo == 1 || tipo == 3;

    // Each refusal below still sets the release boxes.
    const bool exigeValores = tipo == 1 && aliquotaZero == 0 && mensagem;
    ui::DBEdit *const edits[] = {&aliquotaPis, &valorPis, &aliquotaCofins, &valorCofins};
    bool resultado = false;
    if (lida->operacao != QLatin1String("E")) {
        erro(QStringLiteral("Código Situação Tributária de PIS/Cofins informado não é de "
                            "operações de entrada. Por Favor verifique!"));
    } else if (exigeValores && (!acimaDeZero(aliquotaPis) || !acimaDeZero(aliquotaCofins))) {
        erro(QStringLiteral(
            "A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!"));
    } else if (exigeValores && (!acimaDeZero(valorPis) || !acimaDeZero(valorCofins))) {
        erro(QStringLiteral("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!"));
    } else if (tipo == 2 || aliquotaZero == 1) {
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

    if (liberadoPis)
        ajustaLiberacao(*liberadoPis, valorPis, tributavel);
    if (liberadoCofins)
        ajustaLiberacao(*liberadoCofins, valorCofins, tributavel);
    return resultado;
}

bool ValidaCFOPEntrada(double CFOP)
{
    const auto row = linha(items::rotinassql::CFOPEntrada, {{QStringLiteral("cfop"), CFOP}});
    if (!row) {
        erro(QStringLiteral("É necessário informar um CFOP válido! Por favor verifique!"));
        return false;
    }
    if (texto(*row, "OPERACAO") != QLatin1String("E")) {
        erro(QStringLiteral("O CFOP informado não é de Entrada! Por favor, verifique! "));
        return false;
    }
    return true;
}

bool ValidaBaseCreditoCFOP(ui::DBText &descricao, double CFOP, double baseCredito)
{
    return validaCreditoCFOP(items::rotinassql::BaseCreditoCFOP,
                             QStringLiteral("Base de Crédito não permitido para o CFOP "),
                             descricao, CFOP, baseCredito);
}

bool ValidaTipoCreditoCFOP(ui::DBText &descricao, double CFOP, double tipoCredito)
{
    return validaCreditoCFOP(items::rotinassql::TipoCreditoCFOP,
                             QStringLiteral("Tipo de Crédito não permitido para o CFOP "),
                             descricao, CFOP, tipoCredito);
}

bool ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor)
{
    const auto row =
        linha(items::rotinassql::PisCofinsPessoaFisica,
              {{QStringLiteral("situacao"), situacao}, {QStringLiteral("fornecedor"), fornecedor}});
    if (!row || texto(*row, "TIPO_ENTIDADE") != QLatin1String("F") ||
        numero(*row, "PERMITE_PESSOA_FISICA") != 0)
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

bool HabilitaCampoLiberado(ui::DBEdit &valor, ui::DBCheckBox *liberado)
{
    if (liberado)
        ui::applyEditLook(valor,
                          liberado->isChecked() ? ui::EditLook::Released : ui::EditLook::Locked);
    return true;
}

bool HabilitaCampoLiberadoISS(ui::DBEdit &base, ui::DBEdit &aliquota, ui::DBEdit &valor,
                              ui::DBCheckBox *liberado)
{
    if (liberado)
        ajustaLiberacao(*liberado, valor, acimaDeZero(base) && acimaDeZero(aliquota));
    return true;
}
