/*
 * Holds the SQL statements for the purchase order checks, cost ratios and descriptions as
 * constants, and builds the ratio query for a list of orders. The texts that filter by order carry
 * a single placeholder, :ordem_0, which deparasql::comOrdens expands to one bound value per order,
 * so they cannot run as they stand for several orders. rateio chooses between the two ratio texts
 * and passes the chosen one through that expansion. allTexts hands out the raw constants by name,
 * before any expansion.
 */
#include "rotinasv3novosql.h"
#include "deparasql.h"

namespace xmlimport::rotinasv3novosql {

// The orders are listed as year, "/" and number; the first one listed that exists decides.
const char *const OrdemCompraDireta = R"sql(SELECT OC.DIRETA
  FROM NORVA_MAT.ORDEM_COMPRA OC
 WHERE CAST(OC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(OC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)
 ORDER BY ARRAY_POSITION(ARRAY[:ordem_0], CAST(OC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(OC.NUMERO_ORDEM_COMPRA AS VARCHAR))
 LIMIT 1)sql";

// Gives no row when the category does not exist, which is distinct from a row holding null.
const char *const ObrigatorioOrdemCompra = R"sql(SELECT OBRIGATORIO_ORDEM_COMPRA
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA
 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// A total of 0 gives no ratio rather than a division by zero.
const char *const RateioItensOrdem =
    R"sql(SELECT I.CODIGO_MATERIAL, S.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO,
       S.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESC_OBJETO_CUSTO,
       SUM(I.VALOR_TOTAL) VALOR_TOTAL,
       SUM(I.VALOR_TOTAL) / NULLIF(SUM(SUM(I.VALOR_TOTAL)) OVER (), 0) RATEIO
  FROM NORVA_MAT.ITEM_COMPRA I
  LEFT JOIN NORVA_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA
  LEFT JOIN NORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = S.CODIGO_EMPENHO
  LEFT JOIN NORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO
 WHERE I.CODIGO_MATERIAL = :codigo_material
   AND CAST(I.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(I.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)
 GROUP BY I.CODIGO_MATERIAL, S.CODIGO_EMPENHO, S.CODIGO_OBJETO_CUSTO, E.DESCRICAO, O.DESCRICAO
 ORDER BY S.CODIGO_EMPENHO, S.CODIGO_OBJETO_CUSTO)sql";

// The inner SUM totals each group; the outer SUM ... OVER () then adds up the groups, so the
// ratios share one base. Groups of 300 and 100 give 0.75 and 0.25. The join to ITEM_COMPRA
// supplies the material and order, which the filter needs; the left joins keep a cost line whose
// commitment or cost object has no description.
const char *const RateioOrdensDiretas =
    R"sql(SELECT ITC.CODIGO_MATERIAL, IT.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO,
       IT.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESC_OBJETO_CUSTO,
       SUM(IT.VALOR) VALOR_TOTAL,
       SUM(IT.VALOR) / NULLIF(SUM(SUM(IT.VALOR)) OVER (), 0) RATEIO
  FROM NORVA_MAT.ITEM_COMPRA_CUSTO IT
  JOIN NORVA_MAT.ITEM_COMPRA ITC ON ITC.ID_ITEM_COMPRA = IT.ID_ITEM_COMPRA
  LEFT JOIN NORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = IT.CODIGO_EMPENHO
  LEFT JOIN NORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = IT.CODIGO_OBJETO_CUSTO
 WHERE ITC.CODIGO_MATERIAL = :codigo_material
   AND CAST(ITC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(ITC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)
 GROUP BY ITC.CODIGO_MATERIAL, IT.CODIGO_EMPENHO, IT.CODIGO_OBJETO_CUSTO, E.DESCRICAO, O.DESCRICAO
 ORDER BY IT.CODIGO_EMPENHO, IT.CODIGO_OBJETO_CUSTO)sql";

// The company's own accounts and those of the companies it is a branch of.
const char *const DescricaoContaContabil = R"sql(SELECT CC.DESCRICAO
  FROM NORVA_FIS.CONTA_CONTABIL CC
 WHERE CC.CONTA = :conta
   AND (CC.CODIGO_EMPRESA = :codigo_empresa
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA
                                   FROM NORVA_FIS.FILIAL F
                                  WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))
 ORDER BY CASE WHEN CC.CODIGO_EMPRESA = :codigo_empresa THEN 0 ELSE 1 END
 LIMIT 1)sql";

// Gives no row for an unknown cost object.
const char *const DescricaoObjetoCusto = R"sql(SELECT O.DESCRICAO
  FROM NORVA_GER.OBJETO_CUSTO O
 WHERE O.CODIGO_OBJETO_CUSTO = :codigo_objeto_custo)sql";

// Both texts use the same parameter names and result columns, so the caller can bind and read
// either one alike; a column added to one belongs in the other too.
QString rateio(Rateio variante, const QStringList &ordens, db::Binds &binds)
{
    return deparasql::comOrdens(
        variante == Rateio::OrdensDiretas ? RateioOrdensDiretas : RateioItensOrdem, ordens, binds);
}

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept, so the returned reference stays valid. A new statement has
    // to be added here as well, or it is left out of what allTexts returns.
    static const std::vector<header::sql::Text> texts = {
        {"OrdemCompraDireta", OrdemCompraDireta},
        {"ObrigatorioOrdemCompra", ObrigatorioOrdemCompra},
        {"RateioItensOrdem", RateioItensOrdem},
        {"RateioOrdensDiretas", RateioOrdensDiretas},
        {"DescricaoContaContabil", DescricaoContaContabil},
        {"DescricaoObjetoCusto", DescricaoObjetoCusto},
    };
    return texts;
}

} // namespace xmlimport::rotinasv3novosql
