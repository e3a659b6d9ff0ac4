/*
 * Holds the statements behind a list of open trip expenses and the function that builds its search
 * condition. A null ID_OBJETO_CUSTO_ITEM_ENTRADA marks an expense as open, and the list, the link
 * and the check for paid expenses all rest on that one column. The search function returns an SQL
 * fragment and the value for its single named parameter separately, so typed text is not pasted
 * into the statement.
 */
#include "U_Nota_Entrada_Detalhe_Item_Despesa_sql.h"

#include <framework/filters/sqlrewrite.h>

namespace items::despesasql {

// The company test sits on the joined account, so an expense without a matching CONTA_CONTABIL row
// is not listed.
const char *const Q_ViagemDespesa =
    R"sql(SELECT 0 SELECIONADO, T.ID_CTE_VIAGEM, T.ID_CTE_VIAGEM_DESPESA, T.ID_OBJETO_CUSTO_ITEM_ENTRADA,
       T.QUANTIDADE, T.DESPESA_VALOR, T.ID_BEM, B.DESCRICAO DESCRICAO_BEM, T.CODIGO_CONTA_CONTABIL,
       C.CONTA CONTA_CONTABIL, C.DESCRICAO DESCRICAO_CONTA, T.CODIGO_OBJETO_CUSTO,
       O.DESCRICAO DESCRICAO_OBJ_CUSTO
  FROM NORVA_FIS.CTE_VIAGEM_DESPESA T
  JOIN NORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = T.CODIGO_CONTA_CONTABIL
  LEFT JOIN NORVA_FIS.BEM B ON B.ID_BEM = T.ID_BEM
  LEFT JOIN NORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
 WHERE T.CODIGO_FORNECEDOR = :codigo_fornecedor
   AND C.CODIGO_EMPRESA = :codigo_empresa
   AND T.ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL
 ORDER BY T.ID_CTE_VIAGEM, T.ID_CTE_VIAGEM_DESPESA)sql";

// An expense that is already linked makes this update touch no row, so the affected-row count
// shows whether the link was made.
const char *const LigaDespesa = R"sql(UPDATE NORVA_FIS.CTE_VIAGEM_DESPESA
   SET ID_OBJETO_CUSTO_ITEM_ENTRADA = :ID_OBJETO_CUSTO_ITEM_ENTRADA
 WHERE ID_CTE_VIAGEM_DESPESA = :OLD_ID_CTE_VIAGEM_DESPESA
   AND ID_OBJETO_CUSTO_ITEM_ENTRADA IS NULL)sql";

const char *const InsereLinhaDespesa = R"sql(INSERT INTO NORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA
       (ID_OBJETO_CUSTO_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR,
        ID_BEM, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE_COMBUSTIVEL)
VALUES (:id_objeto_custo_item_entrada, :sequencial_nota_entrada, :codigo_objeto_custo, :codigo_empenho,
        :valor, :id_bem, :codigo_material, :codigo_almoxarifado, :quantidade_combustivel))sql";

// The text "12,15" is split into a numeric array, so a piece that is not a number fails the cast.
// MIN without grouping returns one row in every case, holding null when none of the keys is
// linked.
const char *const DespesaJaDistribuida = R"sql(SELECT MIN(ID_CTE_VIAGEM_DESPESA)
  FROM NORVA_FIS.CTE_VIAGEM_DESPESA
 WHERE ID_CTE_VIAGEM_DESPESA = ANY (CAST(STRING_TO_ARRAY(CAST(:ids AS VARCHAR), ',') AS NUMERIC[]))
   AND ID_OBJETO_CUSTO_ITEM_ENTRADA IS NOT NULL)sql";

CondicaoPesquisa condicaoPesquisa(const QString &coluna, bool colunaTexto, Operador operador,
                                  const QString &digitado)
{
    CondicaoPesquisa c;
    const QString texto = digitado.trimmed();
    // A blank search stays valid with an empty condition, unlike a bad number, which sets valida
    // to false.
    if (texto.isEmpty())
        return c;
    QString valor = texto.toUpper();
    if (!colunaTexto) {
        const std::optional<QString> numero = framework::numberLiteral(texto);
        if (!numero) {
            c.valida = false;
            return c;
        }
        valor = *numero;
    }
    const QString parametro = QLatin1Char(':') + QLatin1String(kValorPesquisa);
    const bool like = operador == Operador::Contendo || operador == Operador::Iniciado ||
                      operador == Operador::Finalizado;
    if (like) {
        const QString campo =
            QStringLiteral("UPPER(") + framework::columnAsText(coluna) + QLatin1Char(')');
        c.sql = campo + QLatin1Char(' ') + framework::likeSql(parametro);
        // For "abc", Iniciado binds "ABC%", Finalizado "%ABC" and Contendo "%ABC%".
        c.valor = (operador == Operador::Iniciado ? QString() : QStringLiteral("%")) + valor +
                  (operador == Operador::Finalizado ? QString() : QStringLiteral("%"));
        return c;
    }
    // Must keep the enum's order from Igual on: MaiorIgual is 7, Igual is 3, and index 4 is ">=".
    static const char *const comparacoes[] = {"=", "<", "<=", ">", ">=", "<>"};
    const QString comparacao =
        QString::fromLatin1(comparacoes[int(operador) - int(Operador::Igual)]);
    if (colunaTexto) {
        c.sql = QStringLiteral("UPPER(") + framework::columnName(coluna) + QStringLiteral(") ") +
                comparacao + QLatin1Char(' ') + parametro;
        c.valor = valor;
    } else {
        // a number compares as a number
        c.sql = framework::columnName(coluna) + QLatin1Char(' ') + comparacao +
                QStringLiteral(" CAST(CAST(") + parametro +
                QStringLiteral(" AS VARCHAR) AS NUMERIC)");
        // Bound as text and cast in the condition, so 10 ranks above 9, which it would not as
        // text.
        c.valor = valor;
    }
    return c;
}

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"Q_ViagemDespesa", Q_ViagemDespesa},
        {"LigaDespesa", LigaDespesa},
        {"InsereLinhaDespesa", InsereLinhaDespesa},
        {"DespesaJaDistribuida", DespesaJaDistribuida},
    };
    return texts;
}

} // namespace items::despesasql
