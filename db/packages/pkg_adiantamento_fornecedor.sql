-- NORVA_FIN.PKG_ADIANTAMENTO_FORNECEDOR, stand-in: what a supplier pays back of an advance.
-- Commits nothing.
CREATE SCHEMA IF NOT EXISTS pkg_adiantamento_fornecedor;

-- VALOR_RESSARCIMENTO: the value of the receivable refund titles of the advance; 0 for none (and
-- for a title that names no advance).
CREATE OR REPLACE FUNCTION pkg_adiantamento_fornecedor.valor_ressarcimento(p_id_adiantamento_fornecedor numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v numeric;
BEGIN
    SELECT coalesce(sum(r.valor), 0) INTO v
      FROM norva_fin.titulo_receber r
     WHERE r.id_adiantamento_fornecedor = p_id_adiantamento_fornecedor;
    RETURN v;
END
$$;
