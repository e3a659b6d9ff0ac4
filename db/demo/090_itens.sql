-- Demo data a user needs to type items by hand: the units of measure, each material's own unit
-- and the purchase units it is bought in (a box of 25 packagings, a box of 12 rolls), and its
-- default warehouse.
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('CB', 'CABEÇA'), ('UN', 'UNIDADE'), ('RL', 'ROLO'), ('CX', 'CAIXA'), ('KG', 'QUILOGRAMA');

INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT m.codigo_material, m.codigo_unidade_medida, 1, 1
  FROM norva_mat.material m
 WHERE m.codigo_material IN (5001, 5002, 6001, 6002);
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (6001, 'CX', 25, 0), (6002, 'CX', 12, 0);

UPDATE norva_mat.material SET situacao = 'D', aplicacao_direta = 0, codigo_almoxarifado = 1
 WHERE codigo_material IN (5001, 5002, 6001, 6002);
