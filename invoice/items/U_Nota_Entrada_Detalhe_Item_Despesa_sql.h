#pragma once

// The SQL texts of the trip-expense dialog: the supplier's open expenses on accounts of the
// document's company, the link of a distributed expense, the distribution line of one expense,
// and the search's condition over a column of the list. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <QString>
#include <QVariant>

#include <vector>

namespace items::despesasql {

/// `Q_ViagemDespesa`: the open expenses of :codigo_fornecedor whose ledger account is of
/// :codigo_empresa, vehicle and cost object outer-joined, every row unticked.
extern const char *const Q_ViagemDespesa;
/// `UpdateSQL1`: the expense paid by the new line, only while no line pays it yet, so that an
/// expense another user distributed meanwhile is written by nobody twice.
extern const char *const LigaDespesa;
/// One distribution line of the item made from an expense.
extern const char *const InsereLinhaDespesa;
/// The smallest of the expenses :ids (a comma text of keys) that a line pays already.
extern const char *const DespesaJaDistribuida;

/// The searched value's bound parameter.
inline constexpr const char *kValorPesquisa = "valor_pesquisa";

/// "&Operador", in list order.
enum class Operador {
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

struct CondicaoPesquisa
{
    /// False when a value for a column that is not a text is not a number.
    bool valida = true;
    /// The condition over the list's column (empty: none) and the value it binds.
    QString sql;
    QVariant valor;
};

/// The search over coluna (the list's field name, never typed text): the trimmed text, upper-cased
/// for a text column, read as a number for any other; a blank text gives no condition.
CondicaoPesquisa condicaoPesquisa(const QString &coluna, bool colunaTexto, Operador operador,
                                  const QString &digitado);

const std::vector<header::sql::Text> &allTexts();

} // namespace items::despesasql
