/*
 * Supplies the SQL that finds a document's entity, tells whether the automatic entry-tax rules are
 * on and picks one rule per tax family. Each rule lookup ranks its candidates by a prioridade
 * constant, one UNION ALL branch per level, and the outer ORDER BY with LIMIT 1 keeps the best. A
 * level 1 row starting in 2020 thus beats a level 2 row starting in 2024, as dates only break ties
 * within a level. Where a branch tests nvl(column, 0) = 0, null and 0 both mean the rule leaves
 * that criterion open. The outer column order matters, because answers are read by position.
 */
#include "itemregrassql.h"

namespace items::regrassql {

// An entity with several customer rows comes back once per row, all with the same id.
#define NORVA_ENTIDADE_DOCUMENTO                                                                   \
    "SELECT E.ID_ENTIDADE\n"                                                                       \
    "  FROM NORVA_VEN.ENTIDADE E\n"                                                                \
    "  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"                        \
    "  LEFT JOIN NORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"                           \
    " WHERE 1 = 1\n"

// The macro ends with a line break after WHERE 1 = 1, so the condition joins on as a further AND
// by plain literal concatenation. Filtering on F makes its LEFT JOIN behave as an inner one: an
// entity without a supplier row has a null CODIGO_FORNECEDOR and drops out, while one without a
// customer row still comes back. LIMIT 1 collapses the repeats: a supplier whose entity has three
// customer rows yields three equal ids, of which one is kept. A null :CODIGO_FORNECEDOR equals
// nothing in SQL, so the answer is then empty, not an arbitrary entity.
const char *const EntidadeFornecedor =
    NORVA_ENTIDADE_DOCUMENTO "AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR\n LIMIT 1";

const char *const EntidadeCliente =
    NORVA_ENTIDADE_DOCUMENTO "AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n LIMIT 1";

#undef NORVA_ENTIDADE_DOCUMENTO

// The CASE turns the nullable date into a plain 1 or 0, so a row read here never carries a null.
// It tests only that a date is stored, not that it has been reached: a start date set for next
// year already gives 1, and the comparison with a document's date needs InicioImpostoEntrada as
// well. There is no WHERE, so the text relies on CONFIG_NORVA holding a single row; an empty table
// gives no row at all, not 0. The space that opens the second literal is needed, or END and the
// alias would run together into one word.
const char *const ImpostoEntradaAutomatico =
    "SELECT CASE WHEN INICIO_IMPOSTO_ENTRADA_AUTO IS NOT NULL THEN 1 ELSE 0 END"
    " imposto_entrada_automatico\n"
    "  FROM NORVA.CONFIG_NORVA";

// Reads the same column that ImpostoEntradaAutomatico tests, this time as the raw value. The two
// answers therefore agree for one state of the table: a stored 2024-03-01 gives 1 there and that
// date here, while an unset date gives 0 there and null here. A reader must thus expect a null,
// and must tell it from the missing row that an empty CONFIG_NORVA produces. The column is neither
// truncated nor cast, unlike the dates in the rule lookups, so any time part stored with it comes
// back too and counts in a comparison.
const char *const InicioImpostoEntrada =
    "SELECT INICIO_IMPOSTO_ENTRADA_AUTO FROM NORVA.CONFIG_NORVA";

// The parameter is called :CODIGO_CATEGORIA, yet it is compared with SEQUENCIAL_CATEGORIA_ENTRADA,
// the column name under which the rule tables also hold their category; the value to bind is that
// key. The four flags come back as stored, without nvl, so a reader must allow for nulls. An
// unknown or null category gives no row, which differs from a row whose flags are all empty.
// NFE_ESTORNO and DEVOLUCAO carry no alias, which works because N is the only table; joining
// another table with columns of those names would make them ambiguous and the query would fail.
const char *const CategoriaRegras =
    "SELECT N.IMPRIME_NOTA_DEVOLUCAO, N.NOTA_TRANSFERENCIA_ICMS, NFE_ESTORNO, DEVOLUCAO\n"
    "  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA N\n"
    " WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CODIGO_CATEGORIA";

// The levels differ in their constant, so no row of one branch repeats another's: UNION ALL
// keeps the database from sorting the candidates for duplicates. Among rows of the best level
// the latest start wins (an open start last), then the highest key.
// clang-format off
// The ICMS rule of the category and states: the best of eight levels of nature, framing and classification.
const char *const BuscaRegraICMSEntrada =
    "SELECT x.id_parametro_imp_ent_icms,\n"
    "       x.sequencial_categoria_entrada,\n"
    "       x.uf_origem,\n"
    "       x.uf_destino,\n"
    "       x.natureza_estabelecimento,\n"
    "       x.enquadramento_estabelecimento,\n"
    "       x.data_inicial,\n"
    "       x.data_final,\n"
    "       x.codigo_natureza_operacao,\n"
    "       x.codigo_situacao_tributaria,\n"
    "       x.aliquota,\n"
    "       x.aliquota_reducao,\n"
    "       x.perc_st_interno,\n"
    "       x.perc_st_mva,\n"
    "       x.perc_st_reducao,\n"
    "       x.aliquota_diferimento,\n"
    "       x.usuario_criacao,\n"
    "       x.data_criacao,\n"
    "       x.usuario_alteracao,\n"
    "       x.data_alteracao,\n"
    "       x.id_classificacao_fiscal,\n"
    "       x.aliquota_diferencial,\n"
    "       x.credita_icms,\n"
    "       x.credita_icms_st,\n"
    "       x.credita_diferencial_aliquota,\n"
    "       x.formato_icms_st_retido,\n"
    "       x.aliquota_origem,\n"
    "       x.aliquota_icms_interno\n"
    "  FROM (\n"
    "        SELECT i.*, 1 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.natureza_estabelecimento = :natureza_estabelecimento\n"
    "           AND i.enquadramento_estabelecimento = :enquadramento_estabelecimento\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "        UNION ALL\n"
    "        SELECT i.*, 2 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.natureza_estabelecimento = :natureza_estabelecimento\n"
    "           AND i.enquadramento_estabelecimento = :enquadramento_estabelecimento\n"
    "           AND nvl(i.id_classificacao_fiscal, 0) = 0\n"
    "        UNION ALL\n"
    "        SELECT i.*, 3 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.natureza_estabelecimento = :natureza_estabelecimento\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = 0\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "        UNION ALL\n"
    "        SELECT i.*, 4 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND nvl(i.natureza_estabelecimento, 0) = 0\n"
    "           AND i.enquadramento_estabelecimento = :enquadramento_estabelecimento\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "        UNION ALL\n"
    "        SELECT i.*, 5 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.natureza_estabelecimento = :natureza_estabelecimento\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = 0\n"
    "           AND nvl(i.id_classificacao_fiscal, 0) = 0\n"
    "        UNION ALL\n"
    "        SELECT i.*, 6 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND nvl(i.natureza_estabelecimento, 0) = 0\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = 0\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "        UNION ALL\n"
    "        SELECT i.*, 7 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND nvl(i.natureza_estabelecimento, 0) = 0\n"
    "           AND i.enquadramento_estabelecimento = :enquadramento_estabelecimento\n"
    "           AND nvl(i.id_classificacao_fiscal, 0) = 0\n"
    "        UNION ALL\n"
    "        SELECT i.*, 8 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_ICMS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND i.uf_origem = :uf_origem\n"
    "           AND i.uf_destino = :uf_destino\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND nvl(i.natureza_estabelecimento, 0) = 0\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = 0\n"
    "           AND nvl(i.id_classificacao_fiscal, 0) = 0\n"
    "       ) x\n"
    " ORDER BY x.prioridade, x.data_inicial DESC NULLS LAST, x.id_parametro_imp_ent_icms DESC\n"
    " LIMIT 1";

// The IPI rule of the category: the best of three levels of classification and entity.
const char *const BuscaRegraIPIEntrada =
    "SELECT x.id_parametro_imp_ent_ipi,\n"
    "       x.sequencial_categoria_entrada,\n"
    "       x.id_entidade,\n"
    "       x.data_inicial,\n"
    "       x.data_final,\n"
    "       x.codigo_situacao_tributaria,\n"
    "       x.aliquota,\n"
    "       x.usuario_criacao,\n"
    "       x.data_criacao,\n"
    "       x.usuario_alteracao,\n"
    "       x.data_alteracao,\n"
    "       x.id_classificacao_fiscal,\n"
    "       x.credita_ipi,\n"
    "       x.debita_ipi\n"
    "  FROM (\n"
    "        SELECT i.*, 1 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_IPI i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "           AND i.id_entidade = :id_entidade\n"
    "        UNION ALL\n"
    "        SELECT i.*, 2 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_IPI i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "        UNION ALL\n"
    "        SELECT i.*, 3 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_IPI i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND nvl(i.id_classificacao_fiscal, 0) = 0\n"
    "       ) x\n"
    " ORDER BY x.prioridade, x.data_inicial DESC NULLS LAST, x.id_parametro_imp_ent_ipi DESC\n"
    " LIMIT 1";

// The PIS/COFINS rule of the category: the best of five levels of classification, framing and entity.
const char *const BuscaRegraPisCofinsEntrada =
    "SELECT x.id_parametro_imp_ent_piscofins,\n"
    "       x.sequencial_categoria_entrada,\n"
    "       x.enquadramento_estabelecimento,\n"
    "       x.id_entidade,\n"
    "       x.data_inicial,\n"
    "       x.data_final,\n"
    "       x.codigo_base_credito,\n"
    "       x.codigo_tipo_credito,\n"
    "       x.codigo_situacao_tributaria,\n"
    "       x.aliquota_pis,\n"
    "       x.aliquota_cofins,\n"
    "       x.credito_presumido,\n"
    "       x.usuario_criacao,\n"
    "       x.data_criacao,\n"
    "       x.usuario_alteracao,\n"
    "       x.data_alteracao,\n"
    "       x.id_classificacao_fiscal,\n"
    "       x.credita_pis,\n"
    "       x.credita_cofins\n"
    "  FROM (\n"
    "        SELECT i.*, 1 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_PISCOFINS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = nvl(:enquadramento_estabelecimento, 0)\n"
    "           AND nvl(i.id_entidade, 0) = :id_entidade\n"
    "        UNION ALL\n"
    "        SELECT i.*, 2 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_PISCOFINS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = nvl(:enquadramento_estabelecimento, 0)\n"
    "           AND nvl(i.id_entidade, 0) = 0\n"
    "        UNION ALL\n"
    "        SELECT i.*, 3 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_PISCOFINS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "           AND nvl(i.enquadramento_estabelecimento, 0) = 0\n"
    "           AND i.id_entidade = :id_entidade\n"
    "        UNION ALL\n"
    "        SELECT i.*, 4 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_PISCOFINS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND i.id_classificacao_fiscal = :id_classificacao_fiscal\n"
    "        UNION ALL\n"
    "        SELECT i.*, 5 AS prioridade\n"
    "          FROM NORVA_FIS.PARAMETRO_IMP_ENT_PISCOFINS i\n"
    "         WHERE i.sequencial_categoria_entrada = :sequencial_categoria_entrada\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) >= trunc(nvl(i.data_inicial, sysdate())) or (i.data_inicial is null))\n"
    "           AND (trunc(CAST(:Data_entrada AS TIMESTAMP)) <= trunc(nvl(i.data_final, sysdate()))  or (i.data_final is null))\n"
    "           AND nvl(i.id_classificacao_fiscal, 0) = 0\n"
    "       ) x\n"
    " ORDER BY x.prioridade, x.data_inicial DESC NULLS LAST, x.id_parametro_imp_ent_piscofins DESC\n"
    " LIMIT 1";

// clang-format on

const std::vector<header::sql::Text> &allTexts()
{
    // Pairs each text with the name of its constant, so code that walks the list can say which
    // text it is dealing with. The list is kept by hand: a constant added above but not here still
    // works for its direct users, yet is missing for whoever goes through allTexts. Being a local
    // static, it is built on the first call, once, even when several threads arrive together. The
    // constants are pointers to string literals, set before any dynamic initialisation runs, so
    // the list is also complete when the first call comes from another file's static initialiser.
    static const std::vector<header::sql::Text> texts = {
        {"EntidadeFornecedor", EntidadeFornecedor},
        {"EntidadeCliente", EntidadeCliente},
        {"ImpostoEntradaAutomatico", ImpostoEntradaAutomatico},
        {"InicioImpostoEntrada", InicioImpostoEntrada},
        {"CategoriaRegras", CategoriaRegras},
        {"BuscaRegraICMSEntrada", BuscaRegraICMSEntrada},
        {"BuscaRegraIPIEntrada", BuscaRegraIPIEntrada},
        {"BuscaRegraPisCofinsEntrada", BuscaRegraPisCofinsEntrada},
    };
    // Hands out the one shared vector, not a copy, so repeated calls cost nothing and references
    // or iterators into it stay valid until the statics are destroyed at program exit. It is
    // const, so callers in different threads can read it together without a lock. Code walking the
    // texts must bind parameters by name and expect repeats: the ICMS lookup mentions
    // :Data_entrada twice in each of its eight branches, sixteen times in all, for one value. The
    // texts also differ in their parameters, and the two CONFIG_NORVA reads take none.
    return texts;
}

} // namespace items::regrassql
