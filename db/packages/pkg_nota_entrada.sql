-- NORVA_MAT.PKG_NOTA_ENTRADA, the parts the browse calls: the session's supply mode and the
-- cancellation of a document.
CREATE SCHEMA IF NOT EXISTS pkg_nota_entrada;

CREATE OR REPLACE PROCEDURE pkg_nota_entrada.set_nota_suprimento(p_ativo numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.nota_suprimento', CAST(p_ativo AS text), false);
END
$$;

CREATE OR REPLACE FUNCTION pkg_nota_entrada.get_nota_suprimento() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(CAST(nullif(current_setting('norva.nota_suprimento', true), '') AS numeric), 0)
$$;

-- Cancels an incoming document: situation "C", keeping the previous letter.
CREATE OR REPLACE PROCEDURE pkg_nota_entrada.cancela_nota_suprimentos(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_mat.nota_entrada
       SET situacao_anterior = situacao, situacao = 'C'
     WHERE sequencial_nota_entrada = p_sequencial_nota;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nota de entrada % não encontrada.', p_sequencial_nota;
    END IF;
END
$$;

-- 1 when the document references other documents, else 0.
CREATE OR REPLACE FUNCTION pkg_nota_entrada.verificanotareferenciada(p_sequencial_nota numeric)
RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada.verificanotareferenciada',
                                   CAST(p_sequencial_nota AS varchar));
    RETURN CASE WHEN EXISTS (SELECT 1 FROM norva_mat.nota_entrada_documentos
                              WHERE sequencial_nota_entrada = p_sequencial_nota) THEN 1 ELSE 0 END;
END
$$;

-- Validates a document: replaces its pending divergence rows by what the rules find now, plus the
-- rows norva.validacao_nota_pacote lists for it (tests). A row resolved in the console (SITUACAO
-- "R") is kept, and the same finding is not recorded again beside it. A second session validating
-- the same document waits for the first one's transaction. Commits nothing.
CREATE OR REPLACE PROCEDURE pkg_nota_entrada.validar_nota(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
DECLARE
    r norva_mat.nota_entrada;
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada.validar_nota', CAST(p_sequencial_nota AS varchar));
    -- the document's row lock keeps two validations of one document from doubling its rows
    SELECT * INTO r FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = p_sequencial_nota
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Nota de entrada % não encontrada.', p_sequencial_nota;
    END IF;
    DELETE FROM norva_mat.nota_entrada_divergencia
     WHERE sequencial_nota_entrada = p_sequencial_nota AND coalesce(situacao, 'P') <> 'R';

    INSERT INTO norva_mat.nota_entrada_divergencia
           (id_nota_entrada_divergencia, sequencial_nota_entrada, descricao, valor_a, valor_b, tipo,
            tipo_divergencia, situacao, como_resolver)
    SELECT nextval('norva_mat.sq_nota_entrada_divergencia'), p_sequencial_nota, d.descricao,
           d.valor_a, d.valor_b, d.tipo, d.tipo_divergencia, d.situacao, d.como_resolver
      FROM (SELECT 'Data de emissão não informada.' descricao, NULL valor_a, NULL valor_b,
                   'O' tipo, NULL tipo_divergencia, 'P' situacao,
                   'Informe a data de emissão da nota.' como_resolver, 1 ordem
             WHERE r.data_emissao IS NULL
            UNION ALL
            SELECT 'Data de emissão maior que a data de entrada.',
                   to_char(r.data_emissao, 'DD/MM/YYYY'), to_char(r.data_entrada, 'DD/MM/YYYY'),
                   'O', NULL, 'P', 'Corrija a data de emissão ou a data de entrada da nota.', 2
             WHERE r.data_emissao > r.data_entrada
            UNION ALL
            SELECT v.descricao, v.valor_a, v.valor_b, v.tipo, v.tipo_divergencia, v.situacao,
                   v.como_resolver, 3
              FROM norva.validacao_nota_pacote v
             WHERE v.sequencial_nota_entrada = p_sequencial_nota) d
     WHERE NOT EXISTS (SELECT 1 FROM norva_mat.nota_entrada_divergencia k
                        WHERE k.sequencial_nota_entrada = p_sequencial_nota
                          AND k.situacao = 'R' AND k.tipo = d.tipo AND k.descricao = d.descricao)
     ORDER BY d.ordem, d.descricao;
END
$$;

-- The physical reception of a document per material: what the document brought (QUANTIDADE_NOTA)
-- against what was counted on arrival (QUANTIDADE_RECEPCAO, the items' conferred quantities; an
-- item not counted counts as received in full) and the difference left (DIFERENCA_AJUSTE_MANUAL).
CREATE OR REPLACE FUNCTION pkg_nota_entrada.ppl_divergencia_nota(p_sequencial_nota numeric)
RETURNS TABLE (sequencial_nota_entrada numeric, codigo_material numeric, descricao varchar,
               codigo_unidade_medida varchar, tolerancia numeric, quantidade_nota numeric,
               quantidade_recepcao numeric, diferenca_ajuste_manual numeric, como_resolver varchar)
LANGUAGE sql STABLE AS $$
    SELECT i.sequencial_nota_entrada, i.codigo_material,
           CAST(coalesce(m.descricao, m.nome) AS varchar), CAST(max(i.codigo_unidade_medida) AS varchar),
           CAST(0 AS numeric), sum(coalesce(i.quantidade, 0)),
           sum(coalesce(i.quantidade_conferida, i.quantidade, 0)),
           abs(sum(coalesce(i.quantidade, 0)) - sum(coalesce(i.quantidade_conferida, i.quantidade, 0))),
           CAST(CASE WHEN sum(coalesce(i.quantidade, 0)) <> sum(coalesce(i.quantidade_conferida, i.quantidade, 0))
                     THEN 'Confira a quantidade recebida ou ajuste a entrada.' END AS varchar)
      FROM norva_mat.item_entrada i
      LEFT JOIN norva_mat.material m ON m.codigo_material = i.codigo_material
     WHERE i.sequencial_nota_entrada = p_sequencial_nota
     GROUP BY i.sequencial_nota_entrada, i.codigo_material, m.descricao, m.nome
     ORDER BY i.codigo_material
$$;
