/*
 * Holds the SQL for an item's quantities and values as named constants and lists them by name in
 * allTexts. The two complement queries mirror each other, one going from a note to those that
 * complement it and the other back to the note it complements. Both return the note, company,
 * party and return flag, the same four values they take as parameters, so a row can supply the
 * next call.
 */
#include "itemvaloressql.h"

namespace items::valoressql {

// A namespace-level const pointer is private to its file by default; the extern declarations in
// the included header are what let other files link to these texts.
const char *const FatorConversao =
    R"sql(SELECT norva_mat.f_fator_conversao_compra(:cod_material,:unidade) FATOR_CONVERSAO FROM Dual)sql";

// The number of places arrives as floating point, so the cast gives round the integer count it
// takes.
const char *const Redonda =
    R"sql(select round(:valor,CAST(:casas_decimais AS integer)) valor from dual)sql";

// The first complement decides the walk: the order is fixed.
const char *const Q_NF_Complementar =
    R"sql(SELECT NE2.SEQUENCIAL_NOTA_ENTRADA, NE2.CODIGO_EMPRESA,
       CASE WHEN NVL(C2.DEVOLUCAO, 0) = 0 THEN NE2.CODIGO_FORNECEDOR ELSE NE2.CODIGO_CLIENTE END COD_CLI_FOR,
       NVL(C2.DEVOLUCAO, 0) DEVOLUCAO
  FROM NORVA_MAT.NOTA_ENTRADA NE
  JOIN NORVA_MAT.NOTA_ENTRADA NE2
    ON NE2.NOTA_COMPLEMENTO = NE.NOTA_ENTRADA
   AND NE2.SERIE_COMPLEMENTO = NE.SERIE
  LEFT JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA C2
    ON C2.SEQUENCIAL_CATEGORIA_ENTRADA = NE2.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND NE.CODIGO_EMPRESA = :empresa
   AND CASE WHEN :devolucao = 0 THEN NE2.CODIGO_FORNECEDOR ELSE NE2.CODIGO_CLIENTE END = :cli_for
 ORDER BY NE2.SEQUENCIAL_NOTA_ENTRADA)sql";

// :devolucao picks which party column of the found note must equal :cli_for, while the returned
// COD_CLI_FOR follows the found note's own category. A note without a category row still appears,
// with DEVOLUCAO 0 and its supplier as party.
const char *const Q_NF_Origem =
    R"sql(SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.CODIGO_EMPRESA,
       CASE WHEN NVL(C.DEVOLUCAO, 0) = 0 THEN NE.CODIGO_FORNECEDOR ELSE NE.CODIGO_CLIENTE END COD_CLI_FOR,
       NVL(C.DEVOLUCAO, 0) DEVOLUCAO
  FROM NORVA_MAT.NOTA_ENTRADA NE2
  JOIN NORVA_MAT.NOTA_ENTRADA NE
    ON NE.NOTA_ENTRADA = NE2.NOTA_COMPLEMENTO
   AND NE.SERIE = NE2.SERIE_COMPLEMENTO
  LEFT JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
    ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
 WHERE NE2.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND NE2.CODIGO_EMPRESA = :empresa
   AND CASE WHEN :devolucao = 0 THEN NE.CODIGO_FORNECEDOR ELSE NE.CODIGO_CLIENTE END = :cli_for
 ORDER BY NE.SEQUENCIAL_NOTA_ENTRADA)sql";

// One material can stand on several lines of a note, so this can give several rows, in item order.
// The _NOTA suffix marks the note's totals beside the item's own columns from I.*.
const char *const Q_NF_Item =
    R"sql(SELECT I.*, N.TOTAL_PRODUTOS TOTAL_PRODUTOS_NOTA, N.DESCONTOS DESCONTOS_NOTA,
       N.DESPESAS_ACESSORIAS DESPESAS_ACESSORIAS_NOTA, N.FRETE FRETE_NOTA, N.CODIGO_INDICE,
       N.DATA_EMISSAO, N.CODIGO_EMPRESA
  FROM NORVA_MAT.ITEM_ENTRADA I
  JOIN NORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
 WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND I.CODIGO_MATERIAL = :codigo_material
 ORDER BY I.SEQUENCIAL_ITEM_ENTRADA)sql";

// The row's existence is the answer. Group and family must both match, and a null on either side
// matches nothing, so a company without fuel parameters gives no row.
const char *const MaterialFamiliaCombustivel = R"sql(SELECT 1 COMBUSTIVEL
  FROM NORVA_MAT.MATERIAL M, NORVA_FRO.PARAMETRO_EMPRESA P
 WHERE M.CODIGO_MATERIAL = :codigo_material
   AND M.CODIGO_GRUPO = P.CODIGO_GRUPO_COMBUSTIVEL
   AND M.CODIGO_FAMILIA = P.CODIGO_FAMILIA_COMBUSTIVEL
   AND P.CODIGO_EMPRESA = :codigo_empresa)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new constant appears in the list only when it is also added here.
    static const std::vector<header::sql::Text> texts = {
        {"FatorConversao", FatorConversao},
        {"Redonda", Redonda},
        {"Q_NF_Complementar", Q_NF_Complementar},
        {"Q_NF_Origem", Q_NF_Origem},
        {"Q_NF_Item", Q_NF_Item},
        {"MaterialFamiliaCombustivel", MaterialFamiliaCombustivel},
    };
    return texts;
}

} // namespace items::valoressql
