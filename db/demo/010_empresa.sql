-- Demo data of the running database.
INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (1);
INSERT INTO norva.parameters (name) VALUES ('Frigorífico Demonstração');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, ramo_atividade)
VALUES (1, 'Frigorífico Demonstração Ltda', 'Frigo Demo', '11222333000181', 'Frigorífico'),
       (2, 'Agropecuária Demonstração S/A', 'Agro Demo', '44555666000172', 'Agropecuária');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, diferimento)
VALUES ('000', 'Tributada integralmente', 0), ('051', 'Diferimento', 1);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao_st_dief, operacao_st_dief_sem)
VALUES (1101, 'Compra para industrialização', 'E', 10, 11), (1102, 'Compra para comercialização', 'E', 20, 21);
