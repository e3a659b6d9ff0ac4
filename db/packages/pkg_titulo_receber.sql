-- NORVA_FIN.PKG_TITULO_RECEBER, stand-in: the open amount of a receivable title.
CREATE SCHEMA IF NOT EXISTS pkg_titulo_receber;

-- VALOR_ABERTO: VALOR less what the receipts made up to that moment settled (received less its
-- increases, plus its discounts), never below 0; a receipt reversed by then no longer counts.
-- NULL for an unknown title.
CREATE OR REPLACE FUNCTION pkg_titulo_receber.valor_aberto(p_sequencial_titulo_receber numeric,
                                                           p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT greatest(CAST(0 AS numeric),
                    coalesce(t.valor, 0)
                    - (SELECT coalesce(sum(coalesce(r.valor_liquido, 0) - coalesce(r.juros, 0)
                                           - coalesce(r.multa, 0) + coalesce(r.desconto, 0)
                                           + coalesce(r.abatimento, 0)), 0)
                         FROM norva_fin.recebimento_titulo r
                        WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber
                          AND (p_data IS NULL OR r.data <= p_data)
                          AND (r.data_estorno IS NULL OR (p_data IS NOT NULL AND r.data_estorno > p_data))))
      FROM norva_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = p_sequencial_titulo_receber
$$;
