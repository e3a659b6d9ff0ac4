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
