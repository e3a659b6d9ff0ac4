-- Demo fixed observations of the tax lines typed by hand (the header's tax tab, "Adiciona" of the
-- ICMS/IPI lines): exempt ICMS purchases of CFOP 1101 in company 1 (its document 1001), and other
-- ICMS amounts of that CFOP in every company.
INSERT INTO norva_mat.observacao_imposto (id_observacao_imposto, sequencial_natureza_operacao, codigo_tipo_imposto,
       codigo_tipo_tributacao, codigo_empresa, observacao)
VALUES (6501, 1101, 1, 2, 1, 'ISENÇÃO DO ICMS NA AQUISIÇÃO DE GADO EM PÉ PARA ABATE (RICMS, ANEXO I)'),
       (6502, 1101, 1, 3, NULL, 'ICMS DIFERIDO CONFORME REGIME ESPECIAL DO ESTABELECIMENTO');
