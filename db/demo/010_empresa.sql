-- Demo data of the running database. Names in upper case, as the suite stores them; tax ids with
-- valid check digits.
INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (1);
INSERT INTO norva.parameters (name) VALUES ('FRIGORÍFICO DEMONSTRAÇÃO');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, ramo_atividade)
VALUES (1, 'FRIGORÍFICO DEMONSTRAÇÃO LTDA', 'FRIGO DEMO', '11222333000181', 'FRIGORÍFICO'),
       (2, 'AGROPECUÁRIA DEMONSTRAÇÃO S/A', 'AGRO DEMO', '44555666000181', 'AGROPECUÁRIA');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, diferimento)
VALUES ('000', 'TRIBUTADA INTEGRALMENTE', 0), ('051', 'DIFERIMENTO', 1);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao_st_dief, operacao_st_dief_sem)
VALUES (1101, 'COMPRA PARA INDUSTRIALIZAÇÃO', 'E', 10, 11), (1102, 'COMPRA PARA COMERCIALIZAÇÃO', 'E', 20, 21);
