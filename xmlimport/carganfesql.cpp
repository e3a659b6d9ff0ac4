/*
 * Holds the SQL that finds the emitter's entity, together with the texts for a carrier's
 * instalment rule and for an electronic document by its access key. The entity's statement is made
 * of pieces: Entidade stops after its joins, and one of two conditions is appended, either
 * directly or inside the wrapper of entidadeUnificada. A change to one piece therefore reaches
 * several statements, and allTexts lists the finished combinations.
 */
#include "carganfesql.h"

#include <string>

namespace xmlimport::carganfesql {

// The outer joins keep an entity that is neither supplier nor customer, with nature 0. The order
// of the CASE matters: an entity marked both SIMPLES_NACIONAL and CONSUMIDOR_FINAL gets 2, not 1.
const char *const Entidade =
    R"sql(SELECT E.ID_ENTIDADE, E.NOME, E.UF, E.CODIGO_ENTIDADE, F.CODIGO_FORNECEDOR,
       NVL(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO,
       CASE WHEN E.SIMPLES_NACIONAL = 1 THEN 2
            WHEN C.CONSUMIDOR_FINAL = 1 THEN 1
            ELSE 0 END ENQUADRAMENTO_CLIENTE,
       CASE WHEN E.SIMPLES_NACIONAL = 1 THEN 2 ELSE 0 END ENQUADRAMENTO_FORNECEDOR
  FROM NORVA_VEN.ENTIDADE E
  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE
  LEFT JOIN NORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE
)sql";

// Begins with a space because it is appended to other text. Filtering on F drops the entities
// without a supplier row, which the outer join alone would keep.
const char *const EntidadePorFornecedor =
    R"sql( WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor)sql";

const char *const EntidadePorCnpj = R"sql( WHERE E.CPF_CNPJ = :cpf_cnpj)sql";

// The entity's query becomes the subquery X, so its columns keep their names and two are added.
// The caller binds :codigo_empresa and :cgc_fornecedor besides the condition's own parameter.
// UF_EMPRESA is null for an unknown company.
std::string entidadeUnificada(const char *condicao)
{
    // A data change in WITH runs whole whether or not it is read, before the statement ends.
    // TEM_ADIANTAMENTO: a title of the conditions every row of the advances' query meets (its
    // origin, its supplier of the family: header::tituloadiantamentosql::Q_Titulo_Adiantamento).
    return std::string(
               "WITH LIMPA_CLAUSULA AS (DELETE FROM NORVA.CLAUSULA_IN WHERE CHAVE = 1)\n"
               "SELECT X.*, (SELECT EM.UF FROM NORVA_FIS.EMPRESA EM\n"
               "              WHERE EM.CODIGO_EMPRESA = :codigo_empresa) UF_EMPRESA,\n"
               "       EXISTS (SELECT 1 FROM NORVA_FIN.TITULO_PAGAR T\n"
               "                WHERE T.ORIGEM IN ('A', 'T')\n"
               "                  AND T.CODIGO_FORNECEDOR IN (SELECT FF.CODIGO_FORNECEDOR\n"
               "                        FROM NORVA_MAT.FAMILIA_FORNECEDOR(:cgc_fornecedor) FF))\n"
               "         TEM_ADIANTAMENTO\n"
               "  FROM (")
        .append(Entidade)
        .append(condicao)
        .append(") X");
}

// ULTIMA_PARCELA repeats the highest number on each row, so with three instalments numbered 1 to 3
// every row says 3 and the last can be told without reading ahead. The configuration is joined
// without a key, so it must have a single row or the instalments would multiply.
const char *const VerificaTransportadora =
    R"sql(SELECT CASE WHEN NVL(C.FRETE, 0) = 1
                 AND NVL(T.ID_TRANSP_PARAMETROS_REGRAS, 0) > 0
                 AND NVL(CFG.UTILIZA_FECHAMENTO_FIN_FRETE, 0) = 1 THEN 1 ELSE 0 END GERA_TITULO_FRETE_AUTO,
       P.NUMERO, P.PERCENTUAL, P.DIAS_VENCIMENTO, T.RAZAO_SOCIAL,
       NVL(P.CRITERIO_APROVACAO_PARCELAS, 'T') CRITERIO_APROVACAO_PARCELAS,
       MAX(P.NUMERO) OVER () ULTIMA_PARCELA
  FROM NORVA_MAT.FORNECEDOR F
  LEFT JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA C
         ON C.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada
  LEFT JOIN NORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = F.ID_ENTIDADE
  LEFT JOIN NORVA_VEN.TRANSP_PARAMETROS_PARCELAS P
         ON P.ID_TRANSP_PARAMETROS_REGRAS = T.ID_TRANSP_PARAMETROS_REGRAS
  LEFT JOIN NORVA.CONFIG_NORVA CFG ON 1 = 1
 WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor
 ORDER BY P.NUMERO)sql";

// If several rows share the key within the company, the one with the lowest ID_NOTA_FISCAL is
// taken.
const char *const BuscaNfe =
    R"sql(SELECT N.DATA_EMISSAO, N.SERIE, N.NUMERO_DOCUMENTO, N.TIPO_DOCUMENTO,
       N.SEQUENCIAL_NOTA
  FROM NORVA_NFE.NOTA_FISCAL N
 WHERE N.CHAVE_ACESSO = :chave_acesso
   AND N.CODIGO_EMPRESA = :codigo_empresa
 ORDER BY N.ID_NOTA_FISCAL
 LIMIT 1)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // The joined texts are static, so the c_str() pointers handed to the list stay valid after the
    // function returns; they are built once, on the first call.
    static const std::string porFornecedor = std::string(Entidade).append(EntidadePorFornecedor);
    static const std::string porCnpj = std::string(Entidade).append(EntidadePorCnpj);
    static const std::string unificadaPorFornecedor = entidadeUnificada(EntidadePorFornecedor);
    static const std::string unificadaPorCnpj = entidadeUnificada(EntidadePorCnpj);
    static const std::vector<header::sql::Text> texts = {
        {"EntidadePorFornecedor", porFornecedor.c_str()},
        {"EntidadePorCnpj", porCnpj.c_str()},
        {"EntidadeUnificadaPorFornecedor", unificadaPorFornecedor.c_str()},
        {"EntidadeUnificadaPorCnpj", unificadaPorCnpj.c_str()},
        {"VerificaTransportadora", VerificaTransportadora},
        {"BuscaNfe", BuscaNfe},
    };
    return texts;
}

} // namespace xmlimport::carganfesql
