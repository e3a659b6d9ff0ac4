-- Demo data of the running database. Names in upper case, as the suite stores them; tax ids with
-- valid check digits.
INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (1);
INSERT INTO norva.parameters (name) VALUES ('FRIGORÍFICO DEMONSTRAÇÃO');
-- Company 1 takes the stated ICMS out of the PIS/COFINS bases of a supplier under court order.
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, ramo_atividade,
       deduz_icms_pis, deduz_icms_cofins, deduz_fecp_base_pis, deduz_fecp_base_cofins)
VALUES (1, 'FRIGORÍFICO DEMONSTRAÇÃO LTDA', 'FRIGO DEMO', '11222333000181', 'FRIGORÍFICO', 1, 1, 0, 0),
       (2, 'AGROPECUÁRIA DEMONSTRAÇÃO S/A', 'AGRO DEMO', '44555666000181', 'AGROPECUÁRIA', 0, 0, 0, 0);

-- The tax situations an item chooses from. ICMS: taxed, taxed with substitution, with a base
-- reduction, not taxed, deferred, and "090" (others), which a transfer or special-regime category
-- keeps taxed at the typed rate.
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('000', 'TRIBUTADA INTEGRALMENTE', 1, 0, 0, 0),
       ('010', 'TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA', 1, 0, 1, 0),
       ('020', 'COM REDUÇÃO DE BASE DE CÁLCULO', 1, 1, 0, 0),
       ('040', 'ISENTA', 2, 0, 0, 0),
       ('041', 'NÃO TRIBUTADA', 3, 0, 0, 0),
       ('051', 'DIFERIMENTO', 1, 0, 0, 1),
       ('060', 'ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA', 3, 0, 0, 0),
       ('090', 'OUTRAS', 3, 0, 0, 0);
-- IPI: entry situations (the credit, rate zero, exempt, others) and an exit one.
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao,
       tributado_aliquota_zero)
VALUES ('00', 'ENTRADA COM RECUPERAÇÃO DE CRÉDITO', 'E', 1, 0),
       ('01', 'ENTRADA TRIBUTADA COM ALÍQUOTA ZERO', 'E', 1, 1),
       ('02', 'ENTRADA ISENTA', 'E', 2, 0),
       ('49', 'OUTRAS ENTRADAS', 'E', 3, 0),
       ('50', 'SAÍDA TRIBUTADA', 'S', 1, 0);
-- PIS/COFINS: type 1 with credit (one reduces the average cost), rate zero, type 2 without credit
-- (the new items' situations of the classic and the unified header), type 3 others, a type the entry checks do not know, and an exit situation.
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, incide_custo_medio, permite_pessoa_fisica,
       aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo, aliq_cofins_cumulativo)
VALUES ('50', 'OPERAÇÃO COM DIREITO A CRÉDITO', 'E', 1, 0, 1, 0, 1.65, 0.65, 7.6, 3),
       ('51', 'OPERAÇÃO COM DIREITO A CRÉDITO - RECEITA NÃO TRIBUTADA', 'E', 1, 0, 0, 1, 1.65, 0.65, 7.6, 3),
       ('73', 'OPERAÇÃO DE AQUISIÇÃO A ALÍQUOTA ZERO', 'E', 1, 1, 0, 1, 0, 0, 0, 0),
       ('70', 'OPERAÇÃO DE AQUISIÇÃO SEM DIREITO A CRÉDITO', 'E', 2, 0, 0, 1, 0, 0, 0, 0),
       ('72', 'OPERAÇÃO DE AQUISIÇÃO COM SUSPENSÃO', 'E', 2, 0, 0, 1, 0, 0, 0, 0),
       ('98', 'OUTRAS OPERAÇÕES DE ENTRADA', 'E', 3, 0, 0, 1, 0, 0, 0, 0),
       ('99', 'OUTRAS OPERAÇÕES', 'E', 4, 0, 0, 0, 0, 0, 0, 0),
       ('01', 'OPERAÇÃO TRIBUTÁVEL COM ALÍQUOTA BÁSICA', 'S', 1, 0, 0, 1, 1.65, 0.65, 7.6, 3);

-- The CFOPs, and the PIS/COFINS credit bases and credit types each allows.
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao,
       operacao_st_dief, operacao_st_dief_sem)
VALUES (1101, 'COMPRA PARA INDUSTRIALIZAÇÃO', 'DE', 'E', 10, 11),
       (1102, 'COMPRA PARA COMERCIALIZAÇÃO', 'DE', 'E', 20, 21),
       (2102, 'COMPRA PARA COMERCIALIZAÇÃO', 'FE', 'E', 20, 21),
       (3102, 'COMPRA PARA COMERCIALIZAÇÃO', 'EI', 'E', NULL, NULL),
       (5102, 'VENDA DE MERCADORIA ADQUIRIDA', 'DE', 'S', NULL, NULL);
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao)
VALUES (1, 'AQUISIÇÃO DE BENS PARA REVENDA'),
       (2, 'AQUISIÇÃO DE BENS UTILIZADOS COMO INSUMO'),
       (13, 'OUTRAS OPERAÇÕES COM DIREITO A CRÉDITO');
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao)
VALUES (101, 'CRÉDITO VINCULADO À RECEITA TRIBUTADA NO MERCADO INTERNO'),
       (102, 'CRÉDITO VINCULADO À RECEITA TRIBUTADA NO MERCADO INTERNO - ALÍQUOTAS DIFERENCIADAS'),
       (301, 'CRÉDITO VINCULADO À RECEITA NÃO TRIBUTADA NO MERCADO INTERNO');
INSERT INTO norva_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito)
VALUES (1101, 2), (1101, 13), (1102, 1), (1102, 13), (2102, 1), (3102, 1);
INSERT INTO norva_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito)
VALUES (1101, 101), (1101, 301), (1102, 101), (1102, 102), (2102, 101), (3102, 101);
