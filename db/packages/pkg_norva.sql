-- NORVA.PKG_NORVA: session context of the suite (current company) and the user's rights.
CREATE SCHEMA pkg_norva;

CREATE FUNCTION pkg_norva.get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(CAST(nullif(current_setting('norva.empresa', true), '') AS numeric), 1)
$$;

CREATE PROCEDURE pkg_norva.set_empresa(p_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('norva.empresa', CAST(p_empresa AS text), false);
END
$$;

CREATE FUNCTION pkg_norva.direito(p_coluna text) RETURNS numeric
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    r norva.permissao_usuario;
BEGIN
    SELECT * INTO r FROM norva.permissao_usuario WHERE usuario = upper(session_user);
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    RETURN CASE p_coluna WHEN 'I' THEN r.no_insert WHEN 'U' THEN r.no_update ELSE r.no_delete END;
END
$$;

CREATE FUNCTION pkg_norva.get_no_insert() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT pkg_norva.direito('I') $$;
CREATE FUNCTION pkg_norva.get_no_update() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT pkg_norva.direito('U') $$;
CREATE FUNCTION pkg_norva.get_no_delete() RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT pkg_norva.direito('D') $$;
