/*
 * Each check runs one lookup and takes a returned row as a pass, whatever the row holds. With no
 * row, the error sink decides what happens next: a missing unit is a refusal with no result to
 * hand back, while a missing warehouse row is a warning whose answer goes to the caller.
 */
#include "verificacoesimportacao.h"
#include "resolucaomaterialsql.h"

#include <platform/db/database.h>

#include <QLocale>

namespace xmlimport {

namespace {

QString numeroCurto(double valor)
{
    // Shortest form drops trailing zeros, so code 12.0 appears in the message as "12".
    return QString::number(valor, 'g', QLocale::FloatingPointShortest);
}

} // namespace

void validaUnidadeMedida(db::Database &database, const ErrorSink &sink, const QString &unidade)
{
    // The upper-cased unit is matched, so "kg" is looked up as "KG".
    if (database
            .optionalRow(QString::fromUtf8(resolucaomaterialsql::UnidadeCadastrada),
                         {{QStringLiteral("unidade"), unidade.toUpper()}})
            .has_value())
        return;
    sink.recusa(QStringLiteral("Unidade de Medida informada não existe! Por Favor verifique!"),
                ui::MessageKind::Information, QStringLiteral("Nota Entrada"));
}

bool almoxarifadoPermitido(db::Database &database, const ErrorSink &sink, double almoxarifado,
                           double material)
{
    if (database
            .optionalRow(QString::fromUtf8(resolucaomaterialsql::EstoqueAlmoxarifado),
                         {{QStringLiteral("codigo_almoxarifado"), almoxarifado},
                          {QStringLiteral("codigo_material"), material}})
            .has_value())
        return true;
    // The sink's own result is returned, so it settles the answer when it does not raise.
    return sink.avisa(QStringLiteral("ATENÇÃO: O almoxarifado ") + numeroCurto(almoxarifado) +
                          QStringLiteral(" não está permitido para o material/produto ") +
                          numeroCurto(material) + QStringLiteral("!\r\n") +
                          QStringLiteral("Verifique no Cadastro de Materiais, aba Estoque, os "
                                         "almoxarifados permitidos."),
                      ui::MessageKind::Information);
}

} // namespace xmlimport
