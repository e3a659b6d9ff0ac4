// The payables host form's title query over 100,000 titles (10 companies, a third settled through
// bank payments, some partly paid or reversed, a quarter seen and approved, a twentieth in
// dollars): opened by one title's key, and the search "Abertos" of one company (open titles not yet
// due), each against the same statement with the same bound values read by a bare libpq loop in
// the same process (sent as the layer sends it, and prepared once), and the server's own time of
// it. Run with --benchmark_enable_random_interleaving so that neither side always runs second, with
// the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template
// of its own, dropped at the end.

#include <bench/support/benchsupport.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
QDateTime g_hoje;
QString g_usuario;
double g_chave = 0;

// Dates around the day the database is made: due dates from 200 days back to 199 ahead.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (moeda_nacional, moeda_estrangeira1) VALUES (1, 2);
INSERT INTO norva_fin.indice (codigo_indice, descricao, mascara, cifra) VALUES (2, 'DÓLAR', ',0.00', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
SELECT 2, current_date - d, 5 + d / 1000.0 FROM generate_series(0, 400) d;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, codigo_indice)
SELECT e, 'EMPRESA ' || e, 1 FROM generate_series(1, 10) e;
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO'), (3, 'BOL', 'BOLETO');
INSERT INTO norva_fin.banco (codigo_banco, nome) VALUES (1, 'BANCO DO BRASIL'), (237, 'BRADESCO'), (341, 'ITAÚ');
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia) VALUES (1, 1, '2811'), (2, 237, '1520');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta, codigo_empresa)
VALUES (1, 1, '45021', 1), (2, 2, '88012', 1);
INSERT INTO norva_fin.especie_movimento (codigo_especie_movimento, descricao, tipo) VALUES ('TED', 'TED', 'D');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, tipo_pessoa, id_entidade,
       codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente)
SELECT f, 'FORNECEDOR ' || f, 'F' || f, lpad(CAST(f AS text), 14, '0'), 'J', f, 237, '1520', '3', CAST(f AS text), '1'
  FROM generate_series(1, 2000) f;
INSERT INTO norva_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido,
       codigo_banco, agencia, digito_agencia, conta, digito_conta, tipo_pessoa_favorecido)
SELECT f, f, f + 1, 341, 4410, '0', 30000 + f, '2', 'J' FROM generate_series(1, 2000, 10) f;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
       codigo_favorecido, id_conta_corrente_entidade, sequencial_especie_titulo, numero_titulo, numero_titulo_banco,
       origem, data_emissao, data_vencimento_original, data_vencimento, valor, codigo_indice, multa, mora_diaria,
       juros_multa, juros_mora, valor_juros, desconto, tipo_desconto, desconto_diario, abatimento, despesas,
       valor_documento, valor_carteira, taxa_boleto, modalidade_pagamento, observacao, usuario_criacao,
       codigo_usuario, situacao_aprovacao, valor_pago, codigo_banco)
SELECT g, 1 + g % 10, 1 + g % 10, 1 + g % 2000,
       CASE WHEN g % 50 = 1 THEN 2 + g % 2000 END, CASE WHEN g % 50 = 1 THEN 1 + (g % 2000) - (g % 2000) % 10 END,
       1 + g % 3, g || '/1', '.', 'M', current_date - 230 + g % 400, current_date - 200 + g % 400,
       current_date - 200 + g % 400, 100 + g % 9000, CASE WHEN g % 20 = 0 THEN 2 ELSE 1 END, 2, 0.1, 0, 0, 0, 0,
       'P', 0, 0, 0, 0, 0, 0, '00', 'TÍTULO ' || g, 'BENCH', 0,
       CASE WHEN g % 4 = 0 THEN 'A' ELSE 'N' END, 0, CASE WHEN g % 7 = 0 THEN 237 END
  FROM generate_series(1, 100000) g;
-- a third settled by one payment; a fifth of the others half paid, one in twenty of those reversed
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
       codigo_especie_movimento, documento, data, valor, situacao, usuario, data_criacao)
SELECT t.sequencial_titulo_pagar, 1 + t.sequencial_titulo_pagar % 2, 'TED', CAST(t.sequencial_titulo_pagar AS text),
       least(t.data_vencimento, current_date - 1), CASE WHEN t.sequencial_titulo_pagar % 3 = 0 THEN t.valor ELSE round(t.valor / 2, 2) END,
       'C', 'BENCH', least(t.data_vencimento, current_date - 1)
  FROM norva_fin.titulo_pagar t
 WHERE t.sequencial_titulo_pagar % 3 = 0 OR t.sequencial_titulo_pagar % 5 = 1;
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       sequencial_movimento_bancario, data, codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento,
       valor_liquido, moeda_pagamento, valor_cotacao, usuario, data_criacao)
SELECT m.sequencial_movimento_bancario, m.sequencial_movimento_bancario, m.sequencial_movimento_bancario, m.data,
       'LIQ', m.valor, 0, 0, 0, 0, m.valor, t.codigo_indice, 1, 'BENCH', m.data
  FROM norva_fin.movimento_bancario m
  JOIN norva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = m.sequencial_movimento_bancario;
UPDATE norva_fin.titulo_pagar t SET data_baixa = p.data, valor_pago = p.valor_liquido, usuario_baixa = 'BENCH'
  FROM norva_fin.pagamento_titulo p
 WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND t.sequencial_titulo_pagar % 3 = 0;
INSERT INTO norva_fin.estorno_pagamento (id_estorno_pagamento, data, usuario)
SELECT p.sequencial_pagamento_titulo, p.data + 1, 'BENCH'
  FROM norva_fin.pagamento_titulo p WHERE p.sequencial_pagamento_titulo % 100 = 1;
INSERT INTO norva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_pagamento_titulo)
SELECT id_estorno_pagamento, id_estorno_pagamento FROM norva_fin.estorno_pagamento;
INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)
SELECT t.sequencial_titulo_pagar, a.tipo, 'BENCH', t.data_emissao + a.dias * interval '1 day'
  FROM norva_fin.titulo_pagar t CROSS JOIN (VALUES ('V', 1), ('A', 2)) a(tipo, dias)
 WHERE t.sequencial_titulo_pagar % 4 = 0;
INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
       codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade, valor)
SELECT g, g, 237, '01', 'CRÉDITO EM CONTA', 100 + g % 9000 FROM generate_series(2, 100000, 6) g;
INSERT INTO norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar,
       id_titulo_pagar_modalidade, retorno)
SELECT g, g, g, CASE WHEN g % 4 = 0 THEN 'O' END FROM generate_series(2, 100000, 6) g;
INSERT INTO norva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, numero_contrato, valor_cambio)
SELECT g, g, 'CC' || g, 5.1 FROM generate_series(20, 100000, 200) g;
SELECT setval('norva_fin.sq_titulo_pagar', 100000);
ANALYZE norva.config_norva, norva_fin.cotacao, norva_fis.empresa, norva_mat.fornecedor, norva_fin.conta_corrente_entidade,
        norva_fin.titulo_pagar, norva_fin.movimento_bancario, norva_fin.pagamento_titulo, norva_fin.estorno_pagamento,
        norva_fin.estorno_pagamento_titulo, norva_fin.titulo_pagar_aprovacao, norva_fin.titulo_pagar_modalidade,
        norva_fin.item_pagamento_eletronico, norva_fin.contrato_cambio;
)SQL";

// The title query of the host form as the stand-in schema reads it, with its named blocks. The
// amounts are computed once per title in X (OFFSET 0 keeps the planner from copying each call into
// every column that uses it).
const char *kTituloPagar = R"sql(SELECT /*PRG #4043*/
       T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_EMPRESA, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_FORNECEDOR,
       T.CODIGO_CLIENTE, T.CODIGO_FAVORECIDO, T.ID_CONTA_CORRENTE_ENTIDADE, T.RAZAO_SOCIAL_FAVORECIDO,
       T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.SEQUENCIAL_ESPECIE_TITULO, T.NUMERO_TITULO,
       T.NUMERO_TITULO_BANCO, T.DOCUMENTO, T.ORIGEM, T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL,
       T.DATA_VENCIMENTO, T.VALOR, T.CODIGO_INDICE, T.MULTA, T.MORA_DIARIA, T.JUROS_MULTA, T.JUROS_MORA,
       T.VALOR_JUROS, T.DESCONTO, T.TIPO_DESCONTO, T.DATA_DESCONTO, T.DESCONTO_DIARIO, T.ABATIMENTO,
       T.DESPESAS, T.VALOR_DOCUMENTO, T.VALOR_CARTEIRA, T.TAXA_BOLETO, T.CODIGO_OBJETO_CUSTO,
       T.CODIGO_EMPENHO, T.CODIGO_BANCO, T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR,
       T.DIGITO_AGENCIA_FORNECEDOR, T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.TIPO_CONTA,
       T.MODALIDADE_PAGAMENTO, T.NOSSO_NUMERO, T.CARTEIRA, T.FATOR_VENCIMENTO, T.CAMPO_LIVRE,
       T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO, T.FINALIDADE_DOC, T.INSTRUCAO,
       CAST(SUBSTR(T.OBSERVACAO, 1, 255) AS VARCHAR(255)) OBSERVACAO, T.OBSERVACAO_PAGFOR, T.ID_CONTRATO,
       T.DATA_FECHAMENTO_CAMBIO, T.VALOR_FECHAMENTO_CAMBIO, T.COMPRA_GADO_APROVADA,
       T.ID_BOLETIM_OCORRENCIA_DEV, T.ID_BOLETIM_OCORRENCIA_GNRE, T.SEQUENCIAL_TRIBUTACAO_ENTRADA,
       T.ID_CTE_VIAGEM, T.USUARIO_CRIACAO, T.CODIGO_USUARIO, T.SEQUENCIAL_NOTA_ENTRADA,
       T.ID_ADIANTAMENTO_FORNECEDOR, T.SEQUENCIAL_ROMANEIO, T.DATA_BAIXA, T.VALOR_PAGO, T.USUARIO_BAIXA,
       T.CODIGO_TIPO_BAIXA, T.SITUACAO_APROVACAO, T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO,
       T.USUARIO_REDIRECIONAMENTO, T.DATA_REDIRECIONAMENTO, T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR,
       T.ANO_NOSSO_NUMERO, T.PEDIDO_CHEQUE, T.FINALIDADE_CHEQUE, T.FINALIDADE_TITULO, T.JUSTIFICATIVA,
       T.CODIGO_REPRESENTANTE, T.NUMERO_RECNO_DATAFLEX, T.ID_INTEGRACAO_CONTABIL, T.DATA_INTEGRACAO,
       T.DATA_ENVIO, T.DATA_CRIACAO, T.EXCLUIR_FLUXO_CAIXA, T.TITULO_ICMS_FRETE,
       T.PAGAMENTO_ANTECIPADO_LIBERADO,
       E.CODIGO_ESPECIE, E.DESCRICAO DESCRICAO_ESPECIE_TITULO,
       EMP.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, LOC.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL, F.RAZAO_SOCIAL FAVORECIDO,
       NVL2(T.CODIGO_CLIENTE, C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,
       NVL2(T.CODIGO_CLIENTE, C.CGC, F.CGC) CGC_FORNECEDOR,
       NVL2(T.CODIGO_CLIENTE, C.TIPO_PESSOA, F.TIPO_PESSOA) TIPO_PESSOA_FORNECEDOR,
       NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO_CLIENTE_FORNECEDOR,
       F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR, F.CODIGO_BANCO CODIGO_BANCO_F, F.CODIGO_AGENCIA CODIGO_AGENCIA_F,
       F.DIGITO_AGENCIA DIGITO_AGENCIA_F, F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_F,
       F.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_F, FAV.RAZAO_SOCIAL RAZAO_FAVORECIDO, B.NOME NOME_BANCO,
       I.MASCARA, I.CIFRA, I.DESCRICAO DESCRICAO_INDICE,
       CASE WHEN X.NACIONAL THEN T.VALOR ELSE T.VALOR * X.TAXA END VALOR_TITULO,
       X.TAXA VALOR_CAMBIO, X.COTACAO COTACAO_HOJE,
       TO_CHAR(CAST(:HOJE AS TIMESTAMP(0)), 'DD/MM/YYYY') || ' - ' || TO_CHAR(X.COTACAO, 'FM9990D000') COTACAO_DIA,
       X.ATUALIZADO VALOR_LIQUIDO,
       CASE WHEN X.NACIONAL THEN X.ATUALIZADO ELSE (T.VALOR - X.LIQUIDADO) * X.COTACAO END VALOR_ATUALIZADO,
       CASE WHEN X.NACIONAL THEN X.ATUALIZADO / NULLIF(X.COTACAO, 0) ELSE T.VALOR - X.LIQUIDADO END VALOR_ATUALIZADO_DOLAR,
       X.LIQUIDADO VALOR_LIQUIDO_DOLAR,
       PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS TIMESTAMP(0))) VALOR_ABERTO,
       T.VALOR VALOR_TOTAL,
       CAST(DECODE(T.SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') AS VARCHAR(20)) SITUACAO,
       AV.USUARIO USUARIO_VISTO, AV.DATA DATA_VISTO, AA.USUARIO USUARIO_APROVACAO, AA.DATA DATA_APROVACAO,
       AP.EXISTE_VISTO, AP.EXISTE_APROVACAO,
       TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') DATA_HORA_REDIRECIONAMENTO,
       CAST(DECODE(T.TIPO_DESCONTO, 'P', '%', 'V', '$') AS VARCHAR(1)) DESC_TIPO_DESCONTO,
       CASE WHEN T.DATA_BAIXA IS NULL
             AND EXISTS (SELECT 1 FROM NORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IPE
                          WHERE IPE.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPE.RETORNO IS NULL)
            THEN 1 ELSE 0 END RETORNO,
       (SELECT CASE WHEN COUNT(DISTINCT M.DESCRICAO_MODALIDADE) > 1 THEN 'DIVERSAS' ELSE MAX(M.DESCRICAO_MODALIDADE) END
          FROM NORVA_FIN.TITULO_PAGAR_MODALIDADE M
         WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) DESCRICAO_MODALIDADE_PAGAMENTO,
       PG.BANCO Codigo_Banco_Pagamento, PG.AGENCIA Codigo_Agencia_Pagamento, PG.CONTA Numero_Conta_Pagamento,
       PG.DOCUMENTO Documento_Pagamento, X.CONTRATOS CONTRATO_CAMBIO,
       FE.CGC CGC_FAVORECIDO,
       NVL(CCE.CODIGO_BANCO, FE.CODIGO_BANCO) || '-' || NVL(BCE.NOME, BFE.NOME) BANCO_FAV,
       NVL(CAST(CCE.AGENCIA AS VARCHAR), FE.CODIGO_AGENCIA) || '-' || NVL(CCE.DIGITO_AGENCIA, FE.DIGITO_AGENCIA) CODIGO_AGENCIA_FAV,
       NVL(CAST(CCE.CONTA AS VARCHAR), FE.CONTA_CORRENTE_FORNECEDOR) || '-' || NVL(CCE.DIGITO_CONTA, FE.DIGITO_CONTA_CORRENTE) CONTA_CORRENTE_FAV,
       NVL(CCE.TIPO_PESSOA_FAVORECIDO, FE.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO_CCE,
       CAST(NVL(CCE.CODIGO_BANCO, FE.CODIGO_BANCO) AS VARCHAR) CODIGO_BANCO_FAVORECIDO_CCE,
       NVL(CAST(CCE.CONTA AS VARCHAR), FE.CONTA_CORRENTE_FORNECEDOR) CONTA_FAVORECIDO_CCE,
       NVL(CCE.DIGITO_CONTA, FE.DIGITO_CONTA_CORRENTE) DIGITO_CONTA_FAVORECIDO_CCE,
       NVL(CAST(CCE.AGENCIA AS VARCHAR), FE.CODIGO_AGENCIA) AGENCIA_FAVORECIDO_CCE,
       NVL(CCE.DIGITO_AGENCIA, FE.DIGITO_AGENCIA) DIGITO_AGENCIA_CCE,
       CAST(:ABERTO AS VARCHAR(1)) P_ABERTO, CAST(:VENCIDO AS VARCHAR(1)) P_VENCIDO,
       CAST(:LIQUIDADO AS VARCHAR(1)) P_LIQUIDADO, CAST(:CHAVE AS NUMERIC) P_CHAVE,
       CAST(:HOJE AS TIMESTAMP(0)) P_HOJE, CAST(:USUARIO AS VARCHAR(30)) USUARIO,
       CAST(:EMPRESA AS NUMERIC) P_EMPRESA, CAST(:RETORNO_PAGFOR AS NUMERIC) P_RETORNO_PAGFOR
  FROM NORVA_FIN.TITULO_PAGAR T
  JOIN NORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
  JOIN NORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  JOIN NORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  JOIN NORVA_FIS.EMPRESA LOC ON LOC.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL
  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
  LEFT JOIN NORVA_MAT.FORNECEDOR FAV ON FAV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO
  LEFT JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE
  LEFT JOIN NORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO
  LEFT JOIN NORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE
  LEFT JOIN NORVA_FIN.BANCO BCE ON BCE.CODIGO_BANCO = CCE.CODIGO_BANCO
  LEFT JOIN LATERAL (SELECT FE1.CGC, FE1.CODIGO_BANCO, FE1.CODIGO_AGENCIA, FE1.DIGITO_AGENCIA,
                            FE1.CONTA_CORRENTE_FORNECEDOR, FE1.DIGITO_CONTA_CORRENTE, FE1.TIPO_PESSOA
                       FROM NORVA_MAT.FORNECEDOR FE1
                      WHERE FE1.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO
                      ORDER BY FE1.CODIGO_FORNECEDOR LIMIT 1) FE ON TRUE
  LEFT JOIN NORVA_FIN.BANCO BFE ON BFE.CODIGO_BANCO = FE.CODIGO_BANCO
  CROSS JOIN LATERAL (SELECT N.NACIONAL, CC.CONTRATOS, N.COTACAO,
                             CASE WHEN T.ORIGEM = 'T' AND CC.VALOR_CAMBIO IS NOT NULL THEN CC.VALOR_CAMBIO ELSE N.COTACAO END TAXA,
                             PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, CAST(:HOJE AS TIMESTAMP(0))) ATUALIZADO,
                             ROUND(PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR,
                                   CAST(:HOJE AS TIMESTAMP(0)), T.CODIGO_INDICE), 2) LIQUIDADO
                        FROM (SELECT COUNT(1) CONTRATOS, MAX(CB.VALOR_CAMBIO) VALOR_CAMBIO
                                FROM NORVA_FIN.CONTRATO_CAMBIO CB
                               WHERE CB.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CC
                       CROSS JOIN (SELECT NORVA_FIN.INDICE_NACIONAL(T.CODIGO_INDICE) NACIONAL,
                                          NORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS TIMESTAMP(0))) COTACAO
                                    OFFSET 0) N
                      OFFSET 0) X
  CROSS JOIN LATERAL (SELECT COUNT(CASE WHEN A.TIPO = 'V' THEN 1 END) EXISTE_VISTO,
                             COUNT(CASE WHEN A.TIPO = 'A' THEN 1 END) EXISTE_APROVACAO
                        FROM NORVA_FIN.TITULO_PAGAR_APROVACAO A
                       WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) AP
  LEFT JOIN LATERAL (SELECT A.USUARIO, TO_CHAR(A.DATA, 'DD/MM/YYYY HH24:MI:SS') DATA
                       FROM NORVA_FIN.TITULO_PAGAR_APROVACAO A
                      WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V'
                      ORDER BY A.DATA DESC LIMIT 1) AV ON TRUE
  LEFT JOIN LATERAL (SELECT A.USUARIO, TO_CHAR(A.DATA, 'DD/MM/YYYY HH24:MI:SS') DATA
                       FROM NORVA_FIN.TITULO_PAGAR_APROVACAO A
                      WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A'
                      ORDER BY A.DATA DESC LIMIT 1) AA ON TRUE
  LEFT JOIN LATERAL (SELECT CASE WHEN COUNT(DISTINCT NVL(CAST(AG.CODIGO_BANCO AS VARCHAR), '0')) > 1 THEN 'DIVERSOS'
                                 ELSE MAX(NVL(CAST(AG.CODIGO_BANCO AS VARCHAR), '0')) END BANCO,
                            CASE WHEN COUNT(DISTINCT NVL(AG.CODIGO_AGENCIA, '0')) > 1 THEN 'DIVERSAS'
                                 ELSE MAX(NVL(AG.CODIGO_AGENCIA, '0')) END AGENCIA,
                            CASE WHEN COUNT(DISTINCT NVL(CO.NUMERO_CONTA, '0')) > 1 THEN 'DIVERSAS'
                                 ELSE MAX(NVL(CO.NUMERO_CONTA, '0')) END CONTA,
                            CASE WHEN COUNT(DISTINCT '(' || NVL(MB.CODIGO_ESPECIE_MOVIMENTO, '0') || ') ' || NVL(MB.DOCUMENTO, '0')) > 1 THEN 'DIVERSOS'
                                 ELSE MAX('(' || NVL(MB.CODIGO_ESPECIE_MOVIMENTO, '0') || ') ' || NVL(MB.DOCUMENTO, '0')) END DOCUMENTO
                       FROM NORVA_FIN.PAGAMENTO_TITULO P
                       JOIN NORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.SEQUENCIAL_MOVIMENTO_BANCARIO = P.SEQUENCIAL_MOVIMENTO_BANCARIO
                       LEFT JOIN NORVA_FIN.CONTA_CORRENTE CO ON CO.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE
                       LEFT JOIN NORVA_FIN.AGENCIA AG ON AG.ID_AGENCIA = CO.ID_AGENCIA
                      WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) PG ON TRUE
 WHERE T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM NORVA.EMPRESAS_PERMITIDAS EP)
   AND T.CODIGO_EMPRESA_LOCAL IN (SELECT EP.CODIGO_EMPRESA FROM NORVA.EMPRESAS_PERMITIDAS EP)
   /*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = CAST(:CHAVE AS NUMERIC) /*CRITERIO-01(F)*/
   /*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/
   /*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= CAST(:HOJE AS TIMESTAMP(0)) /*CRITERIO-B(F)*/
   /*CRITERIO-C(I)*/ AND T.DATA_VENCIMENTO < CAST(:HOJE AS TIMESTAMP(0)) /*CRITERIO-C(F)*/
   /*CRITERIO-D(I)*/ AND T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') /*CRITERIO-D(F)*/
   /*CRITERIO-F(I)*/ AND (T.DATA_VENCIMENTO >= CAST(:HOJE AS TIMESTAMP(0))
        OR T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) /*CRITERIO-F(F)*/
   /*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = CAST(:USUARIO AS VARCHAR(30)) /*CRITERIO-U(F)*/
   /*CRITERIO-U2(I)*/ AND EXISTS (SELECT 1 FROM NORVA_FIN.ESPECIE_TITULO_USUARIO EU
                 WHERE EU.ID_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                   AND EU.USUARIO = UPPER(TRIM(CAST(:USUARIO AS VARCHAR(30))))) /*CRITERIO-U2(F)*/
   /*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) /*CRITERIO-E(F)*/
   /*CRITERIO-R(I)*/ AND T.DATA_BAIXA IS NULL
        AND EXISTS (SELECT 1 FROM NORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IPR
                     WHERE IPR.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IPR.RETORNO IS NULL) /*CRITERIO-R(F)*/
 ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR)sql";

// The host's open step on a plain query of that text: every block off, then the user's species,
// the company, the key or the state flags (the user sees every title: no CRITERIO-U).
void openStep(db::Query &q, double chave, double empresa, const char *aberto, const char *liquidado,
              const char *vencido)
{
    q.close();
    q.setSql(QString::fromUtf8(kTituloPagar));
    AlternaBlocosSQL(q,
                     {QStringLiteral("CRITERIO-01"), QStringLiteral("CRITERIO-A"),
                      QStringLiteral("CRITERIO-B"), QStringLiteral("CRITERIO-C"),
                      QStringLiteral("CRITERIO-D"), QStringLiteral("CRITERIO-E"),
                      QStringLiteral("CRITERIO-U"), QStringLiteral("CRITERIO-U2"),
                      QStringLiteral("CRITERIO-R"), QStringLiteral("CRITERIO-F")},
                     false);
    AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-U2")}, true);
    if (empresa != 0)
        AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-E")}, true);
    if (chave != 0)
        AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-01")}, true);
    else
        AlternaBlocosSQL(q, {QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B")}, true);
    q.paramByName(QStringLiteral("HOJE")).setAsDateTime(g_hoje);
    q.paramByName(QStringLiteral("USUARIO")).setAsString(g_usuario);
    q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(empresa);
    q.paramByName(QStringLiteral("CHAVE")).setAsFloat(chave);
    q.paramByName(QStringLiteral("ABERTO")).setAsString(QString::fromUtf8(aberto));
    q.paramByName(QStringLiteral("LIQUIDADO")).setAsString(QString::fromUtf8(liquidado));
    q.paramByName(QStringLiteral("VENCIDO")).setAsString(QString::fromUtf8(vencido));
    q.paramByName(QStringLiteral("RETORNO_PAGFOR")).setAsFloat(0);
}

void porChave(db::Query &q)
{
    openStep(q, g_chave, 0, "S", "S", "S");
}
void abertos(db::Query &q)
{
    openStep(q, 0, 1, "S", "N", "N");
}

// The layer: open, then every value of every row.
size_t openAndReadEveryCell(db::Query &q)
{
    q.open();
    size_t rows = 0;
    for (q.first(); !q.eof(); q.next(), ++rows)
        for (int col = 0; col < q.fieldCount(); ++col) {
            QVariant v = q.field(col).value();
            benchmark::DoNotOptimize(v);
        }
    q.close();
    return rows;
}

void layer(benchmark::State &state, void (*criterio)(db::Query &))
{
    db::Query q(*g_db);
    criterio(q);
    size_t rows = 0;
    for (auto _ : state)
        rows = openAndReadEveryCell(q);
    state.counters["rows"] = double(rows);
}

void bare(benchmark::State &state, void (*criterio)(db::Query &))
{
    db::Query q(*g_db);
    criterio(q);
    const bench::Statement b = bench::statementOf(q);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCell(g_bare, b);
    state.counters["rows"] = double(rows);
}

void barePrepared(benchmark::State &state, void (*criterio)(db::Query &))
{
    db::Query q(*g_db);
    criterio(q);
    const bench::Statement b = bench::statementOf(q);
    bench::prepare(g_bare, "bench_prepared", b);
    size_t rows = 0;
    for (auto _ : state)
        rows = bench::readEveryCellPrepared(g_bare, "bench_prepared", b);
    bench::exec(g_bare, "DEALLOCATE bench_prepared");
    state.counters["rows"] = double(rows);
}

void server(benchmark::State &state, void (*criterio)(db::Query &))
{
    db::Query q(*g_db);
    criterio(q);
    const bench::Statement b = bench::statementOf(q);
    for (auto _ : state)
        state.SetIterationTime(bench::serverMilliseconds(g_bare, b) / 1000);
}

void BM_PorChave(benchmark::State &state)
{
    layer(state, porChave);
}
void BM_BarePorChave(benchmark::State &state)
{
    bare(state, porChave);
}
void BM_BarePorChavePrepared(benchmark::State &state)
{
    barePrepared(state, porChave);
}
void BM_ServerPorChave(benchmark::State &state)
{
    server(state, porChave);
}
void BM_Abertos(benchmark::State &state)
{
    layer(state, abertos);
}
void BM_BareAbertos(benchmark::State &state)
{
    bare(state, abertos);
}
void BM_BareAbertosPrepared(benchmark::State &state)
{
    barePrepared(state, abertos);
}
void BM_ServerAbertos(benchmark::State &state)
{
    server(state, abertos);
}

BENCHMARK(BM_PorChave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BarePorChave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BarePorChavePrepared)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ServerPorChave)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();
BENCHMARK(BM_Abertos)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareAbertos)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareAbertosPrepared)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ServerAbertos)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Environment environment(QString::fromUtf8(kFill));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_usuario = g_db->value(QStringLiteral("SELECT upper(session_user)")).toString();
    // the bench login may use every species and sees every title
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_fin.especie_titulo_usuario (id_especie_titulo,"
                       " usuario) SELECT sequencial_especie_titulo, '%1' FROM"
                       " norva_fin.especie_titulo;"
                       "INSERT INTO norva_rh.funcionario (codigo_funcionario, username,"
                       " visualizar_titulo_pagar) VALUES (1, '%1', 1)")
            .arg(g_usuario));
    g_hoje = g_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)")).toDateTime();
    // a seen and approved title, half paid
    g_chave = 77756;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PQfinish(g_bare);
    g_db.reset();
    return 0;
}
