/*
 * Keeps three SQL texts as constants, each with named parameters, and hands them out paired with
 * their names through one list.
 */
#include "itemciapsql.h"

namespace items::ciapsql {

// The month comes from the row's position, not from NUMERO_PARCELA: numbers 1, 2 and 4 fall in
// consecutive months. From 31/01/2024 the second row is labelled 2024 and 02, since ADD_MONTHS
// stops at the month's last day.
const char *const Q_CiapBem =
    R"sql(SELECT I.ID_ITEM_ENTRADA_BEM_CIAP, I.SEQUENCIAL_ITEM_ENTRADA, I.NUMERO_PARCELA,
       I.VALOR,
       TO_CHAR(ADD_MONTHS(CAST(:DATA_AQUISICAO AS DATE),
                          CAST(ROW_NUMBER() OVER (ORDER BY I.NUMERO_PARCELA) - 1 AS INTEGER)),
               'YYYY') ANO,
       TO_CHAR(ADD_MONTHS(CAST(:DATA_AQUISICAO AS DATE),
                          CAST(ROW_NUMBER() OVER (ORDER BY I.NUMERO_PARCELA) - 1 AS INTEGER)),
               'MM') MES,
       SUM(I.VALOR) OVER () TOTAL_PARCELAS
  FROM NORVA_MAT.ITEM_ENTRADA_BEM_CIAP I
 WHERE I.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA
 ORDER BY I.NUMERO_PARCELA)sql";

const char *const ParcelaModifica = R"sql(UPDATE NORVA_MAT.ITEM_ENTRADA_BEM_CIAP
   SET VALOR = :VALOR
 WHERE ID_ITEM_ENTRADA_BEM_CIAP = :OLD_ID_ITEM_ENTRADA_BEM_CIAP)sql";

const char *const GerarParcelas =
    R"sql(CALL pkg_item_entrada_bem_ciap.GERAR_PARCELA_ITEM_ENTRADA(:SEQUENCIAL_ITEM_ENTRADA,
       :NUMERO_PARCELAS, :VALOR_CREDITO, :VALOR_PARCELA))sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<header::sql::Text> texts = {
        {"Q_CiapBem", Q_CiapBem},
        {"ParcelaModifica", ParcelaModifica},
        {"GerarParcelas", GerarParcelas},
    };
    return texts;
}

} // namespace items::ciapsql
