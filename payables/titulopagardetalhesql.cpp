/*
 * Holds the SQL behind the title editor's datasets and lookups, as constants joined at compile
 * time from raw literals and shared macro fragments. The fragments rely on fixed aliases, chiefly
 * P for the payment, T for the title, M for the bank movement and CFG for the configuration, so
 * each text must declare the ones its fragments use. Q_ConfigNorva finds the foreign payment
 * currencies that Q_Resumo then totals, and cifrasHistorico gives their symbols for the captions.
 * Most lookups take the title's key as a named parameter, whose spelling differs between texts.
 * allTexts lists the statements by name.
 */
#include "titulopagardetalhesql.h"

namespace payables::detalhesql {

namespace {

// A payment that a reversal undid shows in the history as reversed, beside its reversal.
#define PAGAMENTO_ESTORNADO                                                                        \
    "EXISTS (SELECT 1 FROM NORVA_FIN.ESTORNO_PAGAMENTO_TITULO EPT\n"                               \
    "                WHERE EPT.SEQUENCIAL_PAGAMENTO_TITULO = P.SEQUENCIAL_PAGAMENTO_TITULO)"

// The bank, branch and account of the movement M, and its document.
#define COLUNAS_MOVIMENTO                                                                          \
    "NVL(AG.CODIGO_BANCO, 0) BANCO, NVL(AG.CODIGO_AGENCIA, '0') AGENCIA,\n"                        \
    "       NVL(CC.NUMERO_CONTA, '0') CONTA,\n"                                                    \
    "       CONCAT('(', NVL(M.CODIGO_ESPECIE_MOVIMENTO, '0'), ') ', NVL(M.DOCUMENTO, '0')) "       \
    "DOCUMENTO,\n"                                                                                 \
    "       CAST(CASE WHEN M.SITUACAO = 'C' THEN '*' END AS VARCHAR(1)) CONCILIADO,\n"             \
    "       (SELECT I.CIFRA FROM NORVA_FIN.INDICE I\n"                                             \
    "         WHERE I.CODIGO_INDICE = NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE)) CIFRA,\n"           \
    "       P.VALOR_COTACAO, P.OBSERVACAO,\n"

// Must follow the join that introduces M. Both joins are outer, so a payment without a bank
// movement or account keeps its row, and COLUNAS_MOVIMENTO turns the missing bank, branch and
// account into zeros.
#define CONTA_DO_MOVIMENTO                                                                         \
    "  LEFT JOIN NORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "                   \
    "M.SEQUENCIAL_CONTA_CORRENTE\n"                                                                \
    "  LEFT JOIN NORVA_FIN.AGENCIA AG ON AG.ID_AGENCIA = CC.ID_AGENCIA\n"

// Each part is defaulted to 0 before adding, since a null would make the whole sum null: no
// interest and a fine of 5 give an addition of 5. The fragment ends in a comma, so another column
// must follow it; the branches put the user there.
#define VALORES                                                                                    \
    "NVL(P.JUROS, 0) + NVL(P.MULTA, 0) ACRESCIMOS,\n"                                              \
    "       NVL(P.DESCONTO, 0) + NVL(P.ABATIMENTO, 0) DESCONTOS, P.VALOR_LIQUIDO, "                \
    "P.VALOR_BRUTO,\n"                                                                             \
    "       P.CODIGO_TIPO_BAIXA,"

// A payment by compensation (settled or waiting in the workflow): no bank, the title's species
// and number or the return note it abates, in the title's currency.
#define COLUNAS_FATURA                                                                             \
    "0 BANCO, CAST(NULL AS VARCHAR(10)) AGENCIA, '0' CONTA,\n"                                     \
    "       CASE WHEN P.ID_NOTA_DEVOLUCAO_ABATIMENTO IS NOT NULL\n"                                \
    "            THEN CONCAT('(DEV-NF: ', ND.NUMERO_NOTA_SAIDA, ')')\n"                            \
    "            ELSE CONCAT('(', E.CODIGO_ESPECIE, ') ', T.NUMERO_TITULO) END DOCUMENTO,\n"       \
    "       CAST(NULL AS VARCHAR(1)) CONCILIADO,\n"                                                \
    "       (SELECT I.CIFRA FROM NORVA_FIN.INDICE I, NORVA.CONFIG_NORVA CFG\n"                     \
    "         WHERE I.CODIGO_INDICE = CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_ESTRANGEIRA1\n"        \
    "                                      THEN CFG.MOEDA_ESTRANGEIRA1 ELSE CFG.MOEDA_NACIONAL "   \
    "END) CIFRA,\n"                                                                                \
    "       0 VALOR_COTACAO, CAST(NULL AS VARCHAR(400)) OBSERVACAO,\n"

// P may be the settled compensation or the one in the workflow, as both have the columns used
// here. The title must exist, but species and return note are outer joins, so a compensation that
// abates no return note is still listed.
#define JUNCOES_FATURA                                                                             \
    "  JOIN NORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"   \
    "  LEFT JOIN NORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = "                     \
    "T.SEQUENCIAL_ESPECIE_TITULO\n"                                                                \
    "  LEFT JOIN NORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO NDA\n"                                        \
    "    ON NDA.ID_NOTA_DEVOLUCAO_ABATIMENTO = P.ID_NOTA_DEVOLUCAO_ABATIMENTO\n"                   \
    "  LEFT JOIN NORVA_MAT.NOTA_DEVOLUCAO ND ON ND.ID_NOTA_DEVOLUCAO = NDA.ID_NOTA_DEVOLUCAO\n"

// The reversed payments P with their reversal EP, the movement M still to join.
#define PAGAMENTOS_ESTORNADOS                                                                      \
    "          FROM NORVA_FIN.ESTORNO_PAGAMENTO EP\n"                                              \
    "          JOIN NORVA_FIN.ESTORNO_PAGAMENTO_TITULO EPT\n"                                      \
    "            ON EPT.ID_ESTORNO_PAGAMENTO = EP.ID_ESTORNO_PAGAMENTO\n"                          \
    "          JOIN NORVA_FIN.PAGAMENTO_TITULO P\n"                                                \
    "            ON P.SEQUENCIAL_PAGAMENTO_TITULO = EPT.SEQUENCIAL_PAGAMENTO_TITULO\n"             \
    "          JOIN NORVA_FIN.TITULO_PAGAR T\n"                                                    \
    "            ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"                       \
    "          LEFT JOIN NORVA_FIN.MOVIMENTO_BANCARIO M\n"

// The title's first two payment currencies other than the national one, by bank movement.
#define MOEDAS_ESTRANGEIRAS                                                                        \
    "CROSS JOIN LATERAL\n"                                                                         \
    "       (SELECT MAX(CASE WHEN X.N = 1 THEN X.MOEDA END) MOEDA1,\n"                             \
    "               MAX(CASE WHEN X.N = 2 THEN X.MOEDA END) MOEDA2\n"                              \
    "          FROM (SELECT NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) MOEDA,\n"                      \
    "                       ROW_NUMBER() OVER (ORDER BY P.SEQUENCIAL_MOVIMENTO_BANCARIO,\n"        \
    "                                               P.SEQUENCIAL_PAGAMENTO_TITULO) N\n"            \
    "                  FROM NORVA_FIN.PAGAMENTO_TITULO P\n"                                        \
    "                  JOIN NORVA_FIN.TITULO_PAGAR T\n"                                            \
    "                    ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"               \
    "                 WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"                \
    "                   AND NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) <> CFG.MOEDA_NACIONAL) X) "    \
    "MI\n"

} // namespace

// Being an SQL comment, it leaves the statement valid when nothing takes its place. It has to
// match the mark inside Q_Baixa letter for letter, and stands there only in the branch of bank
// payments that were not reversed.
const char *const marcadorFiltro = "/*FILTRO*/";
// Starts with AND because the mark comes after the conditions of a WHERE, and uses the alias P of
// that branch. It keeps only payments not tied to a modality.
const char *const filtroForaModalidade = "AND P.ID_TITULO_PAGAR_MODALIDADE IS NULL";

// Joins five sources by column position: standing payments, settled compensations, compensations
// pending in the workflow, reversed payments and their reversals. The settled total repeats on
// each row, counts only Aprovado and subtracts reversals: a payment of 100, another of 50 with its
// reversal, and 30 pending give 100 + 50 - 50 = 100. For a title not in national currency the open
// amount is the unpaid part times today's index, so 1000 with 400 settled at 5 gives 3000. Without
// history there are no rows at all, not even for the open amount.
const char *const Q_Baixa =
    R"sql(SELECT /*PRG #4044*/ B.DATA, B.DATA_CRIACAO, B.BANCO, B.AGENCIA,
       B.CONTA, B.DOCUMENTO, B.CONCILIADO, B.CIFRA, B.VALOR_COTACAO, B.OBSERVACAO, B.ESTORNO,
       B.SITUACAO, B.ACRESCIMOS, B.DESCONTOS, B.VALOR_LIQUIDO, B.VALOR_BRUTO, B.CODIGO_TIPO_BAIXA,
       B.USUARIO, A.DESCONTO_DIARIO, A.VALOR_ABERTO,
       NVL(SUM(CASE WHEN B.SITUACAO = 'Aprovado'
                    THEN CASE WHEN B.ESTORNO = 0 THEN B.VALOR_LIQUIDO ELSE -B.VALOR_LIQUIDO END
               END) OVER (), 0) VALOR_LIQUIDADO
  FROM (SELECT P.DATA, P.DATA_CRIACAO, )sql" COLUNAS_MOVIMENTO
    R"sql(       0 ESTORNO, CAST('Aprovado' AS VARCHAR(30)) SITUACAO, )sql" VALORES
    R"sql( P.USUARIO
          FROM NORVA_FIN.PAGAMENTO_TITULO P
          JOIN NORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
          LEFT JOIN NORVA_FIN.MOVIMENTO_BANCARIO M
            ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO
)sql" CONTA_DO_MOVIMENTO R"sql(         WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial
           AND NOT )sql" PAGAMENTO_ESTORNADO R"sql(
           /*FILTRO*/
        UNION ALL
        SELECT P.DATA, P.DATA_CRIACAO, )sql" COLUNAS_FATURA
    R"sql(       0, 'Aprovado', )sql" VALORES R"sql( P.USUARIO
          FROM NORVA_FIN.PAGAMENTO_FATURA P
)sql" JUNCOES_FATURA R"sql(         WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial
        UNION ALL
        SELECT P.DATA, P.DATA_CRIACAO, )sql" COLUNAS_FATURA
    R"sql(       0, 'Aguardando Aprovação', )sql" VALORES R"sql( P.USUARIO
          FROM NORVA_GER.PAGAMENTO_FATURA_WF P
)sql" JUNCOES_FATURA R"sql(         WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial
           AND P.SITUACAO = 'P'
        UNION ALL
        SELECT P.DATA, M.DATA_CRIACAO, )sql" COLUNAS_MOVIMENTO
    R"sql(       0, 'Aprovado', )sql" VALORES R"sql( M.USUARIO
)sql" PAGAMENTOS_ESTORNADOS
    R"sql(            ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO
)sql" CONTA_DO_MOVIMENTO R"sql(         WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial
        UNION ALL
        SELECT EP.DATA, EP.DATA_CRIACAO, )sql" COLUNAS_MOVIMENTO
    R"sql(       1, 'Aprovado', )sql" VALORES R"sql( EP.USUARIO
)sql" PAGAMENTOS_ESTORNADOS
    R"sql(            ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = EP.SEQUENCIAL_MOVIMENTO_BANCARIO
)sql" CONTA_DO_MOVIMENTO R"sql(         WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial) B
 CROSS JOIN (SELECT T.DESCONTO_DIARIO,
                    CASE WHEN T.CODIGO_INDICE <> (SELECT CFG.MOEDA_NACIONAL FROM NORVA.CONFIG_NORVA CFG)
                         THEN (T.VALOR - ROUND(PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR,
                                                 CAST(:HOJE AS TIMESTAMP(0)), T.CODIGO_INDICE), 2))
                              * NORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS TIMESTAMP(0)))
                         ELSE PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS TIMESTAMP(0)))
                    END VALOR_ABERTO
               FROM NORVA_FIN.TITULO_PAGAR T
              WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial
             OFFSET 0) A
 ORDER BY B.DATA, B.DATA_CRIACAO)sql";

// Sums the settled amounts by currency, one row per configuration row, with zero where nothing
// matches. Payment currency defaults to the title's index. Reversed payments are left out
// altogether, so no subtraction is needed. Compensations count in the first foreign currency when
// the title is in it, otherwise in the national one. Each foreign column prefers the configured
// currency only when the international account is 0 or null and its sum is not zero: sums of 200
// configured and 150 international give 200 with account 0, but 150 with account 1.
const char *const Q_Resumo = R"sql(SELECT /*PRG #4044*/ S.N VALOR_LIQUIDADO_N,
       CASE WHEN NVL(CFG.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND S.E1 <> 0 THEN S.E1 ELSE S.I1 END VALOR_LIQUIDADO1_E,
       CASE WHEN NVL(CFG.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND S.E2 <> 0 THEN S.E2 ELSE S.I2 END VALOR_LIQUIDADO2_E
  FROM NORVA.CONFIG_NORVA CFG
 CROSS JOIN LATERAL
       (SELECT NVL(SUM(CASE WHEN X.MOEDA = CFG.MOEDA_NACIONAL THEN X.VALOR_LIQUIDO END), 0) N,
               NVL(SUM(CASE WHEN X.MOEDA = CFG.MOEDA_ESTRANGEIRA1 THEN X.VALOR_LIQUIDO END), 0) E1,
               NVL(SUM(CASE WHEN X.MOEDA = CFG.MOEDA_ESTRANGEIRA2 THEN X.VALOR_LIQUIDO END), 0) E2,
               NVL(SUM(CASE WHEN X.MOEDA = CAST(:moeda_internacional1 AS NUMERIC) THEN X.VALOR_LIQUIDO END), 0) I1,
               NVL(SUM(CASE WHEN X.MOEDA = CAST(:moeda_internacional2 AS NUMERIC) THEN X.VALOR_LIQUIDO END), 0) I2
          FROM (SELECT NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) MOEDA, P.VALOR_LIQUIDO
                  FROM NORVA_FIN.PAGAMENTO_TITULO P
                  JOIN NORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
                 WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial
                   AND NOT )sql" PAGAMENTO_ESTORNADO R"sql(
                UNION ALL
                SELECT CASE WHEN T.CODIGO_INDICE = CFG.MOEDA_ESTRANGEIRA1 THEN CFG.MOEDA_ESTRANGEIRA1
                            ELSE CFG.MOEDA_NACIONAL END, P.VALOR_LIQUIDO
                  FROM NORVA_FIN.PAGAMENTO_FATURA P
                  JOIN NORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR
                 WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial) X) S)sql";

// The inner aggregate always yields one row, so a title without foreign payments still returns the
// configuration, with both currencies null. The form passes these two values on to Q_Resumo.
const char *const Q_ConfigNorva =
    R"sql(SELECT /*PRG #4044*/ CFG.CONTA_MOEDA_INTERNACIONAL, MI.MOEDA1 MOEDA_INTERNACIONAL1,
       MI.MOEDA2 MOEDA_INTERNACIONAL2
  FROM NORVA.CONFIG_NORVA CFG
 )sql" MOEDAS_ESTRANGEIRAS;

// Uses the same currency fragment as Q_ConfigNorva, so the symbols in the captions and the amounts
// in the summary are chosen in the same order. Change the selection in the fragment, not in one
// text. A null currency finds no index and gives a null symbol.
const char *const cifrasHistorico = R"sql(SELECT /*PRG #4044*/
       (SELECT I.CIFRA FROM NORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = CFG.MOEDA_NACIONAL) CIFRA_NACIONAL,
       (SELECT I.CIFRA FROM NORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = CFG.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,
       CFG.CONTA_MOEDA_INTERNACIONAL,
       (SELECT I.CIFRA FROM NORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = MI.MOEDA1) CIFRA_INTERNACIONAL1,
       (SELECT I.CIFRA FROM NORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = MI.MOEDA2) CIFRA_INTERNACIONAL2
  FROM NORVA.CONFIG_NORVA CFG
 )sql" MOEDAS_ESTRANGEIRAS;

// Returns no row for a null or unknown index code.
const char *const cifraIndice = R"sql(SELECT /*PRG #4044*/ I.CIFRA
  FROM NORVA_FIN.INDICE I
 WHERE I.CODIGO_INDICE = :CODIGO_INDICE)sql";

// Picks the configured mask by entity type: J takes the CNPJ mask and F the CPF mask. Any other
// type gives null, as DECODE has no default here.
const char *const Q_Aux = R"sql(SELECT /*PRG #4044*/
       CAST(DECODE(CAST(:TIPO_ENTIDADE AS VARCHAR(1)), 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) AS VARCHAR(30)) MASCARA
  FROM NORVA.CONFIG_NORVA C)sql";

// The history has no title key of its own in this query, so the title is reached through the
// modality. The inner joins drop entries whose payment or modality no longer exists. A return code
// other than the four decoded shows as null, and the latest cancellation comes first.
const char *const Q_HistoricoCancelamentoPagFor = R"sql(SELECT /*PRG #4044*/ H.SEQUENCIAL_PAGAMENTO,
       PE.NUMERO_PAGAMENTO, PE.DATA_PAGAMENTO, H.ID_TITULO_PAGAR_MODALIDADE,
       CAST(DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', 'Rejeitado', 'F', 'Finalizado') AS VARCHAR(10)) RETORNO,
       H.USUARIO_CANCELAMENTO, H.DATA_CANCELAMENTO, M.MODALIDADE_PAGAMENTO, M.DATA_BAIXA
  FROM NORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR H
  JOIN NORVA_FIN.PAGAMENTO_ELETRONICO PE ON PE.SEQUENCIAL_PAGAMENTO = H.SEQUENCIAL_PAGAMENTO
  JOIN NORVA_FIN.TITULO_PAGAR_MODALIDADE M ON M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE
 WHERE M.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar
 ORDER BY H.DATA_CANCELAMENTO DESC)sql";

// The amount is computed by the database package for the start of the current day on the server,
// not for the workstation's date. DUAL makes it a single row.
const char *const Q_ValorAtualizado = R"sql(SELECT /*PRG #4044*/
       PKG_TITULO_PAGAR.VALOR_ATUALIZADO(CAST(:sequencial_titulo_pagar AS NUMERIC), TRUNC(SYSDATE())) VALOR_ATUALIZADO
  FROM DUAL)sql";

// No order is requested, so code that needs the occurrences by date must sort them itself.
const char *const Q_HistoricoOcorrencia = R"sql(SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA,
       H.ID_OCORRENCIA_PAGAR, H.SEQUENCIAL_TITULO_PAGAR, H.DATA, H.USUARIO, H.COMPLEMENTO,
       H.OBSERVACAO, H.DATA_CRIACAO
  FROM NORVA_FIN.HISTORICO_OCORRENCIA H
 WHERE H.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

// Lists the name and description of each attachment; the file's content is not among the columns.
const char *const Q_TituloPagarAnexos = R"sql(SELECT /*PRG #4044*/ A.ID_TITULO_PAGAR_ANEXOS,
       A.SEQUENCIAL_TITULO_PAGAR, A.DESCRICAO, A.NOME_ARQUIVO
  FROM NORVA_FIN.TITULO_PAGAR_ANEXOS A
 WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)sql";

// Starts from the title to reach its invoice. The inner join returns no row when the title has no
// invoice key, so an empty dataset is a normal result for manual titles.
const char *const Q_NotaEntrada =
    R"sql(SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA,
       N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO, N.VALOR_TOTAL
  FROM NORVA_FIN.TITULO_PAGAR T
  JOIN NORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)sql";

// Reads the link table from the advance's side: the bound key is the advance, and the rows are the
// titles it paid. Q_TitulosAdiantamento reads the same table in the opposite direction.
const char *const Q_TipoBaixa = R"sql(SELECT /*PRG #4044*/ A.SEQUENCIAL_TITULO_PAGAR,
       A.SEQUENCIAL_TITULO_ADIANTAMENTO, A.CODIGO_FORNECEDOR, A.VALOR_PAGO
  FROM NORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO A
 WHERE A.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE)sql";

// The bound key is the title paid, and the rows are the advances used on it. Because of the alias,
// SEQUENCIAL_TITULO_PAGAR in the result holds the advance's key, not the one that was bound.
const char *const Q_TitulosAdiantamento = R"sql(SELECT /*PRG #4044*/
       A.SEQUENCIAL_TITULO_ADIANTAMENTO SEQUENCIAL_TITULO_PAGAR, A.VALOR_PAGO
  FROM NORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO A
 WHERE A.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

// Finds only conversions in which the title is the destination; one that was converted into others
// returns nothing here. sequencialConversao, by contrast, looks at both sides.
const char *const Q_Conversao = R"sql(SELECT /*PRG #4044*/ I.SEQUENCIAL_CONVERSAO,
       I.SEQUENCIAL_TITULO_ORIGEM, I.SEQUENCIAL_TITULO_DESTINO, I.VALOR
  FROM NORVA_FIN.ITEM_CONVERSAO_PAGAR I
 WHERE I.SEQUENCIAL_TITULO_DESTINO = :sequencial_titulo_pagar)sql";

// DISTINCT is needed because an origin is repeated once for each destination: title 10 converted
// into 20 and 30 has two items but one origin row. The key is compared as text, matching the
// string the form binds. The quoted aliases keep their case and accents and must be referred to in
// that exact form.
const char *const Q_ConversaoOrigem =
    R"sql(SELECT /*PRG #4044*/ DISTINCT I.SEQUENCIAL_TITULO_ORIGEM "Chave",
       I.SEQUENCIAL_CONVERSAO "Conversão"
  FROM NORVA_FIN.ITEM_CONVERSAO_PAGAR I
 WHERE CAST(I.SEQUENCIAL_CONVERSAO AS VARCHAR(20)) = CAST(:SEQUENCIAL_CONVERSAO AS VARCHAR(20)))sql";

// The other side of Q_ConversaoOrigem: in the same example it returns two rows, 20 and 30. The
// form shows the conversion tab only when this text returns rows, so the key 0, used for no
// conversion, hides it as long as no conversion has that number.
const char *const Q_ConversaoDestino =
    R"sql(SELECT /*PRG #4044*/ DISTINCT I.SEQUENCIAL_TITULO_DESTINO "Chave",
       I.SEQUENCIAL_CONVERSAO "Conversão"
  FROM NORVA_FIN.ITEM_CONVERSAO_PAGAR I
 WHERE CAST(I.SEQUENCIAL_CONVERSAO AS VARCHAR(20)) = CAST(:SEQUENCIAL_CONVERSAO AS VARCHAR(20)))sql";

// The table also identifies documents by type, so the key alone is not enough; the condition on P
// must stay with it. The most recently created entry comes first.
const char *const Q_HistoricoCancelamento =
    R"sql(SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.DATA, H.USUARIO,
       H.VALOR
  FROM NORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H
 WHERE H.TIPO = 'P'
   AND H.ID_DOCUMENTO = :sequencial_titulo
 ORDER BY H.DATA_CRIACAO DESC)sql";

// The form reads the result by position, as field 0, and warns the user when it is 1. Keep this
// column first if others are added.
const char *const pedidoCheque = R"sql(SELECT /*PRG #4044*/ T.PEDIDO_CHEQUE
  FROM NORVA_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)sql";

// Looked up by user name. No row means no answer rather than a refusal, and the form then keeps
// the value it had; a row with 0 closes the distribution buttons.
const char *const alteraDistribuicao = R"sql(SELECT /*PRG #4044*/ F.ALTERAR_DISTRIBUICAO
  FROM NORVA_RH.FUNCIONARIO F
 WHERE F.USERNAME = :USUARIO)sql";

// The form tests only whether the legacy record number is filled in; it does not compare the
// number with anything.
const char *const integracaoLegada =
    R"sql(SELECT /*PRG #4044*/ T.NUMERO_RECNO_DATAFLEX, T.DATA_INTEGRACAO
  FROM NORVA_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)sql";

// Counts whole days from today to the date bound, negative once it has passed: due on the 12th and
// read on the 10th gives 2. A null date gives null days. The title's columns are scalar subqueries
// over DUAL, so a title not yet saved still returns one row, with those columns null.
const char *const prazoVencimento = R"sql(SELECT /*PRG #4044*/
       CAST(CAST(:DATA_VENCIMENTO_ORIGINAL AS DATE) - CAST(TRUNC(SYSDATE()) AS DATE) AS INTEGER) DIAS,
       (SELECT T.NUMERO_RECNO_DATAFLEX FROM NORVA_FIN.TITULO_PAGAR T
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) NUMERO_RECNO_DATAFLEX,
       (SELECT T.SITUACAO_APROVACAO FROM NORVA_FIN.TITULO_PAGAR T
         WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) SITUACAO_APROVACAO
  FROM DUAL)sql";

// Looks for the title on either side of a conversion and takes the highest number, so conversions
// 7 and 9 give 9. The aggregate always returns a row and NVL makes it 0 when there is none, which
// lets the form read field 0 without testing for an empty result.
const char *const sequencialConversao =
    R"sql(SELECT /*PRG #4044*/ NVL(MAX(I.SEQUENCIAL_CONVERSAO), 0) SEQUENCIAL_CONVERSAO
  FROM NORVA_FIN.ITEM_CONVERSAO_PAGAR I
 WHERE I.SEQUENCIAL_TITULO_ORIGEM = :SEQUENCIAL_TITULO_PAGAR
    OR I.SEQUENCIAL_TITULO_DESTINO = :SEQUENCIAL_TITULO_PAGAR)sql";

// Gives access to the statements by name, so code can go through them without knowing each
// constant. The filter and its mark are left out because they are fragments, not statements that
// can run alone.
const std::vector<Text> &allTexts()
{
    // Filled once, at the first call, and shared by later ones. The list is kept by hand: a new
    // statement must be added here under its constant's name, or code that goes through the list
    // will not see it.
    static const std::vector<Text> texts = {
        {"Q_Baixa", Q_Baixa},
        {"Q_Resumo", Q_Resumo},
        {"Q_ConfigNorva", Q_ConfigNorva},
        {"Q_Aux", Q_Aux},
        {"Q_HistoricoCancelamentoPagFor", Q_HistoricoCancelamentoPagFor},
        {"cifrasHistorico", cifrasHistorico},
        {"cifraIndice", cifraIndice},
        {"Q_ValorAtualizado", Q_ValorAtualizado},
        {"Q_HistoricoOcorrencia", Q_HistoricoOcorrencia},
        {"Q_TituloPagarAnexos", Q_TituloPagarAnexos},
        {"Q_NotaEntrada", Q_NotaEntrada},
        {"Q_TipoBaixa", Q_TipoBaixa},
        {"Q_TitulosAdiantamento", Q_TitulosAdiantamento},
        {"Q_Conversao", Q_Conversao},
        {"Q_ConversaoOrigem", Q_ConversaoOrigem},
        {"Q_ConversaoDestino", Q_ConversaoDestino},
        {"Q_HistoricoCancelamento", Q_HistoricoCancelamento},
        {"pedidoCheque", pedidoCheque},
        {"alteraDistribuicao", alteraDistribuicao},
        {"integracaoLegada", integracaoLegada},
        {"prazoVencimento", prazoVencimento},
        {"sequencialConversao", sequencialConversao},
    };
    return texts;
}

} // namespace payables::detalhesql
