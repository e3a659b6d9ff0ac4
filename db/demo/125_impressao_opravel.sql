-- Demo documents of the Galdrino, Ervila and Opravel forms and of Hurtelo's: 8201 of company 1
-- (Galdrino's or Ervila's own form), 8202 of company 3 (either export prints it on the Opravel
-- form, with the total in words and two of its three titles), and for company 9 (Hurtelo, its
-- numbering by species NF and series 1, up to 320 so far) 8203, never printed (its first print
-- draws and stores 321), and 8204, printed before as 320:
-- scripts/run --print ex_imprime_nota_entrada_hurteloCP --key 8203 --output job.txt
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, ramo_atividade,
       deduz_icms_pis, deduz_icms_cofins, deduz_fecp_base_pis, deduz_fecp_base_cofins)
VALUES (3, 'OPRAVEL FRIGORÍFICO LTDA', 'OPRAVEL', '61444555000117', 'FRIGORÍFICO', 0, 0, 0, 0),
       (9, 'HURTELO CARNES E PROVISÕES LTDA', 'HURTELO', '61666777000184', 'FRIGORÍFICO', 0, 0, 0, 0);
INSERT INTO norva_ven.parametros (codigo_empresa, fluxo_entrada, utiliza_nfe, controla_numeracao_nota, especie, serie)
VALUES (3, 'NE', 0, 0, NULL, NULL), (9, 'NE', 0, 1, 'NF', '1');
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento, permite_varias_ordens_compra, utiliza_console_divergencia)
VALUES (3, NULL, 0, 0), (9, NULL, 0, 0);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (3, 3, 'ALMOXARIFADO CENTRAL'), (9, 9, 'ALMOXARIFADO CENTRAL');
-- Every material an item may take is kept in a warehouse of each company.
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT m.codigo_material, a.codigo_almoxarifado, 1
  FROM norva_mat.material m CROSS JOIN norva_mat.almoxarifado a
 WHERE m.codigo_material < 8000 AND a.codigo_almoxarifado IN (3, 9);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_fornecedor,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido, observacoes, uso_interno)
SELECT d.chave, d.empresa, d.numero, '1', 'NF', 101, 1, 'A', 'M', 'N', current_date - 2, current_date - 1, 0, 0,
       d.frete, 0, 0, 0, 0, 0, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'), 1, 'CAIXAS', d.bruto, d.liquido,
       d.observacoes, d.marca
  FROM (VALUES (8201, 1, 8201, 95.00, 640.000, 615.000, 'ENTREGA CONFERIDA NA PORTARIA; LACRE 55102.', NULL),
               (8202, 3, 8202, 210.00, 1450.000, 1402.500,
                'GADO PESADO NA BALANÇA DA FAZENDA.' || chr(10) || 'PAGAMENTO EM TRÊS PARCELAS.', NULL),
               (8203, 9, NULL, 60.00, 380.000, 366.000, 'MERCADORIA RECEBIDA EM CÂMARA FRIA.', NULL),
               (8204, 9, 320, 0.00, 120.000, 118.000, NULL, 'I')
       ) AS d(chave, empresa, numero, frete, bruto, liquido, observacoes, marca);
SELECT setval('norva_mat.sq_nota_entrada',
              greatest(8204, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario, valor_unitario_item,
        valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms, base_calculo_icms, valor_ipi)
SELECT nextval('norva_mat.sq_item_entrada'), n.sequencial_nota_entrada, 7000 + g, n.codigo_empresa, 'UN', 'UN', 8 + g, 8 + g, 8 + g,
       24.9 + g, 24.9 + g, round((8 + g) * (24.9 + g), 2), round((8 + g) * (24.9 + g), 2), 1101, '000', 12,
       round((8 + g) * (24.9 + g), 2), 0
  FROM norva_mat.nota_entrada n
  JOIN generate_series(1, 6) g ON g <= CASE n.sequencial_nota_entrada WHEN 8204 THEN 2 ELSE 6 END
 WHERE n.sequencial_nota_entrada BETWEEN 8201 AND 8204
 ORDER BY n.sequencial_nota_entrada, g;
UPDATE norva_mat.nota_entrada n
   SET total_produtos = i.total, valor_total = i.total + n.frete
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total FROM norva_mat.item_entrada GROUP BY sequencial_nota_entrada) i
 WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada AND n.sequencial_nota_entrada BETWEEN 8201 AND 8204;

INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, codigo_empresa,
        sequencial_especie_titulo, data_emissao, data_vencimento, valor, valor_titulo, origem)
SELECT nextval('norva_fin.sq_titulo_pagar'), n.nota_entrada || '/' || t.parcela, n.sequencial_nota_entrada, n.codigo_empresa,
       1, n.data_emissao, n.data_emissao + 30 * t.parcela, round(n.valor_total / 3, 2), round(n.valor_total / 3, 2), 'M'
  FROM norva_mat.nota_entrada n CROSS JOIN generate_series(1, 3) AS t(parcela)
 WHERE n.sequencial_nota_entrada IN (8201, 8202)
 ORDER BY n.sequencial_nota_entrada, t.parcela;
