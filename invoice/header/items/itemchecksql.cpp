/*
 * Holds read-only SELECT texts as constant pointers, each answering one question about an item's
 * category, warehouse, tax situation, return or asset. Nothing is executed here: a caller binds
 * the named parameters and reads the columns by the names and order given. The texts use NVL and
 * DUAL next to LIMIT, so the database must accept both dialects. allTexts gathers the same
 * pointers under their names.
 */
#include "itemchecksql.h"

namespace header::itemchecksql {

// The flag comes back as stored, so a null reaches the reader; an unknown category gives no row.
const char *const ValidarEmissaoCompra =
    R"sql(select /*PRG #1754*/ c.validar_emissao_ordem_compra 
  from NORVA_MAT.categoria_nota_entrada c
 where c.sequencial_categoria_entrada = :sequencial_categoria)sql";

// The join needs a stock row for the material, so a warehouse of the company that lacks one
// returns nothing. The stock row's ativo is selected rather than filtered, which lets the reader
// tell an inactive row from a missing one.
const char *const Almoxarifado = R"sql(SELECT /*PRG# 1707*/ A.Nome, A.Codigo_Almoxarifado, E.ativo 
  FROM NORVA_MAT.v_Almoxarifado A, NORVA_MAT.estoque E
 WHERE A.codigo_empresa = :codigo_empresa
   AND A.codigo_almoxarifado = :codigo_almoxarifado
   AND E.codigo_almoxarifado = A.codigo_almoxarifado
   AND E.codigo_material = :codigo_material)sql";

// The company's own row before the one that serves every company.
const char *const ObservacaoImposto = R"sql(SELECT /*PRG #1754*/ OBSERVACAO
  FROM NORVA_MAT.OBSERVACAO_IMPOSTO
 WHERE SEQUENCIAL_NATUREZA_OPERACAO = :SEQUENCIAL_NATUREZA_OPERACAO
   AND CODIGO_TIPO_IMPOSTO = :CODIGO_TIPO_IMPOSTO
   AND CODIGO_TIPO_TRIBUTACAO = :CODIGO_TIPO_TRIBUTACAO
   AND NVL(CODIGO_EMPRESA,:CODIGO_EMPRESA) = :CODIGO_EMPRESA
 ORDER BY CODIGO_EMPRESA NULLS LAST
 LIMIT 1)sql";

// The casts give each bound value a definite type, even when it is null.
const char *const QuantidadeConvertida =
    R"sql(SELECT /*PRG #1754*/ pkg_conta_corrente_estoque.quantidade_convertida(CAST(:MATERIAL AS numeric), CAST(:QUANTIDADE AS numeric), CAST(:UNIDADE AS varchar)) QUANTIDADE
  FROM DUAL)sql";

const char *const ItemGravado = R"sql(SELECT /*PRG #1754*/ 1
  FROM NORVA_MAT.ITEM_ENTRADA I
 WHERE I.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada)sql";

// NVL makes a null flag read as 0, but a missing category still yields no row.
const char *const CategoriaItem =
    R"sql(SELECT /*PRG #1754*/ NVL(C.OBJETO_CUSTO_ITEM_NOTA_ENTRADA, 0) OBJETO_CUSTO_ITEM_NOTA_ENTRADA,
       NVL(C.IMPORTACAO, 0) IMPORTACAO, NVL(C.RESSARCIMENTO_ST, 0) RESSARCIMENTO_ST
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// Both columns come back without NVL, so null must be handled by the reader.
const char *const SituacaoIcms =
    R"sql(SELECT /*PRG #1754*/ S.CODIGO_TIPO_REDUCAO, S.SUBSTITUICAO_TRIBUTARIA
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA S
 WHERE S.CODIGO_SITUACAO_TRIBUTARIA = :codigo_situacao_tributaria)sql";

// Goes from the material to its products, then to report items of the document. Several items may
// match; LIMIT 1 keeps the answer to one row.
const char *const QuebraPesoBoletim = R"sql(SELECT /*PRG #1754*/ M.QUEBRA_PESO
  FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI
  JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA_DEV
  JOIN NORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO
  JOIN NORVA_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = BI.CODIGO_MOTIVO_DEVOLUCAO_VENDA
 WHERE P.CODIGO_MATERIAL = :codigo_material
   AND B.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 LIMIT 1)sql";

const char *const MarcaBem = R"sql(SELECT /*PRG #1754*/ ID_MARCA_BEM
  FROM NORVA_FIS.MARCA_BEM
 WHERE CODIGO_MARCA_BEM = :codigo_marca_bem
 LIMIT 1)sql";

// Needs the ID_MARCA_BEM that MarcaBem returns, so the brand is looked up first.
const char *const ModeloBem = R"sql(SELECT /*PRG #1754*/ ID_MODELO_BEM
  FROM NORVA_FIS.MODELO_BEM
 WHERE CODIGO_MODELO_BEM = :codigo_modelo_bem
   AND ID_MARCA_BEM = :id_marca_bem
 LIMIT 1)sql";

const char *const CalcularDepreciacao = R"sql(SELECT /*PRG #1754*/ CALCULAR_DEPRECIACAO
  FROM NORVA_FIS.CATEGORIA
 WHERE ID_CATEGORIA = :id_categoria)sql";

// The operation alone has no NVL, so an unset one stays distinct from 0.
const char *const Q_Categoria = R"sql(SELECT NVL(C.NOTA_COMPLEMENTO, 0) NOTA_COMPLEMENTO,
       NVL(C.NOTA_TRANSFERENCIA_ICMS, 0) NOTA_TRANSFERENCIA_ICMS,
       NVL(C.POSSUI_REGIME_ESPECIAL, 0) POSSUI_REGIME_ESPECIAL,
       NVL(C.SOLICITAR_BOLETIM_OCORRENCIA, 0) SOLICITAR_BOLETIM_OCORRENCIA,
       C.OPERACAO_CONTROLE_PATRIMONIAL
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA)sql";

const char *const Q_Bem = R"sql(SELECT B.DESCRICAO, B.ID_BEM
  FROM NORVA_FIS.BEM B
 WHERE B.CODIGO_BEM = :CODIGO_BEM)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept; a new query has to be added here by hand.
    static const std::vector<header::sql::Text> texts = {
        {"ValidarEmissaoCompra", ValidarEmissaoCompra},
        {"Almoxarifado", Almoxarifado},
        {"ObservacaoImposto", ObservacaoImposto},
        {"QuantidadeConvertida", QuantidadeConvertida},
        {"ItemGravado", ItemGravado},
        {"CategoriaItem", CategoriaItem},
        {"SituacaoIcms", SituacaoIcms},
        {"QuebraPesoBoletim", QuebraPesoBoletim},
        {"MarcaBem", MarcaBem},
        {"ModeloBem", ModeloBem},
        {"CalcularDepreciacao", CalcularDepreciacao},
        {"Q_Categoria", Q_Categoria},
        {"Q_Bem", Q_Bem},
    };
    return texts;
}

} // namespace header::itemchecksql
