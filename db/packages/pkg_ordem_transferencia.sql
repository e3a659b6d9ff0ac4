-- NORVA_PCP.PKG_ORDEM_TRANSFERENCIA, the part the XML import calls: the box quantities of the
-- transfer orders a document receives. Stand-in: it records its call (the transfer orders are not
-- kept here) and obeys the failure switch; commits nothing.
CREATE SCHEMA IF NOT EXISTS pkg_ordem_transferencia;

CREATE OR REPLACE PROCEDURE pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada(
    p_sequencial_nota_entrada numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada',
                                   CAST(p_sequencial_nota_entrada AS varchar));
END
$$;
