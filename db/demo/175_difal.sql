-- DIFAL demo: a fiscal classification whose exception imposes the double base over the entry-tax
-- rules, and one without, each with a material bought from another state, kept in every
-- company's warehouse; the interstate purchase CFOP they are typed with.
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao, codigo_ncm,
       possui_excecao_regra_difal, forma_calculo_difal)
VALUES (7050, '02013000', 'CARNES DESOSSADAS DE BOVINO, FRESCAS OU REFRIGERADAS', '0201.30.00', 1, 'D'),
       (7051, '23099090', 'PREPARAÇÕES PARA ALIMENTAÇÃO DE ANIMAIS', '2309.90.90', 0, NULL);
INSERT INTO norva_mat.material (codigo_material, nome, descricao, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
VALUES (7050, 'CONTRAFILÉ BOVINO RESFRIADO', 'CONTRAFILÉ BOVINO RESFRIADO A VÁCUO', 'KG', 7050, 'D', 0, 1),
       (7051, 'RAÇÃO BOVINA 40 KG', 'RAÇÃO PARA BOVINOS DE CORTE SACO 40 KG', 'UN', 7051, 'D', 0, 1);
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (7050, 'KG', 1, 1), (7051, 'UN', 1, 1);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
SELECT m, a.codigo_almoxarifado, 1 FROM (VALUES (7050), (7051)) AS x(m) CROSS JOIN norva_mat.almoxarifado a;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (2102, 'COMPRA PARA COMERCIALIZAÇÃO DE OUTRO ESTADO', 'FE', 'E')
    ON CONFLICT (codigo_natureza_operacao) DO NOTHING;
