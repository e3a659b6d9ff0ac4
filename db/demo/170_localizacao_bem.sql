-- Demo document 6950 of company 1 for the item editor's asset page: a category that acquires
-- assets, one item of three weighing scales with their assets, serial numbers and plates, and
-- two of them placed in the slaughter room and one in the cold store:
-- scripts/run --no-peers --open item --key 6950 --item 1 --screenshot /tmp/bens.png
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap, estoque,
       controle_patrimonial, operacao_controle_patrimonial)
VALUES (6950, 'COMPRA DE IMOBILIZADO', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1, 'A');

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (6950, 1, 6950, '1', 'NF', 103, 6950, 'A', 'M', 'N', current_date - 2, current_date - 1, 14400, 0, 0, 0, 0, 0, 0,
        14400, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(6950, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
VALUES (6950, 'BALANÇA RODOVIÁRIA DIGITAL', 'BALANÇA RODOVIÁRIA DIGITAL 3000 KG', 'UN');
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (6950, 'UN', 1, 1);
-- Kept in a warehouse of each company, as every material an item may take.
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT 6950, a.codigo_almoxarifado, 1 FROM norva_mat.almoxarifado a;
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (6960, 'SALA DE ABATE', 1), (6961, 'CÂMARA FRIA', 1);

-- The assets before their item, which the database would otherwise give assets of its own.
INSERT INTO norva_fis.bem (id_bem, codigo_bem, codigo_empresa, descricao, sequencial_item_entrada, codigo_objeto_custo)
VALUES (6951, 6951, 1, 'BALANÇA RODOVIÁRIA DIGITAL', 6950, 6960),
       (6952, 6952, 1, 'BALANÇA RODOVIÁRIA DIGITAL', 6950, 6960),
       (6953, 6953, 1, 'BALANÇA RODOVIÁRIA DIGITAL', 6950, 6961);
INSERT INTO norva_mat.item_entrada_bem (id_item_entrada_bem, sequencial_item_entrada, id_bem, numero_serie,
       numero_placa_registro)
VALUES (6951, 6950, 6951, 'BR3000-11842', 'PAT-0412'), (6952, 6950, 6952, 'BR3000-11843', 'PAT-0413'),
       (6953, 6950, 6953, 'BR3000-11851', NULL);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario,
        valor_unitario_item, valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms,
        codigo_bem_inicial, descricao_bem)
VALUES (6950, 6950, 6950, 1, 'UN', 'UN', 3, 3, 3, 4800, 4800, 14400, 14400, 1102, '090', 0, 6951,
        'BALANÇA RODOVIÁRIA DIGITAL');
INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, sequencial_item_entrada, codigo_objeto_custo, quantidade)
VALUES (6970, 6950, 6960, 2), (6971, 6950, 6961, 1);
SELECT setval('norva_fis.sq_localizacao_bem', greatest(6971, (SELECT last_value FROM norva_fis.sq_localizacao_bem)));
SELECT setval('norva_mat.sq_item_entrada_bem', greatest(6953, (SELECT last_value FROM norva_mat.sq_item_entrada_bem)));
SELECT setval('norva_mat.sq_item_entrada', greatest(6950, (SELECT last_value FROM norva_mat.sq_item_entrada)));
-- past every demo asset (the equipment tab's tractor too)
SELECT setval('norva_fis.sq_bem', CAST(greatest((SELECT max(id_bem) FROM norva_fis.bem),
                                                (SELECT last_value FROM norva_fis.sq_bem)) AS bigint));
