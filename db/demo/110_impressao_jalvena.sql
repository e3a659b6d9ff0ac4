-- Demo documents of the Jalvena note form, for the customer of company 7: 8101 never printed, with
-- twenty-five items over two pages (its first print numbers it from the company's note-number
-- table, 4500 so far, under the table's lock), and 8102 printed before as note 1234567 (the form
-- shows "234567"). A cooperative property for the pre-print dialog to choose:
-- scripts/run --print ex_imprime_nota_entrada_jalvena --key 8101 --output job.txt
UPDATE norva_fin.cliente
   SET endereco = 'AVENIDA MARCELINO PIRES', numero = '3100', bairro = 'CENTRO', cidade = 'DOURADOS', cep = '79800003',
       fone = '(67) 3421-5500', fax = '(67) 3421-5501', inscricao_estadual = '283456780'
 WHERE codigo_cliente = 201;
INSERT INTO norva_coop.propriedade_rural (id_propriedade_rural, endereco, bairro, cidade, cep, uf, inscricao_estadual,
       inscricao_produtor, cnpj)
VALUES (1, 'FAZENDA SANTA RITA, RODOVIA MS-156 KM 12', 'ZONA RURAL', 'ITAPORÃ', '79890000', 'MS', NULL, '283999111',
        '11222333000181');
INSERT INTO norva_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES (7, 4500);

INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, codigo_cliente,
        sequencial_categoria_entrada, situacao, origem, conferida, data_emissao, data_entrada, total_produtos, descontos,
        frete, despesas_acessorias, valor_ipi, substituicao_icms, valor_servico, valor_total, codigo_indice, importada,
        tipo_frete, senha, sequencial_transportadora, especie_volumes, peso_bruto, peso_liquido, observacoes, uso_interno)
SELECT d.chave, 7, d.numero, '1', 'NF', 201, 4, 'A', 'M', 'N', current_date - 2, current_date - 1, 0, 0,
       d.frete, 0, 0, 0, 0, 0, 1, 0, 'C', nextval('norva_mat.sq_senha_nota'), 1, 'CAIXAS', d.bruto, d.liquido,
       d.observacoes, d.marca
  FROM (VALUES (8101, NULL, 180.00, 1320.000, 1290.000, 'DEVOLUÇÃO DE CORTES DO PEDIDO 7710, CONFERIDA NA RECEPÇÃO.', NULL),
               (8102, 1234567, 0.00, 96.000, 92.500, NULL, 'I')
       ) AS d(chave, numero, frete, bruto, liquido, observacoes, marca);
SELECT setval('norva_mat.sq_nota_entrada',
              greatest(8102, (SELECT last_value FROM norva_mat.sq_nota_entrada)));

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario, valor_unitario_item,
        valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, base_calculo_icms, valor_ipi)
SELECT nextval('norva_mat.sq_item_entrada'), n.sequencial_nota_entrada, 7000 + g, 7, 'UN', 'UN', 5 + g, 5 + g, 5 + g,
       21.4 + g, 21.4 + g, round((5 + g) * (21.4 + g), 2), round((5 + g) * (21.4 + g), 2), 1101, '000', 12, 0,
       round((5 + g) * (21.4 + g), 2), 0
  FROM norva_mat.nota_entrada n
  JOIN generate_series(1, 25) g ON g <= CASE n.sequencial_nota_entrada WHEN 8101 THEN 25 ELSE 3 END
 WHERE n.sequencial_nota_entrada IN (8101, 8102)
 ORDER BY n.sequencial_nota_entrada, g;
UPDATE norva_mat.nota_entrada n
   SET total_produtos = i.total, valor_total = i.total + n.frete
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total FROM norva_mat.item_entrada GROUP BY sequencial_nota_entrada) i
 WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada AND n.sequencial_nota_entrada IN (8101, 8102);
