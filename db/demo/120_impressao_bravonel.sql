-- Demo documents of the Bravonel and Mestrune forms, of company 7. 8301 is the customer's, never
-- printed, with twenty items over two pages: its first print asks the set-up and numbers it from
-- the company's note-number table, without printing the number. 8302 is a supplier's, with twelve
-- products and fifteen services over two pages of the Mestrune form, shown in the preview first:
-- scripts/run --print ex_imprime_nota_entrada_bravonel --key 8301 --output job.txt
-- scripts/run --print ex_imprime_nota_entrada_mestrune --key 8302 --output job.txt
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao, codigo_ncm)
VALUES (20, '02013000', 'CARNES DESOSSADAS DE BOVINO, FRESCAS OU REFRIGERADAS', '0201.30.00');
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida, tipo_material)
SELECT 7200 + g, 'PEÇA BOVINA ' || lpad(CAST(g AS varchar), 2, '0'), 'PEÇA BOVINA ' || lpad(CAST(g AS varchar), 2, '0'), 'UN', 'P'
  FROM generate_series(1, 12) g
UNION ALL
SELECT 7300 + g, 'SERVIÇO DE DESOSSA ' || lpad(CAST(g AS varchar), 2, '0'), 'SERVIÇO DE DESOSSA ' || lpad(CAST(g AS varchar), 2, '0'),
       'UN', 'S'
  FROM generate_series(1, 15) g;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao, id_classificacao_fiscal)
SELECT 7200 + g, 7200 + g, 'PEÇA BOVINA ' || lpad(CAST(g AS varchar), 2, '0'), 20 FROM generate_series(1, 12) g;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT m.codigo_material, 'UN', 1, 1 FROM norva_mat.material m WHERE m.codigo_material BETWEEN 7201 AND 7315;
-- Kept in a warehouse of each company, as every material an item may take.
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT m.codigo_material, a.codigo_almoxarifado, 1
  FROM norva_mat.material m CROSS JOIN norva_mat.almoxarifado a
 WHERE m.codigo_material BETWEEN 7201 AND 7315;

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_cliente,
        codigo_fornecedor, sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada,
        total_produtos, descontos, frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total,
        codigo_indice, importada, tipo_frete, senha, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido,
        observacoes)
SELECT d.chave, 7, d.numero, '1', 'NF', d.cliente, d.fornecedor, 4, 'A', 'M', 'N', current_date - 2, current_date - 1, 0, 0,
       d.frete, 0, 0, 0, 0, 0, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'), 1, 'CAIXAS', d.bruto, d.liquido, d.observacoes
  FROM (VALUES (8301, NULL, 201, NULL, 95.00, 840.000, 812.500,
                'RECEBIDO NA PORTARIA 2.' || chr(10) || 'CONFERIDO PELO SETOR DE EXPEDIÇÃO.'),
               (8302, 77120, NULL, (SELECT min(f.codigo_fornecedor) FROM norva_mat.fornecedor f
                                     JOIN norva_ven.entidade e ON e.id_entidade = f.id_entidade), 0.00, 410.000, 398.000,
                'SERVIÇOS DA ORDEM 5521.')
       ) AS d(chave, numero, cliente, fornecedor, frete, bruto, liquido, observacoes);
SELECT setval('norva_mat.sq_nota_entrada',
              greatest(8302, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario, valor_unitario_item,
        valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, base_calculo_icms, valor_ipi)
SELECT nextval('norva_mat.sq_item_entrada'), i.nota, i.material, 7, 'UN', 'UN', i.q, i.q, i.q, i.p, i.p, round(i.q * i.p, 2),
       round(i.q * i.p, 2), 1101, '000', i.icms, 0, round(i.q * i.p, 2), 0
  FROM (SELECT 8301 nota, 7000 + g material, 3 + g q, 18.9 + g p, 12 icms, g FROM generate_series(1, 20) g
        UNION ALL
        SELECT 8302, 7200 + g, 2 + g, 31.5 + g, 12, g FROM generate_series(1, 12) g
        UNION ALL
        SELECT 8302, 7300 + g, 1, 45 + 5 * g, 0, 100 + g FROM generate_series(1, 15) g
        ORDER BY 1, 6) i;
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
        imposto_creditado)
VALUES (nextval('norva_mat.sq_tributacao_entrada'), 8302, 11, 48.75);
UPDATE norva_mat.nota_entrada n
   SET total_produtos = i.total, valor_total = i.total + n.frete
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total FROM norva_mat.item_entrada GROUP BY sequencial_nota_entrada) i
 WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada AND n.sequencial_nota_entrada IN (8301, 8302);
