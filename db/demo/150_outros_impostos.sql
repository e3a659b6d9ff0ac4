-- Demo data of the other taxes of a document: a withholding at a fixed rate, one of the
-- withholding declaration (DIRF) with the two retention codes it permits, one only for the cattle
-- purchases, one whose base may exceed the document's total; each used by both countries of the
-- demo companies.
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, base_calculo_cumulativa,
       tipo_aliquota_imp_retencao, aliquota_fixa_imp_retencao, incluir_dirf, entrada, permitir_todas_categorias)
VALUES (6550, 'CSRF RETIDO', 1, 0, 'F', 4.65, 0, 1, 1),
       (6551, 'IRRF SERVIÇOS', 1, 0, 'V', NULL, 1, 1, 1),
       (6552, 'FUNRURAL', 1, 0, 'V', NULL, 0, 1, 0),
       (6553, 'ISSQN CUMULATIVO', 0, 1, 'V', NULL, 0, 1, NULL);

INSERT INTO norva_fis.tipo_imposto_categoria_entrada (sequencial_categoria_entrada, codigo_tipo_imposto)
VALUES (1, 6552);

INSERT INTO norva_fis.tipo_retencao_irrf (id_tipo_retencao_irrf, codigo_retencao, descricao)
VALUES (6550, '1708', 'REMUNERAÇÃO DE SERVIÇOS PROFISSIONAIS'),
       (6551, '3280', 'SERVIÇOS DE COOPERATIVAS'),
       (6552, '5952', 'CSRF');
INSERT INTO norva_fis.tipo_imposto_ret_permitido (codigo_tipo_imposto, id_tipo_retencao_irrf)
VALUES (6551, 6550), (6551, 6551);

INSERT INTO norva_fis.pais_tipo_imposto (id_pais, codigo_tipo_imposto)
SELECT p.id_pais, t.codigo_tipo_imposto
  FROM norva_fis.pais p
 CROSS JOIN (VALUES (6550), (6551), (6552), (6553)) AS t(codigo_tipo_imposto)
 WHERE p.codigo_pais IN (55, 1058, 5860);
