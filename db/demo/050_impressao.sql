-- Demo data the dot-matrix layouts print: addresses of the parties, a city, a rural property, a
-- carrier, materials with their fiscal classification, and the items, payable titles, volumes and
-- observations of three documents (1001 and 7701 of company 1, 3001 of company 2, whose producer
-- delivers from his farm). scripts/run --print ex_ImpressaoNotaEntradaNolvaria --key <key of 1001>.
UPDATE norva_mat.natureza_operacao SET nome = descricao;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1556, 'COMPRA DE MATERIAL PARA USO OU CONSUMO', 'COMPRA DE MATERIAL PARA USO OU CONSUMO', 'DE', 'E');

INSERT INTO norva_fin.cidade (id_cidade, descricao, uf)
VALUES (5002704, 'CAMPO GRANDE', 'MS'), (5003207, 'CORUMBÁ', 'MS'), (3550308, 'SÃO PAULO', 'SP');
INSERT INTO norva_fin.cep (cep, codigo_cidade) VALUES ('79002-000', 5002704), ('79300-000', 5003207);

UPDATE norva_ven.entidade e
   SET rg_inscricao = d.ie, endereco = d.endereco, numero = d.numero, bairro = d.bairro, cep = d.cep,
       cidade = d.cidade, uf = d.uf, fone = d.fone
  FROM (VALUES (101, '283456781', 'RODOVIA BR-163 KM 412', 'S/N', 'ZONA RURAL', '79002-000', 'CAMPO GRANDE', 'MS', '(67) 3321-4455'),
               (102, '133456789', 'AVENIDA DAS TORRES', '1500', 'JARDIM AEROPORTO', '78000-000', 'CUIABÁ', 'MT', '(65) 3644-1020'),
               (103, '110042490114', 'RUA DA MOOCA', '742', 'MOOCA', '03103-001', 'SÃO PAULO', 'SP', '(11) 2291-7788'),
               (104, 'ISENTO', 'RUA DOM AQUINO', '55', 'CENTRO', '79300-000', 'CORUMBÁ', 'MS', '(67) 3231-0909')
       ) AS d(codigo, ie, endereco, numero, bairro, cep, cidade, uf, fone)
 WHERE e.codigo_entidade = d.codigo;

INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, inscricao_produtor, endereco, bairro, cep)
VALUES (1, 104, 'FAZENDA SANTA LUZIA', '283990017', 'ESTRADA DO PANTANAL KM 30', 'NHECOLÂNDIA', '79300-000');

INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade, cgc, inscricao_estadual, endereco, numero, cidade, uf, placa_veiculo)
VALUES (1, 'TRANSPORTES RODOSERRA LTDA', 102, '23456789000195', '133456789', 'AVENIDA DAS TORRES', '1500', 'CUIABÁ', 'MT', 'QAB4C21');

INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao)
VALUES (1, '01022990', 'OUTROS BOVINOS VIVOS'), (2, '48191000', 'CAIXAS DE PAPEL OU CARTÃO ONDULADOS'),
       (3, '39191000', 'FITAS AUTOADESIVAS EM ROLOS');
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida, id_classificacao_fiscal)
VALUES (5001, 'BOI GORDO PARA ABATE', 'BOI GORDO PARA ABATE', 'CB', 1),
       (5002, 'VACA GORDA PARA ABATE', 'VACA GORDA PARA ABATE', 'CB', 1),
       (6001, 'CAIXA DE PAPELÃO 60X40X30', 'CAIXA DE PAPELÃO ONDULADO 60X40X30', 'UN', 2),
       (6002, 'FITA ADESIVA 48MMX100M', 'FITA ADESIVA TRANSPARENTE 48MMX100M', 'RL', 3);

-- One warehouse per company, where each material is kept (the items tab lists items of a warehouse).
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (1, 1, 'ALMOXARIFADO CENTRAL'), (2, 2, 'ALMOXARIFADO CENTRAL');
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT m.codigo_material, a.codigo_almoxarifado, 1
  FROM norva_mat.material m CROSS JOIN norva_mat.almoxarifado a
 WHERE m.codigo_material IN (5001, 5002, 6001, 6002) AND a.codigo_almoxarifado IN (1, 2);

INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao, necessita_aprovacao)
VALUES (1, 'TIT', 'TÍTULO A PAGAR', 0), (2, 'ADT', 'ADIANTAMENTO A FORNECEDOR', 0);

-- The documents: which one (company, number), its carrier and load, and its items.
UPDATE norva_mat.nota_entrada n
   SET sequencial_transportadora = d.transportadora, placa_veiculo = d.placa, id_propriedade_rural = d.propriedade,
       quantidade_volumes = d.volumes, especie_volumes = d.especie, peso_bruto = d.bruto, peso_liquido = d.liquido,
       observacoes = d.observacoes
  FROM (VALUES (1, 1001, 1, NULL, NULL, 150, 'CABEÇAS', 73500.000, 72000.000,
                'GADO PARA ABATE IMEDIATO.' || chr(10) || 'GTA 123456 SÉRIE A, EMITIDA EM CAMPO GRANDE.'),
               (1, 7701, NULL, 'FXT2E09', NULL, 120, 'CAIXAS', 310.500, 298.000, NULL),
               (2, 3001, NULL, NULL, 1, 80, 'CABEÇAS', 38400.000, 37600.000, 'ENTRADA DE PRODUTOR RURAL.')
       ) AS d(empresa, numero, transportadora, placa, propriedade, volumes, especie, bruto, liquido, observacoes)
 WHERE n.codigo_empresa = d.empresa AND n.nota_entrada = d.numero;

INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
        unidade_entrada, codigo_unidade_medida, quantidade, quantidade_conversao, quantidade_und, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
        codigo_natureza_operacao, codigo_situacao_tributaria, icms, base_calculo_icms, valor_ipi, detalhes)
SELECT nextval('norva_mat.sq_item_entrada'), n.sequencial_nota_entrada, i.material, n.codigo_empresa, i.unidade,
       i.unidade, i.quantidade,
       i.quantidade, i.quantidade, i.unitario, i.unitario, round(i.quantidade * i.unitario, 2), round(i.quantidade * i.unitario, 2),
       i.cfop, i.cst, i.icms, CASE WHEN i.icms > 0 THEN round(i.quantidade * i.unitario, 2) END, i.ipi, i.detalhes
  FROM (VALUES (1, 1001, 5001, 'CB', 100, 350.00, 1101, '051', 0, 0, NULL),
               (1, 1001, 5002, 'CB', 50, 270.00, 1101, '051', 0, 0, NULL),
               (1, 7701, 6001, 'UN', 100, 5.459, 1556, '000', 18, 0, 'CAIXA 60X40X30 PARDA, LOTE 2207'),
               (1, 7701, 6002, 'RL', 20, 15.00, 1556, '000', 18, 0, NULL),
               (2, 3001, 5001, 'CB', 80, 347.50, 1101, '051', 0, 0, NULL)
       ) AS i(empresa, numero, material, unidade, quantidade, unitario, cfop, cst, icms, ipi, detalhes)
  JOIN norva_mat.nota_entrada n ON n.codigo_empresa = i.empresa AND n.nota_entrada = i.numero
 ORDER BY i.empresa, i.numero, i.material;

INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, codigo_fornecedor,
        codigo_empresa, sequencial_especie_titulo, data_emissao, data_vencimento, valor, valor_titulo, origem)
SELECT nextval('norva_fin.sq_titulo_pagar'), n.nota_entrada || '/' || t.parcela, n.sequencial_nota_entrada, n.codigo_fornecedor,
       n.codigo_empresa, t.especie, n.data_emissao, n.data_emissao + t.dias, t.valor, t.valor, 'M'
  FROM (VALUES (1, 1001, 1, 1, 30, 24250.00), (1, 1001, 2, 1, 60, 24250.00), (1, 7701, 1, 1, 28, 845.90),
               (2, 3001, 1, 2, 0, 5000.00), (2, 3001, 2, 1, 30, 22800.00)
       ) AS t(empresa, numero, parcela, especie, dias, valor)
  JOIN norva_mat.nota_entrada n ON n.codigo_empresa = t.empresa AND n.nota_entrada = t.numero
 ORDER BY t.empresa, t.numero, t.parcela;

-- The allowed PIS/COFINS credit base and type of CFOP 1556, which the item's CFOP exit loads.
INSERT INTO norva_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito) VALUES (1556, 13);
INSERT INTO norva_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito) VALUES (1556, 101);
