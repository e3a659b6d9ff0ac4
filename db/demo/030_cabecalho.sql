-- Demo data the header editor reads: configuration switches, the energy bill lists and the
-- companies' defaults, tax types, the purchase workflow (inactive) and the freight modalities.
UPDATE norva.config_norva
   SET gerar_item_entrada = 1, visualiza_numero_complemento = 1, documento_nota_entrada = 1,
       utiliza_objeto_custo_entrada = 1, data_sistema_custo_ne = CAST(current_date - 365 AS timestamp),
       plano_contas_unificado = 0;

INSERT INTO norva_fis.v_tipo_ligacao (codigo_tipo_ligacao, descricao)
VALUES (1, 'MONOFÁSICA'), (2, 'BIFÁSICA'), (3, 'TRIFÁSICA');
INSERT INTO norva_fis.v_grupo_tensao (codigo_grupo_tensao, descricao)
VALUES (1, 'A1 - ALTA TENSÃO (230 KV OU MAIS)'), (2, 'A4 - ALTA TENSÃO (2,3 KV A 25 KV)'),
       (3, 'B1 - RESIDENCIAL'), (4, 'B3 - DEMAIS CLASSES');

INSERT INTO norva_mat.parametro_materiais (codigo_empresa, codigo_tipo_ligacao, codigo_grupo_tensao,
                                           permite_baixar_divergencia_ne)
VALUES (1, 3, 2, 0), (2, 0, 0, 0);

INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte)
VALUES (1, 'ICMS', 0), (2, 'IPI', 0), (3, 'PIS', 0), (4, 'COFINS', 0), (5, 'IRRF', 1),
       (6, 'INSS', 1), (11, 'ISS', 0);

INSERT INTO norva_ger.grupo_workflow (id_grupo_workflow, id_tabela_base, descricao, ativo)
VALUES (1, 1, 'APROVAÇÃO DE COMPRAS', 0);

INSERT INTO norva_fis.modalidade_frete_nfe (codigo, descricao)
VALUES (0, 'CONTRATAÇÃO DO FRETE POR CONTA DO REMETENTE (CIF)'),
       (1, 'CONTRATAÇÃO DO FRETE POR CONTA DO DESTINATÁRIO (FOB)'),
       (2, 'CONTRATAÇÃO DO FRETE POR CONTA DE TERCEIROS'),
       (3, 'TRANSPORTE PRÓPRIO POR CONTA DO REMETENTE'),
       (4, 'TRANSPORTE PRÓPRIO POR CONTA DO DESTINATÁRIO'),
       (9, 'SEM OCORRÊNCIA DE TRANSPORTE');

INSERT INTO norva_mat.estado (uf, nome, codigo_orgao_sefaz)
VALUES ('MS', 'MATO GROSSO DO SUL', 50), ('MT', 'MATO GROSSO', 51), ('SP', 'SÃO PAULO', 35), ('PR', 'PARANÁ', 41);
