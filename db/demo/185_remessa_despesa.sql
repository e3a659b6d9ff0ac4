-- Demo document 9575 of company 1 returns goods stored with its supplier: its category asks each
-- item for the outgoing storage remittance (note 4501 to the supplier's entity, carrying the
-- item's corn), which item 9575 names:
-- scripts/run --no-peers --open item --key 9575 --item 1 --screenshot /tmp/remessa.png
-- Demo document 9576 of company 1 is the carrier's invoice for trip costs: four open trip expenses
-- of trip 9576 (diesel and tolls of one truck) wait on its distribution page's "Despesa":
-- scripts/run --no-peers --open item --key 9576 --item 1 --screenshot /tmp/despesa.png
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap, estoque,
       objeto_custo_item_nota_entrada, realizar_apontamento_ret_rem)
VALUES (9575, 'RETORNO DE ARMAZENAGEM', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 0, 1),
       (9576, 'DESPESAS DE VIAGEM', 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (9575, 1, 9575, '1', 'NF', 101, 9575, 'A', 'M', 'N', current_date - 2, current_date - 1, 5000, 0, 0, 0, 0, 0, 0,
        5000, 1, 0, 'C', nextval('norva_mat.sq_senha_nota')),
       (9576, 1, 9576, '1', 'NF', 102, 9576, 'A', 'M', 'N', current_date - 2, current_date - 1, 1500, 0, 0, 0, 0, 0, 0,
        1500, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(9576, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
VALUES (9575, 'MILHO EM GRÃOS', 'MILHO EM GRÃOS A GRANEL', 'KG'), (9576, 'FRETE E PEDÁGIO', 'DESPESAS DE VIAGEM', 'UN');
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (9575, 'KG', 1, 1), (9576, 'UN', 1, 1);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT m.codigo_material, a.codigo_almoxarifado, 1
  FROM norva_mat.almoxarifado a CROSS JOIN (VALUES (9575), (9576)) m (codigo_material);

-- The storage remittance: an issued note of a storage order category to the supplier's entity,
-- with a product of the corn; a sale to the same customer that returns nothing.
INSERT INTO norva_ven.categoria_pedido (codigo_categoria_pedido, descricao, remessa_armazenagem)
VALUES (9575, 'REMESSA PARA ARMAZENAGEM', 1), (9576, 'VENDA DE MERCADORIA', 0);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, id_entidade, consumidor_final)
VALUES (9575, 'PECUÁRIA BOA VISTA LTDA', '12345678000195', 'MS', 101, 0);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao)
VALUES (9575, 9575, 'MILHO EM GRÃOS');
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, especie, serie, situacao, codigo_cliente,
        data_saida, data_emissao, valor_total, sequencial_categoria_pedido)
VALUES (9575, 1, 4501, 'NF', '1', 'I', 9575, current_date - 40, current_date - 40, 5000, 9575),
       (9576, 1, 4502, 'NF', '1', 'I', 9575, current_date - 30, current_date - 30, 800, 9576);
INSERT INTO norva_ven.item_saida_produto (sequencial_item_saida_produto, sequencial_nota_saida, sequencial_produto, quantidade)
VALUES (9575, 9575, 9575, 10000), (9576, 9576, 9575, 1000);

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario,
        valor_unitario_item, valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms,
        sequencial_nota_saida)
VALUES (9575, 9575, 9575, 1, 'KG', 'KG', 10000, 10000, 10000, 0.5, 0.5, 5000, 5000, 1102, '090', 0, 9575),
       (9576, 9576, 9576, 1, 'UN', 'UN', 1, 1, 1, 1500, 1500, 1500, 1500, 1102, '090', 0, NULL);
SELECT setval('norva_mat.sq_item_entrada', greatest(9576, (SELECT last_value FROM norva_mat.sq_item_entrada)));

-- The carrier's trip: diesel on the fuel account (its commitment), tolls on an account without one.
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, possui_centro_custo)
VALUES (9575, 1, 9575, 'COMBUSTÍVEIS DA FROTA', 1), (9576, 1, 9576, 'PEDÁGIOS', 0);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_conta_contabil)
VALUES (9575, 'COMBUSTÍVEIS DA FROTA', 1, 1, 9575);
INSERT INTO norva_fis.bem (id_bem, codigo_bem, codigo_empresa, descricao)
VALUES (9575, 9575, 1, 'CAMINHÃO VOLVO FH 540 PLACA QAB1C23');
INSERT INTO norva_fis.cte_viagem (id_cte_viagem, data_emissao) VALUES (9576, current_date - 5);
INSERT INTO norva_fis.cte_viagem_despesa (id_cte_viagem_despesa, id_cte_viagem, codigo_fornecedor, id_bem,
        codigo_conta_contabil, codigo_objeto_custo, quantidade, despesa_valor)
VALUES (9575, 9576, 102, 9575, 9575, 30, 420, 2520.00), (9576, 9576, 102, 9575, 9575, 30, 180, 1080.00),
       (9577, 9576, 102, 9575, 9576, NULL, 0, 86.40), (9578, 9576, 102, 9575, 9576, NULL, 0, 43.20);
SELECT setval('norva_fis.sq_bem', greatest(9575, (SELECT last_value FROM norva_fis.sq_bem)));
