-- NORVA_FIN.VALOR_INDICE and the national-currency test the payables' amounts share. PL/pgSQL, so
-- that each statement is planned once per session: the title list calls them for every title.

-- True for the national currency: the configuration's MOEDA_NACIONAL, or no index at all.
CREATE OR REPLACE FUNCTION norva_fin.indice_nacional(p_codigo_indice numeric) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN p_codigo_indice IS NULL
        OR p_codigo_indice = (SELECT c.moeda_nacional FROM norva.config_norva c LIMIT 1);
END
$$;

-- The value of an index in national currency on a day: its latest rate dated on or before that
-- day (the time of day is not looked at); 1 for the national currency; NULL when the index has no
-- rate that early.
CREATE OR REPLACE FUNCTION norva_fin.valor_indice(p_codigo_indice numeric, p_data timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF norva_fin.indice_nacional(p_codigo_indice) THEN
        RETURN 1;
    END IF;
    RETURN (SELECT c.valor FROM norva_fin.cotacao c
             WHERE c.codigo_indice = p_codigo_indice
               AND c.data < date_trunc('day', p_data) + interval '1 day'
             ORDER BY c.data DESC LIMIT 1);
END
$$;
