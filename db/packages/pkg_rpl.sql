-- NORVA.PKG_RPL: the session's replication mode (the suite's replication triggers leave the rows a
-- session writes in this mode alone). Kept in the custom setting norva.replicacao, for the session:
-- a transaction that rolls back restores what it was before.
CREATE SCHEMA IF NOT EXISTS pkg_rpl;

CREATE OR REPLACE PROCEDURE pkg_rpl.enable_replication_mode()
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_rpl.enable_replication_mode', NULL);
    PERFORM set_config('norva.replicacao', '1', false);
END
$$;

CREATE OR REPLACE PROCEDURE pkg_rpl.disable_replication_mode()
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_rpl.disable_replication_mode', NULL);
    PERFORM set_config('norva.replicacao', '0', false);
END
$$;

-- 1 while the session is in replication mode, else 0.
CREATE OR REPLACE FUNCTION pkg_rpl.get_replication_mode() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT coalesce(CAST(nullif(current_setting('norva.replicacao', true), '') AS numeric), 0)
$$;
