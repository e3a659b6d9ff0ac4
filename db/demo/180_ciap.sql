-- Demo document 9300 of company 1 for the item editor's CIAP sub-page: a category that acquires
-- assets, one item of a refrigeration unit whose ICMS credit of 480.00 is taken in 48 monthly
-- instalments of 10.00:
-- scripts/run --no-peers --open item --key 9300 --item 1 --screenshot /tmp/ciap.png
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap, estoque,
       controle_patrimonial, operacao_controle_patrimonial)
VALUES (9300, 'COMPRA DE IMOBILIZADO COM CIAP', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 1, 1, 'A');

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (9300, 1, 9300, '1', 'NF', 103, 9300, 'A', 'M', 'N', current_date - 2, current_date - 1, 4000, 0, 0, 0, 0, 0, 0,
        4000, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(9300, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
VALUES (9300, 'UNIDADE DE REFRIGERAÇÃO', 'UNIDADE DE REFRIGERAÇÃO PARA CÂMARA FRIA', 'UN');
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (9300, 'UN', 1, 1);
-- Kept in a warehouse of each company, as every material an item may take.
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT 9300, a.codigo_almoxarifado, 1 FROM norva_mat.almoxarifado a;

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario,
        valor_unitario_item, valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms,
        descricao_bem, gerar_ciap_bem, valor_base_ciap_bem, numero_parcela_ciap_bem, valor_original_ciap_bem,
        valor_base_depreciacao_bem)
VALUES (9300, 9300, 9300, 1, 'UN', 'UN', 1, 1, 1, 4000, 4000, 4000, 4000, 1102, '090', 0,
        'UNIDADE DE REFRIGERAÇÃO', 1, 480, 48, 480, 3520);
SELECT setval('norva_mat.sq_item_entrada', greatest(9300, (SELECT last_value FROM norva_mat.sq_item_entrada)));
CALL pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(9300, 48, 480, 0);
