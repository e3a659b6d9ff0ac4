#pragma once

// The text conventions of the SQL the framework rewrites at run time (filters, title sorts and
// lookup searches), as plain functions over SQL texts. Values typed by the user reach these
// texts only through literalSql.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Field;
}

namespace framework {

inline const QString kClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
inline const QString kOrderAsc = QStringLiteral(" ASC /* ORDER ASC */");
inline const QString kOrderDesc = QStringLiteral(" DESC /* ORDER DESC */");

// --- names and literals ---

/// A column name as the server returned it, in double quotes (embedded quotes doubled).
QString columnName(const QString &campo);
/// The column as text, for Upper, Lower and LIKE (number and date columns search as text).
QString columnAsText(const QString &campo);

/// How a typed value is written for a field.
enum class ValueKind { Text, Date, Number };
/// By the field's exact class: string fields take text, date-time fields a date, every other
/// field (a memo too) a number.
ValueKind valueKindOf(const db::Field &field);

/// A string literal: in single quotes, each single quote doubled.
QString textLiteral(const QString &valor);
/// A typed date (dd/mm/yyyy) as TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY'); nothing when unreadable.
std::optional<QString> dateLiteral(const QString &digitado);
/// A typed number in plain notation (sign, digits, '.' decimals); a decimal comma and
/// thousand dots are accepted. Nothing when the text is not a number.
std::optional<QString> numberLiteral(const QString &digitado);
/// The one way a typed value becomes SQL: trimmed, then written by tipo; nothing when the text
/// is not a valid value of that kind.
std::optional<QString> literalSql(ValueKind tipo, const QString &digitado);

/// "LIKE padrao ESCAPE ''": the suite's database knows no LIKE escape character, so a typed "\\"
/// is a plain character. padrao is a literal (textLiteral) or a bound parameter (":p");
/// palavra is the keyword as the text writes it ("like" in the free-text filter's memo).
QString likeSql(const QString &padrao, const QString &palavra = QStringLiteral("LIKE"));

/// The first statement separator or comment marker outside string literals and quoted names,
/// or -1. A dollar sign outside them counts too (dollar quoting could hide the rest).
int separatorOrCommentPosition(const QString &condicao);

/// Why a typed condition cannot stand as one condition of a list's WHERE (the text shown after
/// "Erro no filtro!"), or nothing when it can: a separator or comment, parentheses that do not
/// balance outside literals, UNION, INTERSECT, EXCEPT or INTO, or a SELECT that does not open a
/// parenthesised sub-select.
std::optional<QString> refuseTypedCondition(const QString &condicao);

/// The Portuguese text (shown after "Erro no filtro!") for a server error that refuses a value
/// typed into condicao as a number or a date (SQLSTATE 22P02, 22007, 22008), naming the caption
/// legenda gives for the column the value is compared with ("no critério" when none is found);
/// nothing for any other error.
std::optional<QString>
typedValueRefusal(const QString &sqlState, const QString &serverText, const QString &condicao,
                  const std::function<QString(const QString &coluna)> &legenda);

// --- comma texts of the sort columns ---

/// The list as one comma text: an item holding a blank, comma or quote goes in double quotes.
QString commaText(const QStringList &items);
QStringList fromCommaText(const QString &text);

// --- title sorts ---

/// Cut at the ORDER BY marker (or wrap the whole text) and order by campo, ascending.
QString sortByColumnSql(const QString &sql, const QString &campo);
/// The same with a direction: descending when the text is already ordered ascending by campo.
QString toggleTitleSortSql(const QString &sql, const QString &campo);
/// Generation-5 browse: drop the last ORDER BY marker line and after it, keep (or add) the WHERE
/// marker, order by campo; direcao ("ASC"/"DESC") follows the column when given.
QStringList sortEntryGrid5ByTitleSql(const QStringList &linhas, const QString &campo,
                                     const QString &direcao = {});
/// Detail grids and consultations: the WHERE marker is added only when no ORDER BY marker was
/// found.
QStringList sortDetailByTitleSql(const QStringList &linhas, const QString &campo);
/// Lookup dialogs: drop the last ORDER BY marker line and after it, order by campo.
QStringList sortLookupByTitleSql(const QStringList &linhas, const QString &campo);
/// The lower-case "where" / "order by" rewrite of the generation-1 lookup: toggles the
/// direction; ordered exactly by campo before, the order goes.
QString toggleColumnOrderSql(const QString &sql, const QString &campo);

// --- free-text filter ---

struct FreeFilterSql
{
    QString resultado;
    QString teste;
};
/// The clause "/* Clausula ORDER BY */ order by ..." of the chosen columns (each "X" or "X desc").
QString filterOrderClause(const QStringList &ordem);
FreeFilterSql freeFilterSql(const QString &base, const QString &condicao, const QString &extra,
                            const QStringList &ordem);

// --- criteria filter ---

struct Criterion
{
    QString conector;
    QString campo;
    QString operador;
    QString valor1;
    QString valor2;
};

enum class CriterionFailure { NoFailure, InvalidDate, InvalidValue };

struct CriterionSql
{
    QStringList linhas; ///< the text with the new filter, without the sort part
    QStringList ordem;  ///< the sort part set aside
    QStringList teste;  ///< the test text (nothing can come back)
    CriterionFailure falha = CriterionFailure::NoFailure;
    bool ok() const { return falha == CriterionFailure::NoFailure; }
};

/// The twelve operator names of the criteria grid, sorted.
QStringList criterionOperators();
/// Rewrites linhas with the criteria; tipoDoCampo gives the kind of each named field (nothing
/// for a field the query does not have).
CriterionSql
criterionSql(const QStringList &linhas, const QList<Criterion> &criterios,
             const std::function<std::optional<ValueKind>(const QString &)> &tipoDoCampo);

// --- word search of the lookup dialogs ---

enum class LetterCase { Lower, Upper, AsTyped };
/// The predicate of the word search ("LIKE '%x%' ", "= 'x' ").
QString Predicado(const QString &operador, const QString &valor);
/// "WHERE " + column expression + " " + predicate.
QString lookupCondition(LetterCase caixa, const QString &campo, const QString &operador,
                        const QString &texto);
/// Replaces the lines from the WHERE marker up to the ORDER BY marker by the marker and condicao
/// (plus extra lines after it).
QStringList insertLookupCondition(const QStringList &linhas, const QString &condicao,
                                  const QStringList &extra = {});

} // namespace framework
