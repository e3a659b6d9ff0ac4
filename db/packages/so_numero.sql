-- NORVA.SO_NUMERO: the digits of a text, in order (NULL when it has none, as Oracle's empty text).
CREATE OR REPLACE FUNCTION norva.so_numero(p_texto varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '') AS varchar)
$$;
