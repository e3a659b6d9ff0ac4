-- Demo document 9550 of company 1 for the item editor's import page: an import category, an
-- exporter and a manufacturer abroad, a trading company importing on account and order, and one
-- item with its declaration, a maritime route and two additions:
-- scripts/run --no-peers --open item --key 9550 --item 1 --screenshot /tmp/importacao.png
INSERT INTO norva_mat.estado (uf, nome) VALUES ('EX', 'EXTERIOR') ON CONFLICT (uf) DO NOTHING;

INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       livro_fiscal, contabilizar, frete, imprime_nota_devolucao, devolucao, id_modelo_documento_efd, ressarcimento_st,
       possui_regime_especial, nota_transferencia_icms, importacao, nota_complemento, credito_ciap, estoque)
VALUES (9550, 'IMPORTAÇÃO DE MERCADORIAS', 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1);

INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, tipo_entidade, simples_nacional)
VALUES (9550, 9550, 'PACKING SOLUTIONS GMBH', '1', '95500000000167', 'E', 0),
       (9551, 9551, 'NORDIC STEEL WORKS AB', '1', '95510000000148', 'E', 0),
       (9552, 9552, 'TRADING PORTO SEGURO LTDA', '1', '95520000000129', 'J', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade, forma_calculo_difal,
       natureza_estabelecimento, situacao, nome_fantasia)
VALUES (9550, 'PACKING SOLUTIONS GMBH', '95500000000167', 'EX', 9550, 'U', 0, 'A', 'PACKING SOLUTIONS'),
       (9551, 'NORDIC STEEL WORKS AB', '95510000000148', 'EX', 9551, 'U', 0, 'A', 'NORDIC STEEL');

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha)
VALUES (9550, 1, 9550, '1', 'NF', 9550, 9550, 'A', 'M', 'N', current_date - 4, current_date - 1, 12000, 0, 0, 0, 0, 0, 0,
        12000, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'));
SELECT setval('norva_mat.sq_nota_entrada', greatest(9550, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida)
VALUES (9550, 'SERRA DE FITA INDUSTRIAL', 'SERRA DE FITA PARA DESOSSA, AÇO INOXIDÁVEL', 'UN');
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (9550, 'UN', 1, 1);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT 9550, a.codigo_almoxarifado, 1 FROM norva_mat.almoxarifado a;

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario,
        valor_unitario_item, valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms,
        tipo_di, numero_di, numero_acdraw, data_registro_di, uf_desembaraco, local_desembaraco, data_desembaraco,
        id_entidade_exportador, base_calculo_importacao, despesas_aduaneiras, valor_imposto_importacao, iof,
        tpvia_transporte_intermediario, import_valor_adicional_renov, import_tipo_intermediador,
        import_id_entidade_inter)
VALUES (9550, 9550, 9550, 1, 'UN', 'UN', 4, 4, 4, 3000, 3000, 12000, 12000, 3102, '090', 0,
        0, '2612345678', NULL, current_date - 6, 'SP', 'PORTO DE SANTOS', current_date - 5,
        9550, 12000, 850, 1680, 45, 1, 310.5, 2, 9552);
SELECT setval('norva_mat.sq_item_entrada', greatest(9550, (SELECT last_value FROM norva_mat.sq_item_entrada)));

INSERT INTO norva_mat.item_entrada_adicao (id_item_entrada_adicao, sequencial_item_entrada, numero_adicao,
       codigo_fabricante, desconto)
VALUES (9550, 9550, '001', 9551, 0), (9551, 9550, '002', 9550, 120);
SELECT setval('norva_mat.sq_item_entrada_adicao',
              greatest(9551, (SELECT last_value FROM norva_mat.sq_item_entrada_adicao)));
