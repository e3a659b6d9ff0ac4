-- NORVA.SET_NLS_PARAMETERS: the session's date and number conventions.
CREATE PROCEDURE norva.set_nls_parameters()
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('orafce.nls_date_format', 'DD/MM/YYYY HH24:MI:SS', false);
END
$$;
