-- NORVA_MAT.PKG_NOTA_ENTRADA_CUSTO, stand-in: the freight cost of a document (the call is logged;
-- the distribution is the suite's and is left as it is). Commits nothing.
CREATE SCHEMA IF NOT EXISTS pkg_nota_entrada_custo;

CREATE OR REPLACE PROCEDURE pkg_nota_entrada_custo.gera_custo_nota_frete(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_nota_entrada_custo.gera_custo_nota_frete',
                                   CAST(p_sequencial_nota AS varchar));
END
$$;
