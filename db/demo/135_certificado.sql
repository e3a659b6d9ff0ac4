-- The sanitary certificate and transit guide of outgoing invoice 8501 of company 1: its company's
-- inspection number and address, the certificate defaults of its sales parameters, three products
-- (two edible, a hide that is not) and one line typed by hand.
UPDATE norva_fis.empresa
   SET sif = '4507', endereco = 'RODOVIA BR-163 KM 268', cidade = 'DOURADOS', uf = coalesce(uf, 'MS')
 WHERE codigo_empresa = 1;
UPDATE norva_ven.parametros
   SET serie_certificado = 2, graus_certificado = -18, vias_certificado = 4, informar_numero_sif = 1,
       imprime_dados_certificado = 0
 WHERE codigo_empresa = 1;
UPDATE norva_fin.cliente
   SET endereco = coalesce(endereco, 'AVENIDA AFONSO PENA'), numero = coalesce(numero, '1500'),
       cidade = coalesce(cidade, 'CAMPO GRANDE')
 WHERE codigo_cliente = 201;

INSERT INTO norva_ven.produto (sequencial_produto, descricao, descricao_certificado, especie_volume, comestivel,
        codigo_produto_sif)
VALUES (8501, 'TRASEIRO BOVINO', 'CARNE BOVINA RESFRIADA - TRASEIRO', 'CAIXAS', 1, '4507-01'),
       (8502, 'DIANTEIRO BOVINO', 'CARNE BOVINA RESFRIADA - DIANTEIRO', 'CAIXAS', 1, '4507-02'),
       (8503, 'COURO BOVINO SALGADO', NULL, 'FARDOS', 0, '4507-90');

INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, especie, serie, situacao,
        codigo_cliente, data_saida, data_emissao, marca)
VALUES (8501, 1, 18501, 'NF', '1', 'I', 201, date_trunc('day', localtimestamp), date_trunc('day', localtimestamp),
        'FRIGO DEMO');
INSERT INTO norva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida, sequencial_produto,
        descricao, unidade, quantidade, peso)
VALUES (8501, 8501, 8501, 'TRASEIRO BOVINO', 'CX', 40, 1012.500),
       (8502, 8501, 8501, 'TRASEIRO BOVINO', 'CX', 12, 301.250),
       (8503, 8501, 8502, 'DIANTEIRO BOVINO', 'CX', 30, 748.000),
       (8504, 8501, 8503, 'COURO BOVINO SALGADO', 'FD', 6, 420.000),
       (8505, 8501, NULL, 'SEBO BOVINO', 'KG', 1, 250.000);
