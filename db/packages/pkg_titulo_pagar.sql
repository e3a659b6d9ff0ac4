-- NORVA_FIN.PKG_TITULO_PAGAR, stand-in: the items' notes of a document in the observations of its
-- payables. The titles of a document are those allotted to it (NORVA_MAT.VENCIMENTOS_NOTA) and
-- those that name it. Commits nothing.
CREATE SCHEMA IF NOT EXISTS pkg_titulo_pagar;

-- The start of the line the items' notes take in a title's observations.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.marca_itens() RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT CAST('[Itens da nota] ' AS varchar) $$;

-- The observations without the items' line.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.sem_itens(p_observacoes varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(nullif(rtrim(regexp_replace(p_observacoes,
                                            '(^|\n)' || regexp_replace(pkg_titulo_pagar.marca_itens(),
                                                                       '([][\\^$.|?*+(){}])', '\\\1', 'g')
                                                     || '[^\n]*',
                                            '', 'g'),
                             E'\n'), '') AS varchar)
$$;

CREATE OR REPLACE PROCEDURE pkg_titulo_pagar.apagar_itens_obs_titulo(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_titulo_pagar.apagar_itens_obs_titulo',
                                   CAST(p_sequencial_nota AS varchar));
    UPDATE norva_fin.titulo_pagar t
       SET observacoes = pkg_titulo_pagar.sem_itens(t.observacoes)
     WHERE (t.sequencial_titulo_pagar IN (SELECT v.sequencial_titulo_pagar FROM norva_mat.vencimentos_nota v
                                           WHERE v.sequencial_nota_entrada = p_sequencial_nota)
            OR t.sequencial_nota_entrada = p_sequencial_nota)
       AND t.observacoes IS DISTINCT FROM pkg_titulo_pagar.sem_itens(t.observacoes);
END
$$;

-- Adds one line with the notes of the document's items (material and note, in item order) to the
-- observations of its titles, in place of the line an earlier call added; the observations keep
-- what was typed.
CREATE OR REPLACE PROCEDURE pkg_titulo_pagar.concatena_itens_obs_titulo(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_itens varchar;
BEGIN
    PERFORM norva.registra_chamada('pkg_titulo_pagar.concatena_itens_obs_titulo',
                                   CAST(p_sequencial_nota AS varchar));
    SELECT string_agg(concat_ws(' - ', i.codigo_material, trim(i.detalhes)), '; '
                      ORDER BY i.sequencial_item_entrada)
      INTO v_itens
      FROM norva_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota AND nullif(trim(i.detalhes), '') IS NOT NULL;
    UPDATE norva_fin.titulo_pagar t
       SET observacoes = CAST(substr(concat_ws(E'\n', pkg_titulo_pagar.sem_itens(t.observacoes),
                                               pkg_titulo_pagar.marca_itens() || v_itens), 1, 4000)
                              AS varchar)
     WHERE t.sequencial_titulo_pagar IN (SELECT v.sequencial_titulo_pagar FROM norva_mat.vencimentos_nota v
                                          WHERE v.sequencial_nota_entrada = p_sequencial_nota)
        OR t.sequencial_nota_entrada = p_sequencial_nota;
END
$$;
