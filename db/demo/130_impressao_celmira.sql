-- Demo documents of the Celmira, Fostena and Dantova forms. 8401 of company 1 (its sales
-- parameters ask for the entry mark), a supplier's, with three titles chained on one line and an
-- observation typed on two lines; 8402 and 8403 of company 7's customer, with products of a
-- fiscal classification, on the Fostena and the Dantova forms (shown in the preview first):
-- scripts/run --print ex_imprime_nota_entrada_celmira --key 8401 --output job.txt
-- scripts/run --print ex_imprime_nota_entrada_fostena --key 8402 --output job.txt
-- scripts/run --print ex_imprime_nota_entrada_dantova --key 8403 --output job.txt
UPDATE norva_ven.parametros SET imprime_tipo_nota = 2 WHERE codigo_empresa = 1;

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_cliente,
        codigo_fornecedor, sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada,
        total_produtos, descontos, frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total,
        codigo_indice, importada, tipo_frete, senha, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido,
        observacoes)
SELECT d.chave, d.empresa, d.numero, '1', 'NF', d.cliente, d.fornecedor, d.categoria, 'A', 'M', 'N', current_date - 2,
       current_date - 1, 0, 0, d.frete, 0, 0, 0, 0, 0, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'), 1, 'CAIXAS', d.bruto,
       d.liquido, d.observacoes
  FROM (VALUES (8401, 1, 8401, NULL, 101, 1, 80.00, 520.000, 498.500,
                'DESCARGA NA DOCA 3.' || chr(10) || 'TEMPERATURA CONFERIDA NA CHEGADA.'),
               (8402, 7, 8402, 201, NULL, 4, 45.00, 310.000, 301.250,
                'PEDIDO DO CLIENTE 7781.' || chr(10) || 'DEVOLUÇÃO POR AVARIA NA EMBALAGEM.'),
               (8403, 7, 8403, 201, NULL, 4, 45.00, 310.000, 301.250,
                'PEDIDO DO CLIENTE 7782.' || chr(10) || 'DEVOLUÇÃO POR TEMPERATURA FORA DO PADRÃO.')
       ) AS d(chave, empresa, numero, cliente, fornecedor, categoria, frete, bruto, liquido, observacoes);
SELECT setval('norva_mat.sq_nota_entrada',
              greatest(8403, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario, valor_unitario_item,
        valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms, base_calculo_icms, valor_ipi)
SELECT nextval('norva_mat.sq_item_entrada'), i.nota, i.material, i.empresa, 'UN', 'UN', i.q, i.q, i.q, i.p, i.p,
       round(i.q * i.p, 2), round(i.q * i.p, 2), 1101, '000', 12, round(i.q * i.p, 2), 0
  FROM (SELECT 8401 nota, 1 empresa, 7000 + g material, 10 + g q, 22.4 + g p, g FROM generate_series(1, 4) g
        UNION ALL
        SELECT n, 7, 7200 + g, 4 + g, 35.9 + g, g FROM generate_series(1, 5) g CROSS JOIN (VALUES (8402), (8403)) AS d(n)
        ORDER BY 1, 6) i;
UPDATE norva_mat.nota_entrada n
   SET total_produtos = i.total, valor_total = i.total + n.frete
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total FROM norva_mat.item_entrada GROUP BY sequencial_nota_entrada) i
 WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada AND n.sequencial_nota_entrada BETWEEN 8401 AND 8403;

INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, codigo_empresa,
        sequencial_especie_titulo, data_emissao, data_vencimento, valor, valor_titulo, origem)
SELECT nextval('norva_fin.sq_titulo_pagar'), n.nota_entrada || '/' || t.parcela, n.sequencial_nota_entrada, n.codigo_empresa,
       1, n.data_emissao, n.data_emissao + 30 * t.parcela, round(n.valor_total / 3, 2), round(n.valor_total / 3, 2), 'M'
  FROM norva_mat.nota_entrada n CROSS JOIN generate_series(1, 3) AS t(parcela)
 WHERE n.sequencial_nota_entrada = 8401
 ORDER BY t.parcela;
