-- What earlier imports learned for one supplier (920, CNPJ 55666777000188, entity 9920) of company
-- 73, under two entry categories: 31 "Compra de insumos" and 32 "Devolução de insumos" (a
-- return). Read by the mapping engine's tests; every row is replaced on each load. Supplier 931
-- (CNPJ 99888777000166, entity 9931) is the carrier of the sample CT-e cte400.xml.
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada BETWEEN 93101 AND 93199;
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada BETWEEN 93101 AND 93199;
DELETE FROM norva_mat.material_fornecedor WHERE codigo_fornecedor = 920;
DELETE FROM norva_mat.depara_natureza_operacao WHERE sequencial_categoria_entrada IN (31, 32);
DELETE FROM norva_mat.depara_situacao_tributaria WHERE sequencial_categoria_entrada IN (31, 32);
DELETE FROM norva_mat.depara_situacao_tributaria_ipi WHERE sequencial_categoria_entrada IN (31, 32);
DELETE FROM norva_mat.depara_st_pis_cofins WHERE sequencial_categoria_entrada IN (31, 32);
DELETE FROM norva_mat.parametro_import_xml_cte WHERE sequencial_categoria_entrada IN (31, 32);
DELETE FROM norva_mat.conversao_unidade WHERE codigo_material BETWEEN 3101 AND 3199;
DELETE FROM norva_mat.material WHERE codigo_material BETWEEN 3101 AND 3199;
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada IN (31, 32);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 920;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9920;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 931;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9931;
DELETE FROM norva_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins IN ('50', '70');
DELETE FROM norva_fis.empresa WHERE codigo_empresa = 73;

INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (73, 'Agropecuária Norva S/A', '11222333000181', 'SP');
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (9920, 9920, 'Cerealista Boa Safra Ltda', '1', '55666777000188', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
VALUES (920, 'Cerealista Boa Safra Ltda', '55666777000188', 'SP', 9920);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (9931, 9931, 'Transportes Rápidos Ltda', '1', '99888777000166', 'MT');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
VALUES (931, 'Transportes Rápidos Ltda', '99888777000166', 'MT', 9931);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao)
VALUES (31, 'Compra de insumos', 0), (32, 'Devolução de insumos', 1);

-- 3103 is blocked; 3106 and 3107 were both learned under the code 777.
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta)
VALUES (3101, 'FARELO DE SOJA', 'KG', 77, 'D', 0), (3102, 'UREIA PECUARIA', 'SC', 78, 'D', 0),
       (3103, 'SAL MINERAL', 'SC', NULL, 'B', 0), (3104, 'FRETE SOBRE COMPRAS', 'UN', 90, 'D', 1),
       (3106, 'NUCLEO MINERAL', 'SC', 79, 'D', 0), (3107, 'NUCLEO MINERAL PREMIUM', 'SC', 79, 'D', 0);
-- every material converts from its own unit (the register keeps that row)
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'Quilograma'), ('SC', 'Saco'), ('UN', 'Unidade') ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
       unidade_default)
SELECT codigo_material, codigo_unidade_medida, 1, 1 FROM norva_mat.material
 WHERE codigo_material BETWEEN 3101 AND 3199;
-- the supplier's codes as the save stores them: their digits (EP950 as 950, AB-0012 as 0012)
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor, descricao, codigo_unidade_medida)
VALUES (93101, 920, 3101, '950', 'FARELO DE SOJA', 'KG'), (93102, 920, 3102, '0012', 'UREIA PECUARIA', 'SC'),
       (93103, 920, 3106, '777', 'NUCLEO MINERAL', 'SC'), (93104, 920, 3107, '777', 'NUCLEO MINERAL PREMIUM', 'SC'),
       (93105, 920, 3103, '333', 'SAL MINERAL', 'SC');

INSERT INTO norva_mat.depara_natureza_operacao (id_depara_natureza_operacao, sequencial_categoria_entrada,
       codigo_natureza_operacao_de, codigo_natureza_operacao_para)
VALUES (93101, 31, '5101', 1101), (93102, 31, '6101', 2101), (93103, 31, '5353', 1353),
       (93104, 32, '5101', 1202);
INSERT INTO norva_mat.depara_situacao_tributaria (id_depara_st, sequencial_categoria_entrada, codigo_st_de,
       codigo_st_para)
VALUES (93101, 31, '000', '090'), (93102, 31, '020', '020'), (93103, 31, '010', '010'),
       (93104, 31, '00', '051'), (93105, 31, '40', '040'), (93106, 32, '000', '041');
INSERT INTO norva_mat.depara_situacao_tributaria_ipi (id_depara_st_ipi, sequencial_categoria_entrada,
       codigo_situacao_ipi_de, codigo_situacao_ipi_para)
VALUES (93101, 31, '50', '49'), (93102, 31, '99', '99'), (93103, 31, '53', '03'),
       (93104, 31, '000', '02'), (93105, 32, '50', '01');
-- the codes the mappings and the automatic rules give, as the firm registered them
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1101, 'Compra para industrialização', 'Compra p/ industrialização', 'DE', 'E'),
       (1102, 'Compra para comercialização', 'Compra p/ comercialização', 'DE', 'E'),
       (1202, 'Devolução de venda', 'Devolução de venda', 'DE', 'E'),
       (1353, 'Aquisição de serviço de transporte', 'Aquisição de transporte', 'DE', 'E'),
       (2101, 'Compra para industrialização', 'Compra p/ industrialização', 'FE', 'E'),
       (2102, 'Compra para comercialização', 'Compra p/ comercialização', 'FE', 'E')
ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1), ('010', 'Tributada com ST', 1), ('020', 'Com redução de base', 1),
       ('040', 'Isenta', 2), ('041', 'Não tributada', 2), ('051', 'Diferimento', 3), ('090', 'Outras', 3)
ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('01', 'Entrada tributada com alíquota zero', 'E', 1), ('02', 'Entrada isenta', 'E', 2), ('03', 'Entrada não tributada', 'E', 3),
       ('49', 'Outras entradas', 'E', 3), ('049', 'Outras entradas', 'E', 3), ('99', 'Outras', 'E', 3)
ON CONFLICT DO NOTHING;
-- "50" has default rates; "70" is taxed without any
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao)
VALUES ('70', 'Aquisição sem direito a crédito', 'E', 1) ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.depara_st_pis_cofins (id_depara_st_pis_cofins, sequencial_categoria_entrada,
       codigo_st_pis_cofins_de, codigo_st_pis_cofins_para)
VALUES (93101, 31, '07', '50'), (93102, 32, '07', '70');
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo,
       aliq_cofins_cumulativo)
VALUES ('50', 'Crédito vinculado a receita tributada', 'E', 1, 1.65, 0.65, 7.6, 3);

INSERT INTO norva_mat.parametro_import_xml_cte (id_parametro_import_xml_cte, sequencial_categoria_entrada,
       material_descricao_de, codigo_material, unidade_medida, cst_icms, aliquota_icms, cst_ipi,
       aliquota_ipi, cst_pis_cofins, aliquota_pis, aliquota_cofins)
VALUES (93101, 31, 'FRETE PESO', 3104, 'UN', '000', 12, '03', 0, '50', 1.65, 7.6);

-- Three earlier entries of 3101 with CFOP 1101 from the supplier, the newest (20/02) in the middle.
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, data_entrada,
       codigo_fornecedor)
VALUES (93101, 73, 101, '2026-01-10', 920), (93102, 73, 102, '2026-02-20', 920),
       (93103, 73, 103, '2025-12-01', 920);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_natureza_operacao, situacao_tributaria_ipi, situacao_tributaria_icms, situacao_tributaria_pis)
VALUES (93101, 93101, 3101, 1101, '49', '090', '50'), (93102, 93102, 3101, 1101, '03', '090', '50'),
       (93103, 93103, 3101, 1101, '99', '090', '50');
