/*
 * Keeps the SQL for return reports as constant texts with named binds, together with a list that
 * pairs each text with its name. A report carries two link marks: SEQUENCIAL_NOTA_ENTRADA, the
 * document's key, and NOTA_ENTRADA, a flag. The lookup of free reports reads the flag, while the
 * card test and the search for the linked document read the key. Linking and unlinking always
 * write the key but touch the flag only on request, so the two marks can differ.
 */
#include "returnssql.h"

namespace header::returnssql {

// The inner join drops a report whose customer has no CLIENTE row, and a null NOTA_ENTRADA or
// OPERACAO also fails its comparison. The quoted aliases are the result's column names.
const char *const PesquisaBoletim =
    R"sql(SELECT B.ID_BOLETIM_OCORRENCIA_DEV "Número", B.DATA "Data", B.SEQUENCIAL_PEDIDO "Pedido",
       CAST(DECODE(B.GERA_RECEPCAO_FISICA, 1, 'Sim', 'Não') AS VARCHAR(3)) "Efetuar Devolução Física",
       B.CODIGO_CLIENTE "Código", C.RAZAO_SOCIAL "Cliente"
  FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV B
  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = B.CODIGO_CLIENTE
 WHERE B.CODIGO_EMPRESA = :codigo_empresa
   AND B.NOTA_ENTRADA = 0
   AND B.OPERACAO <> 'R'
   AND (B.CODIGO_CLIENTE = :codigo_cliente OR C.CGC_MATRIZ = :cgc_cliente))sql";

const char *const ItensBoletim = R"sql(SELECT /*PRG #1754*/ COUNT(*) ITENS
  FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I
  JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = I.ID_BOLETIM_OCORRENCIA_DEV
 WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :id_boletim_ocorrencia_dev
   AND B.OPERACAO <> 'R')sql";

// Rounding happens after the inner sum: two lines of one product, 0.5 KG each at 1.25, give 1.25,
// not 0.63 + 0.63 = 1.26. Unless :por_unidade is 1, the last grouping key is null for each row and
// splits nothing. A report without items returns no row.
const char *const TotalBoletim =
    R"sql(SELECT /*PRG #1754*/ X.SEQUENCIAL_NOTA_SAIDA, X.SEQUENCIAL_PEDIDO, X.CODIGO_CLIENTE,
       SUM(X.TOTAL) TOTAL
  FROM (SELECT B.SEQUENCIAL_NOTA_SAIDA, B.SEQUENCIAL_PEDIDO, B.CODIGO_CLIENTE, I.SEQUENCIAL_PRODUTO,
               I.VALOR_UNITARIO,
               ROUND(SUM(CASE WHEN NVL(I.CODIGO_UNIDADE_MEDIDA, 'KG') = 'KG' THEN I.PESO
                              ELSE I.QUANTIDADE END * I.VALOR_UNITARIO), 2) TOTAL
          FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV B
          JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I
            ON I.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
         WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :id_boletim_ocorrencia_dev
         GROUP BY B.SEQUENCIAL_NOTA_SAIDA, B.SEQUENCIAL_PEDIDO, B.CODIGO_CLIENTE,
                  I.SEQUENCIAL_PRODUTO, I.VALOR_UNITARIO,
                  CASE WHEN CAST(:por_unidade AS INTEGER) = 1
                       THEN NVL(I.CODIGO_UNIDADE_MEDIDA, 'KG') END) X
 GROUP BY X.SEQUENCIAL_NOTA_SAIDA, X.SEQUENCIAL_PEDIDO, X.CODIGO_CLIENTE
 LIMIT 1)sql";

const char *const VinculaBoletim = R"sql(UPDATE /*PRG #1754*/ NORVA_VEN.BOLETIM_OCORRENCIA_DEV
   SET SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada,
       NOTA_ENTRADA = CASE WHEN CAST(:atualiza_boletim AS INTEGER) = 1 THEN 1 ELSE NOTA_ENTRADA END
 WHERE ID_BOLETIM_OCORRENCIA_DEV = :id_boletim_ocorrencia_dev
   AND OPERACAO <> 'R')sql";

// OPERACAO is not tested here, unlike in the link, so a report excluded after it was linked can
// still be released.
const char *const DesvinculaBoletim = R"sql(UPDATE /*PRG #1754*/ NORVA_VEN.BOLETIM_OCORRENCIA_DEV
   SET SEQUENCIAL_NOTA_ENTRADA = NULL,
       NOTA_ENTRADA = CASE WHEN CAST(:atualiza_boletim AS INTEGER) = 1 THEN 0 ELSE NOTA_ENTRADA END
 WHERE ID_BOLETIM_OCORRENCIA_DEV = :id_boletim_ocorrencia_dev)sql";

const char *const BoletimPedidoCartao = R"sql(SELECT CASE WHEN EXISTS (
         SELECT 1
           FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV B
           JOIN NORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
           JOIN NORVA_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
          WHERE B.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
            AND E.TIPO = 'CT') THEN 1 ELSE 0 END EXISTE)sql";

// NVL matters: a null SITUACAO would make NOT IN unknown and hide the document.
const char *const NotaDoBoletim = R"sql(SELECT /*PRG #1754*/ N.NOTA_ENTRADA
  FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV B
  JOIN NORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = B.SEQUENCIAL_NOTA_ENTRADA
 WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :id_boletim_ocorrencia_dev
   AND NVL(N.SITUACAO, ' ') NOT IN ('C', 'R')
   AND B.OPERACAO <> 'R'
 LIMIT 1)sql";

const char *const DataServidor = R"sql(SELECT /*PRG #1754*/ CURRENT_DATE HOJE)sql";

// Built on the first call and kept for the program's life, so the reference stays valid. A new
// statement must also be added here to be listed.
const std::vector<Text> &allTexts()
{
    static const std::vector<Text> texts{
        {"PesquisaBoletim", PesquisaBoletim},     {"ItensBoletim", ItensBoletim},
        {"TotalBoletim", TotalBoletim},           {"VinculaBoletim", VinculaBoletim},
        {"DesvinculaBoletim", DesvinculaBoletim}, {"BoletimPedidoCartao", BoletimPedidoCartao},
        {"DataServidor", DataServidor},           {"NotaDoBoletim", NotaDoBoletim},
    };
    return texts;
}

} // namespace header::returnssql
