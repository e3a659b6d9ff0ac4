/*
 * Keeps the SQL that checks and fills a document's references: finding a typed note, detecting a
 * repeated one, expanding a load list into its notes, measuring apportionment and deleting a
 * reference. The statements share no state; each depends only on its named binds and the tables it
 * reads. Optional binds are cast before being tested for NULL, so one text serves both the
 * filtered and the unfiltered search. The function at the end pairs each text with its name for
 * callers that need to go through them all.
 */
#include "relacionadossql.h"

namespace header::relacionadossql {

// The window count is taken before LIMIT, so the single row returned carries both the number of
// matches and the lowest key. With keys 12, 15 and 20 matching, it gives QUANTIDADE 3 and key 12;
// with no match there is no row at all, not a zero. The bind :codigo_fornecedor is compared with
// tax ids, of the supplier or the customer, not with supplier codes.
const char *const NotaEntradaDigitada =
    R"sql(SELECT /*PRG #1754*/ COUNT(*) OVER () QUANTIDADE, N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO
  FROM NORVA_MAT.NOTA_ENTRADA N
  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR
  LEFT JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
 WHERE N.NOTA_ENTRADA = :nota_entrada
   AND NVL(N.SERIE, ' ') = NVL(CAST(:serie AS VARCHAR), NVL(N.SERIE, ' '))
   AND NVL(N.ESPECIE, ' ') = NVL(CAST(:especie AS VARCHAR), NVL(N.ESPECIE, ' '))
   AND (CAST(:codigo_fornecedor AS VARCHAR) IS NULL
        OR F.CGC = :codigo_fornecedor OR C.CGC = :codigo_fornecedor)
 ORDER BY N.SEQUENCIAL_NOTA_ENTRADA
 LIMIT 1)sql";

// Here the tax id is compared with the customer's only, and a NULL load list drops that filter.
const char *const NotaSaidaDigitada =
    R"sql(SELECT /*PRG #1754*/ COUNT(*) OVER () QUANTIDADE, S.SEQUENCIAL_NOTA_SAIDA, S.SITUACAO
  FROM NORVA_MAT.NOTA_SAIDA S
  LEFT JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE
 WHERE S.NOTA_SAIDA = :nota_saida
   AND (CAST(:sequencial_romaneio AS NUMERIC) IS NULL
        OR S.SEQUENCIAL_ROMANEIO = :sequencial_romaneio)
   AND NVL(S.SERIE, ' ') = NVL(CAST(:serie AS VARCHAR), NVL(S.SERIE, ' '))
   AND NVL(S.ESPECIE, ' ') = NVL(CAST(:especie AS VARCHAR), NVL(S.ESPECIE, ' '))
   AND (CAST(:codigo_fornecedor AS VARCHAR) IS NULL OR C.CGC = :codigo_fornecedor)
 ORDER BY S.SEQUENCIAL_NOTA_SAIDA
 LIMIT 1)sql";

// Either bind may be NULL: its comparison is then unknown and the other one decides.
const char *const NotaJaRelacionada = R"sql(SELECT /*PRG #1754*/ 1
  FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D
 WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND (D.NOTA_ENTRADA_RELACIONADA = :nota_entrada OR D.NOTA_SAIDA_RELACIONADA = :nota_saida)
 LIMIT 1)sql";

// A transshipped child list is reported under its master: list 7 with master 3 gives 3 when its
// flag is 1, and 7 otherwise. The NVL on SITUACAO matters because NULL NOT IN (...) is unknown and
// would drop notes without a situation.
const char *const NotasDoRomaneio =
    R"sql(SELECT /*PRG #1754*/ S.SEQUENCIAL_NOTA_SAIDA,
       CASE WHEN R.SEQUENCIAL_ROMANEIO_MESTRE IS NOT NULL AND NVL(R.TRANSBORDO_CARGA, 0) = 1
            THEN R.SEQUENCIAL_ROMANEIO_MESTRE ELSE S.SEQUENCIAL_ROMANEIO END SEQUENCIAL_ROMANEIO
  FROM NORVA_MAT.NOTA_SAIDA S
  LEFT JOIN NORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO
 WHERE (S.SEQUENCIAL_ROMANEIO = :sequencial_romaneio
        OR S.SEQUENCIAL_ROMANEIO IN (SELECT M.SEQUENCIAL_ROMANEIO FROM NORVA_VEN.ROMANEIO M
                                      WHERE M.SEQUENCIAL_ROMANEIO_MESTRE = :sequencial_romaneio))
   AND NVL(S.SITUACAO, ' ') NOT IN ('C', 'R')
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D
                    WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
                      AND D.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA)
 ORDER BY S.SEQUENCIAL_NOTA_SAIDA)sql";

// The one-row subquery X keeps a row coming back even when the load list does not exist, so the
// category's permission can still be read.
const char *const RomaneioRelacionado =
    R"sql(SELECT /*PRG #1754*/ R.TRANSBORDO_CARGA,
       (SELECT T.PERMITE_RELACIONAR_ROMANEIO FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA T
         WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada) PERMITE_RELACIONAR_ROMANEIO
  FROM (SELECT CAST(:sequencial_romaneio AS NUMERIC) SEQUENCIAL_ROMANEIO) X
  LEFT JOIN NORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = X.SEQUENCIAL_ROMANEIO)sql";

// A NULL id becomes -1, because comparing with NULL would reject every row and make the sum 0. For
// a total of 1000 with references of 300 and 200, editing the second gives RATEADO 300.
const char *const ValorRateio =
    R"sql(SELECT /*PRG #1754*/ N.VALOR_TOTAL,
       (SELECT NVL(SUM(NVL(D.VALOR_RATEIO, 0)), 0) FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D
         WHERE D.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
           AND D.ID_NOTA_ENTRADA_DOCUMENTOS <> NVL(CAST(:id_nota_entrada_documentos AS NUMERIC), -1)) RATEADO
  FROM NORVA_MAT.NOTA_ENTRADA N
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

const char *const PropriedadeDoPecuarista = R"sql(SELECT /*PRG #1754*/ 1
  FROM NORVA_VEN.RELACIONAMENTO_ENTIDADE R, NORVA_VEN.ENTIDADE E, NORVA_VEN.TIPO_ENTIDADE T,
       NORVA_PEC.PROPRIEDADE_RURAL P
 WHERE R.ID_ENTIDADE = E.ID_ENTIDADE
   AND T.CODIGO_TIPO_ENTIDADE = R.CODIGO_TIPO_ENTIDADE
   AND P.ID_ENTIDADE = E.ID_ENTIDADE
   AND T.CODIGO_TIPO_ENTIDADE = 5
   AND E.CODIGO_ENTIDADE = :codigo_entidade
   AND P.ID_PROPRIEDADE_RURAL = :id_propriedade_rural
 LIMIT 1)sql";

// The tax id falls back from the property to the producer and then to the entity; only the
// entity's is stripped to digits. The left joins keep the row when producer, city or state is
// missing.
const char *const CnpjPropriedade =
    R"sql(SELECT /*PRG #1754*/ UF.CODIGO_ORGAO_SEFAZ,
       NVL(P.CNPJ_PROPRIEDADE,
           NVL(CASE WHEN PE.POSSUI_CNPJ = 1 THEN PE.CNPJ ELSE PE.CPF_CNPJ END,
               REGEXP_REPLACE(E.CPF_CNPJ, '[^0-9]', '', 'g'))) CNPJ_CPF
  FROM NORVA_PEC.PROPRIEDADE_RURAL P
  JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE
  LEFT JOIN NORVA_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = E.ID_ENTIDADE
  LEFT JOIN NORVA_FIN.CIDADE CI ON CI.ID_CIDADE = P.ID_CIDADE
  LEFT JOIN NORVA_MAT.ESTADO UF ON UF.UF = CI.UF
 WHERE P.ID_PROPRIEDADE_RURAL = :id_propriedade_rural
 LIMIT 1)sql";

const char *const ExcluiDocumento =
    R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS
 WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :id_nota_entrada_documentos)sql";

// A text added above must also be added here by hand, or callers of this list will not see it.
const std::vector<Text> &allTexts()
{
    static const std::vector<Text> texts{
        {"NotaEntradaDigitada", NotaEntradaDigitada},
        {"NotaSaidaDigitada", NotaSaidaDigitada},
        {"NotaJaRelacionada", NotaJaRelacionada},
        {"NotasDoRomaneio", NotasDoRomaneio},
        {"RomaneioRelacionado", RomaneioRelacionado},
        {"ValorRateio", ValorRateio},
        {"PropriedadeDoPecuarista", PropriedadeDoPecuarista},
        {"CnpjPropriedade", CnpjPropriedade},
        {"ExcluiDocumento", ExcluiDocumento},
    };
    return texts;
}

} // namespace header::relacionadossql
