-- Electronic-document parameters of the demo companies: the reply delimiter only, so the fiscal
-- middleware stays unconfigured (a check of a typed key names the missing host).
UPDATE norva_fis.empresa SET cgc = '11.222.333/0001-81' WHERE codigo_empresa = 1;
UPDATE norva_fis.empresa SET cgc = '44.555.666/0001-81' WHERE codigo_empresa = 2;
INSERT INTO norva_nfe.parametros (codigo_empresa, edoc_delimitador, identificacao_ambiente_nfe)
VALUES (1, '|', 2), (2, '|', 2);
