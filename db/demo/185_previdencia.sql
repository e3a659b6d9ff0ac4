-- Demo document 9500 of company 1 (a branch of head company 6700) for the item's social-security
-- withholding page and its proceedings: a cleaning service of 1,000.00 with 50.00 of expenses and
-- 30.00 of the document's discount, withheld at 11 % under tax type 9500, with a proceeding of the
-- head company covering 20.00 of the principal withholding:
-- scripts/run --no-peers --open item --key 9500 --item 1 --screenshot /tmp/previdencia.png
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, entrada,
       permitir_todas_categorias, permitir_aliquotas_diversas, reinf_retencao_previdenciaria,
       reinf_aliquota_principal, reinf_aliquota_cprb, reinf_aliquota_15_anos, reinf_aliquota_20_anos,
       reinf_aliquota_25_anos)
VALUES (9500, 'INSS RETIDO - CESSÃO DE MÃO DE OBRA', 1, 1, 1, 0, 1, 11, 3.5, 4, 3, 2),
       (9501, 'INSS RETIDO - ALÍQUOTAS NEGOCIADAS', 1, 1, 1, 1, 1, 11, 3.5, 4, 3, 2),
       (9502, 'INSS RETIDO - SÓ IMOBILIZADO', 1, 1, 0, 0, 1, 11, 3.5, 4, 3, 2);
-- 9502 serves only the fixed-asset category's documents
INSERT INTO norva_fis.tipo_imposto_categoria_entrada (sequencial_categoria_entrada, codigo_tipo_imposto)
VALUES (9300, 9502);
INSERT INTO norva_fis.v_reinf_classificacao_servicos (codigo, descricao)
VALUES (100000001, 'Limpeza, conservação ou zeladoria'), (100000002, 'Vigilância ou segurança')
    ON CONFLICT (codigo) DO NOTHING;
INSERT INTO norva_fis.v_reinf_tipo_processo (codigo_tipo_processo, descricao_tipo_processo)
VALUES (1, 'Administrativo'), (2, 'Judicial');
INSERT INTO norva_fis.v_reinf_indicativo_suspensao (codigo_indicativo_suspensao, descricao_indicativo_suspensao)
VALUES ('01', 'Liminar em Mandado de Segurança'), ('02', 'Depósito Judicial do Montante Integral'),
       ('90', 'Decisão Definitiva a favor do contribuinte');
INSERT INTO norva_fis.reinf_processo (id_reinf_processo, codigo_empresa, numero_processo, codigo_tipo_processo,
       inicio_validade, fim_validade)
VALUES (9500, 6700, '000123420248120001', 2, DATE '2024-01-01', NULL),
       (9501, 6700, '000987620238120002', 1, DATE '2023-06-01', DATE '2026-12-31');
INSERT INTO norva_fis.reinf_processo_suspensao (id_reinf_processo_suspensao, id_reinf_processo, codigo_suspensao,
       codigo_indicativo_suspensao, data_decisao)
VALUES (9500, 9500, '1', '01', DATE '2024-02-15'), (9501, 9501, '2', '90', DATE '2023-07-10');

INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap, estoque,
       controle_patrimonial)
VALUES (9500, 'SERVIÇOS TOMADOS COM RETENÇÃO', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 0);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (9500, 1, 9500, '1', 'NF', 103, 9500, 'A', 'M', 'N', current_date - 2, current_date - 1, 1000, 30, 0, 50, 0, 0, 0,
        1020, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(9500, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
VALUES (9500, 'SERVIÇO DE LIMPEZA', 'SERVIÇO DE LIMPEZA E CONSERVAÇÃO PREDIAL', 'UN');
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (9500, 'UN', 1, 1);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT 9500, a.codigo_almoxarifado, 1 FROM norva_mat.almoxarifado a;

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario,
        valor_unitario_item, valor_mercadoria, valor_total, despesas_acessorias, desconto_nota,
        codigo_natureza_operacao, codigo_situacao_tributaria, icms,
        prev_possui_contribuicao, codigo_tipo_imposto, codigo_tipo_servico, prev_base_calculo, prev_aliquota,
        prev_retencao_principal, prev_retencao_subcontratado, prev_base_15_anos, prev_base_20_anos, prev_base_25_anos,
        prev_aliquota_15_anos, prev_aliquota_20_anos, prev_aliquota_25_anos, prev_retencao_adicional,
        libera_retencao_principal, libera_retencao_adicional)
VALUES (9500, 9500, 9500, 1, 'UN', 'UN', 1, 1, 1, 1000, 1000, 1000, 1020, 50, 30, 1102, '090', 0,
        1, 9500, 100000001, 1020, 11, 112.20, 10, 250, 0, 0, 4, 3, 2, 10, 0, 0);
SELECT setval('norva_mat.sq_item_entrada', greatest(9500, (SELECT last_value FROM norva_mat.sq_item_entrada)));
INSERT INTO norva_mat.item_entrada_processo (id_item_entrada_processo, sequencial_item_entrada, tipo,
       id_reinf_processo_suspensao, valor)
VALUES (9500, 9500, 'P', 9500, 20);
SELECT setval('norva_mat.sq_item_entrada_processo',
              greatest(9500, (SELECT last_value FROM norva_mat.sq_item_entrada_processo)));
