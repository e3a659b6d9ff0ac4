-- Demo document 9100 of company 1 for the item editor's distribution page: a category that
-- distributes every item, one item of salt of 1,200.00 with two lines (900.00 on slaughter and
-- boning, 100.00 without commitment, a carrier's trip expense paid by it) and 200.00 left:
-- scripts/run --no-peers --open item --key 9100 --item 1 --screenshot /tmp/distribuicao.png
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap, estoque,
       objeto_custo_item_nota_entrada)
VALUES (9100, 'COMPRA PARA CONSUMO DISTRIBUÍDO', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 1);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (9100, 1, 9100, '1', 'NF', 103, 9100, 'A', 'M', 'N', current_date - 2, current_date - 1, 1200, 0, 0, 0, 0, 0, 0,
        1200, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(9100, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
VALUES (9100, 'SAL GROSSO', 'SAL GROSSO PARA CHARQUE', 'KG');
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (9100, 'KG', 1, 1);
-- Kept in a warehouse of each company, as every material an item may take.
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT 9100, a.codigo_almoxarifado, 1 FROM norva_mat.almoxarifado a;

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario,
        valor_unitario_item, valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms)
VALUES (9100, 9100, 9100, 1, 'KG', 'KG', 1000, 1000, 1000, 1.2, 1.2, 1200, 1200, 1102, '090', 0);
SELECT setval('norva_mat.sq_item_entrada', greatest(9100, (SELECT last_value FROM norva_mat.sq_item_entrada)));

INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, sequencial_nota_entrada, codigo_material,
        codigo_almoxarifado, codigo_empenho, codigo_objeto_custo, valor)
VALUES (9100, 9100, 9100, 1, 3101, 10, 900), (9101, 9100, 9100, 1, NULL, NULL, 100);
SELECT setval('norva_mat.sq_objeto_custo_item_entrada',
              greatest(9101, (SELECT last_value FROM norva_mat.sq_objeto_custo_item_entrada)));
INSERT INTO norva_fis.cte_viagem_despesa (id_cte_viagem_despesa, id_cte_viagem, codigo_fornecedor, quantidade,
        despesa_valor, id_objeto_custo_item_entrada)
VALUES (9100, 9100, 103, 1, 100, 9101);
