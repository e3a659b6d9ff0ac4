-- The validation rules the demo companies switched on: a document without items, or whose
-- products total differs from its items, is kept with its divergence when closed.
INSERT INTO norva.validacao_regra_pacote (codigo_empresa, regra)
VALUES (1, 'SEM_ITENS'), (1, 'TOTAL_ITENS'), (2, 'SEM_ITENS'), (2, 'TOTAL_ITENS');
