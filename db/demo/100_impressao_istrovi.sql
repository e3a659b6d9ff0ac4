-- Demo documents of a customer for Istrovi's forms: 4001 of company 4 (Restila's form), 5001 of
-- company 5 (Quembro's) and 8030 of company 7 with thirty items, two pages on the continuous
-- forms. The keys are the documents' numbers:
-- scripts/run --print ex_imprime_nota_entrada_istrovi_continuo --key 8030 --output job.txt
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, ramo_atividade,
       deduz_icms_pis, deduz_icms_cofins, deduz_fecp_base_pis, deduz_fecp_base_cofins)
VALUES (4, 'ISTROVI RESTILA ALIMENTOS LTDA', 'RESTILA', '61222333000150', 'FRIGORÍFICO', 0, 0, 0, 0),
       (5, 'ISTROVI QUEMBRO ALIMENTOS LTDA', 'QUEMBRO', '61222333000230', 'FRIGORÍFICO', 0, 0, 0, 0),
       (7, 'ISTROVI ALIMENTOS S/A', 'ISTROVI', '61222333000311', 'FRIGORÍFICO', 0, 0, 0, 0);
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento, permite_varias_ordens_compra, utiliza_console_divergencia)
VALUES (4, NULL, 0, 0), (5, NULL, 0, 0), (7, NULL, 0, 0);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (4, 4, 'ALMOXARIFADO CENTRAL'), (5, 5, 'ALMOXARIFADO CENTRAL'), (7, 7, 'ALMOXARIFADO CENTRAL');

INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida, id_classificacao_fiscal)
SELECT 7000 + g, 'CORTE BOVINO ' || lpad(CAST(g AS varchar), 2, '0'), 'CORTE BOVINO ' || lpad(CAST(g AS varchar), 2, '0'), 'UN', 2
  FROM generate_series(1, 30) g;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT 7000 + g, 'UN', 1, 1 FROM generate_series(1, 30) g;
-- Every material an item may take is kept in a warehouse of each company.
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT m.codigo_material, a.codigo_almoxarifado, 1
  FROM norva_mat.material m CROSS JOIN norva_mat.almoxarifado a
 WHERE m.codigo_material < 8000
   AND (a.codigo_almoxarifado IN (4, 5, 7) OR m.codigo_material BETWEEN 7001 AND 7030)
   AND NOT EXISTS (SELECT 1 FROM norva_mat.estoque s
                    WHERE s.codigo_material = m.codigo_material AND s.codigo_almoxarifado = a.codigo_almoxarifado);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_cliente,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido, observacoes)
SELECT d.chave, d.empresa, d.chave, '1', 'NFE', 201, 4, 'A', 'M', 'N', current_date - 2, current_date - 1, 0, 0,
       d.frete, 0, 0, 0, 0, 0, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'), 1, 'CAIXAS', d.bruto, d.liquido, d.observacoes
  FROM (VALUES (4001, 4, 120.00, 850.000, 820.000, 'DEVOLUÇÃO PARCIAL DO PEDIDO 5512.'),
               (5001, 5, 0.00, 410.000, 395.500, NULL),
               (8030, 7, 350.00, 2150.000, 2080.000,
                'DEVOLUÇÃO DE CORTES FORA DA TEMPERATURA NA ENTREGA; CONFERIDA PELA EXPEDIÇÃO.' || chr(10) ||
                'CRÉDITO A ABATER NA PRÓXIMA FATURA DO CLIENTE.')
       ) AS d(chave, empresa, frete, bruto, liquido, observacoes);
SELECT setval('norva_mat.sq_nota_entrada',
              greatest(8030, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
        codigo_natureza_operacao, codigo_situacao_tributaria, icms, base_calculo_icms, valor_ipi)
SELECT nextval('norva_mat.sq_item_entrada'), n.sequencial_nota_entrada, 7000 + g, n.codigo_empresa, 'UN', 'UN', 10 + g, 10 + g, 10 + g,
       18.5 + g, 18.5 + g, round((10 + g) * (18.5 + g), 2), round((10 + g) * (18.5 + g), 2), 1101, '000', 12,
       round((10 + g) * (18.5 + g), 2), 0
  FROM norva_mat.nota_entrada n
  JOIN generate_series(1, 30) g ON g <= CASE n.sequencial_nota_entrada WHEN 8030 THEN 30 ELSE 4 END
 WHERE n.sequencial_nota_entrada IN (4001, 5001, 8030)
 ORDER BY n.sequencial_nota_entrada, g;
UPDATE norva_mat.nota_entrada n
   SET total_produtos = i.total, valor_total = i.total + n.frete
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total FROM norva_mat.item_entrada GROUP BY sequencial_nota_entrada) i
 WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada AND n.sequencial_nota_entrada IN (4001, 5001, 8030);

INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, codigo_empresa,
        sequencial_especie_titulo, data_emissao, data_vencimento, valor, valor_titulo, origem)
SELECT nextval('norva_fin.sq_titulo_pagar'), n.nota_entrada || '/' || t.parcela, n.sequencial_nota_entrada, n.codigo_empresa,
       1, n.data_emissao, n.data_emissao + 30 * t.parcela, round(n.valor_total / 2, 2), round(n.valor_total / 2, 2), 'M'
  FROM norva_mat.nota_entrada n CROSS JOIN generate_series(1, 2) AS t(parcela)
 WHERE n.sequencial_nota_entrada IN (4001, 5001, 8030)
 ORDER BY n.sequencial_nota_entrada, t.parcela;
