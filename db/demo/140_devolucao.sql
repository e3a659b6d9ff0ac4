-- A customer return that receives its goods back through occurrence reports: category 11 asks
-- for them, document 8601 of customer 201 has two linked (a card-paid order among them, so its
-- financial rule is refund) and a third one waits free in the lookup.
UPDATE norva.config_norva SET inicio_nova_dev_financeira = CAST(current_date - 365 AS timestamp);

INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, livro_fiscal, contabilizar, frete,
       imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st, possui_regime_especial, nota_transferencia_icms,
       importacao, nota_complemento, credito_ciap, solicitar_boletim_ocorrencia, sequencial_especie_titulo)
VALUES (11, 'DEVOLUÇÃO DE VENDA COM BOLETIM DE OCORRÊNCIA', 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1,
        (SELECT sequencial_especie_titulo FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada = 1));

INSERT INTO norva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo)
VALUES (8601, 'BOLETO BANCÁRIO', 'BL'), (8602, 'CARTÃO DE CRÉDITO', 'CT');
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, data_emissao, id_especie_cobranca)
VALUES (8601, 1, current_date - 20, 8601), (8602, 1, current_date - 18, 8602), (8603, 1, current_date - 15, 8601);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, especie, serie, situacao, sequencial_pedido,
       codigo_cliente, data_saida, valor_total)
VALUES (8601, 1, 4411, 'NFE', '1', 'F', 8601, 201, current_date - 19, 900.00),
       (8602, 1, 4415, 'NFE', '1', 'F', 8602, 201, current_date - 17, 400.00),
       (8603, 1, 4420, 'NFE', '1', 'F', 8603, 201, current_date - 14, 250.00);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, id_modelo_documento_efd,
       codigo_cliente, sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos,
       descontos, frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
       tipo_frete, senha, regra_financeira_devolucao)
VALUES (nextval('norva_mat.sq_nota_entrada'), 1, 8601, '1', 'NFE', 1, 201, 11, 'A', 'M', 'N', current_date - 2, current_date - 1,
        310.00, 0, 0, 0, 0, 0, 0, 310.00, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'), 'R');

INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, sequencial_pedido, codigo_cliente, codigo_empresa,
       gera_recepcao_fisica, operacao, sequencial_nota_entrada, nota_entrada)
SELECT b.id, current_date - b.dias, b.pedido, 201, 1, b.fisica, b.operacao, n.sequencial_nota_entrada, 1
  FROM (VALUES (8601, 8601, 10, 1, 'I'), (8602, 8602, 9, 0, 'P')) AS b(id, pedido, dias, fisica, operacao)
  JOIN norva_mat.nota_entrada n ON n.codigo_empresa = 1 AND n.nota_entrada = 8601;
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, sequencial_pedido, codigo_cliente, codigo_empresa,
       gera_recepcao_fisica, operacao, nota_entrada)
VALUES (8603, current_date - 5, 8603, 201, 1, 1, 'I', 0);
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev, sequencial_produto,
       codigo_unidade_medida, peso, quantidade, valor_unitario)
VALUES (8601, 8601, 1, 'KG', 100, 4, 2.10), (8602, 8602, 2, 'UN', 0, 5, 20.00), (8603, 8603, 1, 'KG', 50, 2, 2.10);
