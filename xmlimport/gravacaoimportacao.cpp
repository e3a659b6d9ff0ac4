/*
 * Supplies the import save's default policy and its small conversions from text and stored values
 * to numbers. Both value readers first settle what a "." means, then share one parser with the
 * decimal comma; a text it can't read stops the save by an exception.
 */
#include "gravacaoimportacao.h"

#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <shell/error.h>

namespace xmlimport {

const PoliticaGravacao &PoliticaGravacao::unificada()
{
    static const PoliticaGravacao politica;
    return politica;
}

namespace {

double comVirgula(const QString &texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return 0;
    // Changes a local copy, so the shared format settings stay as they are.
    text::FormatSettings virgula = text::formatSettings();
    virgula.decimalSeparator = QLatin1Char(',');
    virgula.thousandSeparator = QLatin1Char('.');
    if (const std::optional<double> v = text::parseFloat(limpo, virgula))
        return *v;
    // As the system's conversion does: a value that is no number stops the save.
    throw shell::ConversionError(
        QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto));
}

} // namespace

int entidadeAtiva(const QVariant &ativa)
{
    if (ativa.isNull())
        return 0;
    const QString texto = ativa.toString().trimmed();
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok)
        throw shell::ConversionError::notAnInteger(texto);
    return valor;
}

void postaEmEdicao(db::Query &tabela)
{
    if (tabela.state() == db::DataSetState::Edit || tabela.state() == db::DataSetState::Insert)
        tabela.post();
}

double valorDoDocumento(const QString &texto)
{
    // Here "." is the decimal mark: "12.50" becomes "12,50" and gives 12.5.
    QString t = texto;
    return comVirgula(t.replace(QLatin1Char('.'), QLatin1Char(',')));
}

double valorExibido(const QString &texto)
{
    // Here "." only groups thousands: "1.234,56" becomes "1234,56" and gives 1234.56.
    QString t = texto;
    return comVirgula(t.remove(QLatin1Char('.')));
}

} // namespace xmlimport
