-- Demo data of the cost-line editor's chart of accounts: the classification and commitment group
-- of the demo accounts, a head company whose accounts company 1 uses as its branch, an inactive
-- account and a commitment posting to its own account.
UPDATE norva_fis.conta_contabil SET classificacao = '3.1', codigo_grupo_empenho = 1
 WHERE codigo_conta_contabil = 500;
UPDATE norva_fis.conta_contabil SET classificacao = '3.1.01', codigo_grupo_empenho = 1
 WHERE codigo_conta_contabil = 501;
UPDATE norva_fis.conta_contabil SET classificacao = '3.1.02', codigo_grupo_empenho = 1
 WHERE codigo_conta_contabil = 502;
UPDATE norva_fis.conta_contabil SET classificacao = '3.5.01', codigo_grupo_empenho = 2
 WHERE codigo_conta_contabil = 505;
INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (6700, 1);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, possui_centro_custo,
        codigo_conta_contabil_pai, ativa, classificacao, codigo_grupo_empenho)
VALUES (6701, 6700, 6710, 'SEGUROS DA MATRIZ', 1, NULL, 1, '3.2.10', 1),
       (6702, 1, 6711, 'MULTAS CONTRATUAIS', 0, NULL, 0, '3.2.11', 1);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho)
VALUES (6710, 'SEGUROS DA MATRIZ', 1, 1, 1), (6711, 'MULTAS CONTRATUAIS', 1, 1, 1);
INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo, codigo_conta_contabil)
VALUES (6710, 1, 10, 6701);
UPDATE norva_ger.empenho SET codigo_conta_contabil = 502 WHERE codigo_empenho = 3102;
