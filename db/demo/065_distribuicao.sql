-- Demo data of the payables' cost distribution: a small chart usable in both modes (classic:
-- NORVA_GER.EMPENHO_CONTA; unified: the accounts whose CONTA is the commitment, with their cost
-- objects), the demo user's cost objects and right to change a distribution, the histories and
-- their panel, and one distribution table.
INSERT INTO norva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo)
VALUES (1, 'DESPESAS OPERACIONAIS', 'D'), (2, 'NÃO OPERACIONAIS', 'I');
UPDATE norva_ger.empenho SET codigo_grupo_empenho = 1 WHERE codigo_empenho IN (3101, 3102);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho)
VALUES (3105, 'TARIFAS BANCÁRIAS', 1, 1, 2);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (30, 'EXPEDIÇÃO', 1);
INSERT INTO norva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario)
VALUES (10, 1), (20, 1), (30, 1);
UPDATE norva_rh.funcionario SET permite_excluir_distrib_fin = 1 WHERE username = 'MARIA';

-- Classic: cattle on slaughter and boning, freight on any object (0) and on dispatch, bank fees
-- without object; company 2 only freight.
INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo, codigo_conta_contabil)
VALUES (3101, 1, 10, 501), (3101, 1, 20, 501), (3102, 1, 0, 502), (3102, 1, 30, 502), (3105, 1, 0, 505),
       (3102, 2, 30, 502);
-- Unified: the accounts of company 1 (company 2 is not its branch here); 3100 sums the purchases.
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, possui_centro_custo,
        codigo_conta_contabil_pai)
VALUES (500, 1, 3100, 'COMPRAS', 1, NULL), (501, 1, 3101, 'COMPRA DE GADO', 1, 500),
       (502, 1, 3102, 'FRETE SOBRE COMPRAS', 1, 500), (505, 1, 3105, 'TARIFAS BANCÁRIAS', 0, NULL);
INSERT INTO norva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo)
VALUES (501, 10), (501, 20), (502, 30);

INSERT INTO norva_fis.historico (id_historico, codigo_historico, descricao)
VALUES (1, 100, 'PAGAMENTO A FORNECEDOR'), (2, 200, 'FRETE PAGO'), (3, 300, 'TARIFA BANCÁRIA');
INSERT INTO norva_fis.parametro_contabil (nome, valor_n) VALUES ('p$_visualiza_historico_titulo_pagar', 1);

INSERT INTO norva_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (1, 'GADO: ABATE E DESOSSA');
INSERT INTO norva_ger.tabela_rateio_item (id_tabela_rateio_item, id_tabela_rateio, codigo_empenho,
        codigo_objeto_custo, percentual)
VALUES (1, 1, 3101, 10, 67), (2, 1, 3101, 20, 33);
