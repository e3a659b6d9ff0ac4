/*
 * Turns one search request into a WHERE fragment plus a bound value, then rebuilds and reopens the
 * list it belongs to. The three search functions share one order: hold the controls, close the
 * query, build the condition, stop if it is invalid, install the text, bind the remaining
 * parameters, open. The condition carries the outcome between the steps and goes back to the
 * caller, who finds in it either the user's message or the flag that lifted the date filter.
 */
#include "browsesearch.h"

#include <framework/filters/sqlrewrite.h>
#include <platform/db/query.h>
#include <shell/U_NORVA.h>

#include <QLocale>

#include <optional>

namespace browse {

namespace {

// The compared expression of each field on each tab (aliases of the tab's statement).
QString columnOf(SearchTab tab, SearchField field)
{
    // An alias used here must exist in the FROM clause of that tab's statement, so a change to
    // either side has to be matched in the other.
    switch (field) {
    case SearchField::Documento:
        return tab == SearchTab::NotasEntrada    ? QStringLiteral("N.NOTA_ENTRADA")
               : tab == SearchTab::ImportacaoXml ? QStringLiteral("MDE.NNF")
                                                 : QStringLiteral("N.NUMERO_DOCUMENTO");
    case SearchField::ChaveAcesso:
        return tab == SearchTab::NotasEntrada    ? QStringLiteral("N.CHAVE_ACESSO_NFE")
               : tab == SearchTab::ImportacaoXml ? QStringLiteral("MDE.CHAVE")
                                                 : QStringLiteral("I.CTE_CHAVE_ACESSO");
    // DECODE treats two nulls as equal: a row whose F.CGC is null yields the customer's code, any
    // other row the supplier's. NomeEmitente chooses its name by the same test.
    case SearchField::CodigoEmitente:
        return tab == SearchTab::ImportacaoXml
                   ? QStringLiteral("NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE)")
                   : QStringLiteral("DECODE(F.CGC, NULL, N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR)");
    case SearchField::CpfCnpjEmitente:
        return tab == SearchTab::NotasEntrada    ? QStringLiteral("NVL(F.CGC,C.CGC)")
               : tab == SearchTab::ImportacaoXml ? QStringLiteral("MDE.CNPJ_EMITENTE")
                                                 : QStringLiteral("C.CGC");
    case SearchField::NomeEmitente:
        return tab == SearchTab::ImportacaoXml
                   ? QStringLiteral("MDE.NOME_EMITENTE")
                   : QStringLiteral("DECODE(F.CGC, NULL, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL)");
    }
    return {};
}

// These fields must parse as numbers under every operator, and outside LIKE they are compared as
// NUMERIC.
bool isNumericField(SearchField field)
{
    return field == SearchField::Documento || field == SearchField::CodigoEmitente;
}

// The three operators that need a % pattern instead of the plain value.
bool isLike(SearchOperator op)
{
    return op == SearchOperator::Contendo || op == SearchOperator::Iniciado ||
           op == SearchOperator::Finalizado;
}

QString comparisonOf(SearchOperator op)
{
    switch (op) {
    case SearchOperator::Igual:
        return QStringLiteral("=");
    case SearchOperator::Menor:
        return QStringLiteral("<");
    case SearchOperator::MenorIgual:
        return QStringLiteral("<=");
    case SearchOperator::Maior:
        return QStringLiteral(">");
    case SearchOperator::MaiorIgual:
        return QStringLiteral(">=");
    case SearchOperator::Diferente:
        return QStringLiteral("<>");
    default:
        return QStringLiteral("LIKE");
    }
}

// The default locale is tried first, then the C locale. Under Brazilian settings "1,5" reads as
// 1.5 at once, while "1.5" fails there and is read by the second attempt; "abc" fails both and
// gives nullopt.
std::optional<double> toNumber(const QString &text)
{
    bool ok = false;
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Keeps ASCII digits only, so a punctuated "12.345/6-7" becomes "1234567".
QString digitsOnly(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

} // namespace

QString searchFieldCaption(SearchField field)
{
    switch (field) {
    case SearchField::Documento:
        return QStringLiteral("Documento");
    case SearchField::ChaveAcesso:
        return QStringLiteral("Chave de Acesso");
    case SearchField::CodigoEmitente:
        return QStringLiteral("Código Emitente");
    case SearchField::CpfCnpjEmitente:
        return QStringLiteral("CPF/CNPJ Emitente");
    case SearchField::NomeEmitente:
        return QStringLiteral("Nome Emitente");
    }
    return {};
}

SearchCondition buildSearchCondition(SearchTab tab, SearchField field, SearchOperator op,
                                     const QString &text)
{
    // Blank text returns this default: valid, with empty sql, so the list opens without a field
    // condition and the dates and situations still apply.
    SearchCondition result;
    QString value = text.trimmed();
    if (value.isEmpty())
        return result;
    std::optional<double> number;
    if (isNumericField(field)) {
        // The check runs before the operator is looked at, so "12a" on Documento is refused even
        // with Contendo.
        number = toNumber(value);
        if (!number) {
            result.valid = false;
            result.message =
                QStringLiteral("Conteúdo digitado é inválido para pesquisar o campo \"") +
                searchFieldCaption(field) + QStringLiteral("\".");
            return result;
        }
    } else if (field == SearchField::ChaveAcesso || field == SearchField::CpfCnpjEmitente) {
        value = digitsOnly(value);
    }
    const QString column = columnOf(tab, field);
    // Only the parameter's name enters the statement; the typed text travels in result.value.
    const QString param = QStringLiteral(":") + QLatin1String(kSearchParam);
    if (isLike(op)) {
        // LIKE compares as text, whatever the column's type.
        result.sql = QStringLiteral(" AND CAST(") + column + QStringLiteral(" AS VARCHAR) ") +
                     framework::likeSql(param) + QStringLiteral(" ");
        // For "123" the patterns are "%123%" for Contendo, "123%" for Iniciado and "%123" for
        // Finalizado. A numeric field uses its trimmed text here, not the parsed number.
        result.value = op == SearchOperator::Contendo
                           ? QStringLiteral("%") + value + QStringLiteral("%")
                       : op == SearchOperator::Iniciado ? value + QStringLiteral("%")
                                                        : QStringLiteral("%") + value;
    } else if (number) {
        // Documento, Maior and "100" on NotasEntrada give " AND N.NOTA_ENTRADA >
        // CAST(:VALOR_PESQUISA AS NUMERIC) " with 100.0 bound. The surrounding spaces keep the
        // fragment apart from the text around the marker.
        result.sql = QStringLiteral(" AND ") + column + QLatin1Char(' ') + comparisonOf(op) +
                     QStringLiteral(" CAST(") + param + QStringLiteral(" AS NUMERIC) ");
        result.value = *number;
    } else {
        // The text columns compare as they are, so that their indexes serve the search (the access
        // key above all); only the bound value is typed.
        result.sql = QStringLiteral(" AND ") + column + QLatin1Char(' ') + comparisonOf(op) +
                     QStringLiteral(" CAST(") + param + QStringLiteral(" AS VARCHAR) ");
        result.value = value;
    }
    // Holds for every operator on the access key, partial matches included, since blank text has
    // already returned above.
    result.ignoresDatesAndStates = field == SearchField::ChaveAcesso;
    return result;
}

// Starts from originalSql on every run, because the marker is gone from the query's text once a
// condition has replaced it; reusing the current text would leave nothing to replace.
void applySearchCondition(db::Query &query, const QString &originalSql,
                          const SearchCondition &condition)
{
    query.close();
    // one new text, made whole: the condition is on one line, as each line's replacement made it
    query.sql().setText(
        condition.sql.isEmpty()
            ? originalSql
            : SubstituiTexto(originalSql, QStringLiteral("/*FILTRO*/"), condition.sql));
    // The parameter enters the statement with the condition, so without one there is nothing to
    // bind.
    if (condition.sql.isEmpty())
        return;
    db::Param &p = query.paramByName(QLatin1String(kSearchParam));
    // The value is a double only for a numeric comparison; LIKE patterns and text values bind as
    // strings, matching the VARCHAR side of their SQL.
    if (condition.value.typeId() == QMetaType::Double)
        p.setAsFloat(condition.value.toDouble());
    else
        p.setAsString(condition.value.toString());
}

namespace {

// Both dates bind as midnight at the start of their day, so a final date of the 31st is sent as
// the 31st at 00:00. They are bound even when eliminar is true; the flag parameter tells the
// statement about the exemption.
void setPeriod(db::Query &query, const SearchRequest &request, bool eliminar)
{
    query.paramByName(QStringLiteral("data_inicial"))
        .setAsDateTime(QDateTime(request.dataInicial, QTime(0, 0)));
    query.paramByName(QStringLiteral("data_final"))
        .setAsDateTime(QDateTime(request.dataFinal, QTime(0, 0)));
    query.paramByName(QStringLiteral("ELIMINAR_FILTRO_DATA")).setAsInteger(eliminar ? 1 : 0);
}

} // namespace

SearchCondition searchNotasEntrada(NotaEntradaDataSet &dataSet, const QString &originalSql,
                                   const SearchRequest &request)
{
    // The dataset owns this query, and its company, situations and dates go through the dataset's
    // setters rather than being bound here.
    db::Query &q = dataSet.notaEntrada();
    // the grid and the controls hear of the list once, as it ends up
    const db::ControlsDisabled held(q);
    q.close();
    const SearchCondition condition =
        buildSearchCondition(SearchTab::NotasEntrada, request.field, request.op, request.text);
    // The list was closed above, so rows of the previous search do not remain beside the error
    // message.
    if (!condition.valid)
        return condition;
    applySearchCondition(q, originalSql, condition);
    const bool porChave = condition.ignoresDatesAndStates;
    // An access-key search passes every situation instead of the ones ticked, so the document is
    // found whatever its state.
    dataSet.setListParameters(dataSet.selectedCompany(),
                              porChave ? SituationFlags::all() : request.flags, request.dataInicial,
                              request.dataFinal);
    // Set on every run, true or false, so that the exemption of one key search does not carry over
    // to the next search.
    dataSet.setEliminarFiltroData(porChave);
    q.open();
    return condition;
}

// Of the request, flags is not read here: situations filter the invoice list only.
SearchCondition searchImportaXml(db::Query &query, const QString &originalSql, double company,
                                 const SearchRequest &request)
{
    const db::ControlsDisabled held(query);
    query.close();
    const SearchCondition condition =
        buildSearchCondition(SearchTab::ImportacaoXml, request.field, request.op, request.text);
    if (!condition.valid)
        return condition;
    applySearchCondition(query, originalSql, condition);
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(company);
    // Comes after applySearchCondition, so the values are bound to the statement that is about to
    // open.
    setPeriod(query, request, condition.ignoresDatesAndStates);
    query.open();
    return condition;
}

// Same course as searchImportaXml, without a company to bind.
SearchCondition searchMultiCte(db::Query &query, const QString &originalSql,
                               const SearchRequest &request)
{
    const db::ControlsDisabled held(query);
    query.close();
    const SearchCondition condition =
        buildSearchCondition(SearchTab::MultiCte, request.field, request.op, request.text);
    if (!condition.valid)
        return condition;
    applySearchCondition(query, originalSql, condition);
    setPeriod(query, request, condition.ignoresDatesAndStates);
    query.open();
    return condition;
}

} // namespace browse
