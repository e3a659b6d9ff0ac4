-- Automatic entry-tax rules for the cattle purchases (category 1) and the material purchases
-- (category 3) of the company in MS. The configuration's start day
-- (INICIO_IMPOSTO_ENTRADA_AUTO) stays empty: the demo screens keep typing the taxes by hand
-- until a user sets it.
INSERT INTO norva_fis.parametro_imp_ent_icms (id_parametro_imp_ent_icms, sequencial_categoria_entrada, uf_origem,
       uf_destino, natureza_estabelecimento, enquadramento_estabelecimento, id_classificacao_fiscal, data_inicial,
       codigo_natureza_operacao, codigo_situacao_tributaria, aliquota, aliquota_reducao, credita_icms, credita_icms_st,
       credita_diferencial_aliquota, difal_forma_calculo, usuario_criacao, data_criacao)
VALUES (7000, 1, 'MS', 'MS', NULL, NULL, NULL, CAST(current_date - 365 AS timestamp), 1101, '051', 0, 0, 0, 0, 0, 'U',
        'MARIA', CAST(current_date - 365 AS timestamp)),
       (7001, 1, 'MS', 'MS', NULL, NULL, 1, CAST(current_date - 365 AS timestamp), 1101, '000', 12, 0, 1, 0, 0, 'U',
        'MARIA', CAST(current_date - 365 AS timestamp)),
       (7002, 3, 'SP', 'MS', NULL, NULL, NULL, CAST(current_date - 365 AS timestamp), 1102, '000', 7, 0, 1, 0, 1, 'D',
        'MARIA', CAST(current_date - 365 AS timestamp));
INSERT INTO norva_fis.parametro_imp_ent_ipi (id_parametro_imp_ent_ipi, sequencial_categoria_entrada, id_entidade,
       id_classificacao_fiscal, data_inicial, codigo_situacao_tributaria, aliquota, credita_ipi, usuario_criacao,
       data_criacao)
VALUES (7010, 1, NULL, NULL, CAST(current_date - 365 AS timestamp), '02', 0, 0, 'MARIA',
        CAST(current_date - 365 AS timestamp)),
       (7011, 3, NULL, NULL, CAST(current_date - 365 AS timestamp), '00', 5, 1, 'MARIA',
        CAST(current_date - 365 AS timestamp));
INSERT INTO norva_fis.parametro_imp_ent_piscofins (id_parametro_imp_ent_piscofins, sequencial_categoria_entrada,
       enquadramento_estabelecimento, id_entidade, id_classificacao_fiscal, data_inicial, aliquota_pis,
       aliquota_cofins, credita_pis, credita_cofins, usuario_criacao, data_criacao)
VALUES (7020, 1, NULL, NULL, NULL, CAST(current_date - 365 AS timestamp), 0, 0, 0, 0, 'MARIA',
        CAST(current_date - 365 AS timestamp)),
       (7021, 3, NULL, NULL, NULL, CAST(current_date - 365 AS timestamp), 1.65, 7.6, 1, 1, 'MARIA',
        CAST(current_date - 365 AS timestamp));
-- New rules a user types take keys after the demo's.
SELECT setval('norva_fis.sq_parametro_imp_ent_icms', CAST(max(id_parametro_imp_ent_icms) AS bigint))
  FROM norva_fis.parametro_imp_ent_icms;
SELECT setval('norva_fis.sq_parametro_imp_ent_ipi', CAST(max(id_parametro_imp_ent_ipi) AS bigint))
  FROM norva_fis.parametro_imp_ent_ipi;
SELECT setval('norva_fis.sq_parametro_imp_ent_piscofins', CAST(max(id_parametro_imp_ent_piscofins) AS bigint))
  FROM norva_fis.parametro_imp_ent_piscofins;
