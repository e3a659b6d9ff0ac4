#pragma once

// The field search of the unified browse: which condition goes at "/*FILTRO*/" of each tab's
// statement and which value it binds. Typed text never becomes SQL text.

#include "notaentradadataset.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Query;
}

namespace browse {

enum class SearchTab { NotasEntrada, ImportacaoXml, MultiCte };

/// The items of `ComboCampo`, in list order.
enum class SearchField { Documento, ChaveAcesso, CodigoEmitente, CpfCnpjEmitente, NomeEmitente };

/// The items of `ComboOperador`, in list order.
enum class SearchOperator {
    Contendo,
    Iniciado,
    Finalizado,
    Igual,
    Menor,
    MenorIgual,
    Maior,
    MaiorIgual,
    Diferente
};

/// Name of the bound parameter that carries the searched value.
inline constexpr const char *kSearchParam = "VALOR_PESQUISA";

struct SearchCondition
{
    /// False when the text does not fit the field; message then holds the user's message.
    bool valid = true;
    QString message;
    /// The text that replaces "/*FILTRO*/" (empty: no field condition).
    QString sql;
    /// The value bound to kSearchParam (a LIKE pattern, a text or a number).
    QVariant value;
    /// A non-empty access-key search: dates and situations do not apply.
    bool ignoresDatesAndStates = false;
};

/// The item text of a field in `ComboCampo`.
QString searchFieldCaption(SearchField field);

/// The condition of one search. The text is trimmed; an empty text gives no condition.
SearchCondition buildSearchCondition(SearchTab tab, SearchField field, SearchOperator op,
                                     const QString &text);

/// Puts originalSql back into query, replaces every "/*FILTRO*/" by the condition and binds its
/// value.
void applySearchCondition(db::Query &query, const QString &originalSql,
                          const SearchCondition &condition);

/// One run of `btnLocalizaClick`: what the panel and the tab's filters hold.
struct SearchRequest
{
    SearchField field = SearchField::Documento;
    SearchOperator op = SearchOperator::Igual;
    QString text;
    SituationFlags flags;
    QDate dataInicial;
    QDate dataFinal;
};

/// Rebuilds and opens the invoice list. An invalid text leaves the list closed and returns the
/// condition with its message.
SearchCondition searchNotasEntrada(NotaEntradaDataSet &dataSet, const QString &originalSql,
                                   const SearchRequest &request);
/// Rebuilds and opens `Q_ImportaXML` for company, or `Q_MultiCTE` (which has no company).
SearchCondition searchImportaXml(db::Query &query, const QString &originalSql, double company,
                                 const SearchRequest &request);
SearchCondition searchMultiCte(db::Query &query, const QString &originalSql,
                               const SearchRequest &request);

} // namespace browse
