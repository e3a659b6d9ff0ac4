-- NORVA_FIN.DESCRICAO_TITULO: who a payable title is owed to, as its lists name it: the supplier's
-- name, else the customer's, else "TÍTULO " and its number; NULL for an unknown title.
CREATE OR REPLACE FUNCTION norva_fin.descricao_titulo(p_sequencial_titulo_pagar numeric)
RETURNS varchar
LANGUAGE sql STABLE AS $$
    SELECT CAST(coalesce(f.razao_social, c.razao_social, 'TÍTULO ' || t.numero_titulo) AS varchar)
      FROM norva_fin.titulo_pagar t
      LEFT JOIN norva_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
      LEFT JOIN norva_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
     WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar
$$;
