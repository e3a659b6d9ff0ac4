-- Fixed assets: asset categories, a brand with its models and a place, for the asset page of the
-- item editor.
INSERT INTO norva_fis.categoria (id_categoria, descricao, calcular_depreciacao, taxa_depreciacao, vida_util)
VALUES (6900, 'MÁQUINAS AGRÍCOLAS', 1, 12.5, 8), (6901, 'IMPLEMENTOS', 1, 0, NULL),
       (6902, 'TERRENOS', 0, 0, NULL);
INSERT INTO norva_fis.marca_bem (id_marca_bem, codigo_marca_bem, descricao)
VALUES (6900, 6900, 'CAMPOVERDE');
INSERT INTO norva_fis.modelo_bem (id_modelo_bem, codigo_modelo_bem, id_marca_bem, descricao)
VALUES (6900, 6900, 6900, 'CV 4X4 110 CV'), (6901, 6901, 6900, 'CV 4X2 75 CV');
INSERT INTO norva_fis.local (id_local, descricao, codigo_objeto_custo)
VALUES (6900, 'GALPÃO DE MÁQUINAS', NULL);

-- The register's keys above and in the other files were given by hand: the sequence goes past
-- them, so the assets a save creates take free keys.
SELECT setval('norva_fis.sq_bem', CAST(max(id_bem) AS bigint)) FROM norva_fis.bem;
