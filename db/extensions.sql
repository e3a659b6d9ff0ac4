-- orafce gives the Oracle functions (NVL, DECODE, DUAL, TO_DATE, SYSDATE, TRUNC ...).
CREATE EXTENSION IF NOT EXISTS orafce;

-- orafce's NVL and DECODE take one polymorphic type for every argument, so NVL(NULL, 1) is
-- ambiguous and DECODE(number_param, 0, a, b) finds no function. Oracle converts the search values
-- to the type of the expression and the results to the type of the first result: replace them by
-- versions with a concrete key type and one compatible result type.
DO $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
              WHERE p.pronamespace = 'oracle'::regnamespace AND p.proname IN ('nvl', 'decode') LOOP
        EXECUTE format('ALTER EXTENSION orafce DROP FUNCTION %s', f);
        EXECUTE format('DROP FUNCTION %s', f);
    END LOOP;
END
$$;

CREATE FUNCTION oracle.nvl(anycompatible, anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;

DO $$
DECLARE
    k text;
    pairs int;
    with_default boolean;
    args text;
    body text;
    i int;
BEGIN
    FOREACH k IN ARRAY ARRAY['numeric', 'double precision', 'text', 'timestamp'] LOOP
        FOR pairs IN 1..12 LOOP
            FOREACH with_default IN ARRAY ARRAY[false, true] LOOP
                args := k;
                body := 'SELECT CASE';
                FOR i IN 1..pairs LOOP
                    args := args || ', ' || k || ', anycompatible';
                    body := body || format(' WHEN $1 IS NOT DISTINCT FROM $%s THEN $%s', 2 * i, 2 * i + 1);
                END LOOP;
                IF with_default THEN
                    args := args || ', anycompatible';
                    body := body || format(' ELSE $%s', 2 * pairs + 2);
                END IF;
                body := body || ' END';
                EXECUTE format('CREATE FUNCTION oracle.decode(%s) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS %L',
                               args, body);
            END LOOP;
        END LOOP;
    END LOOP;
END
$$;

-- Oracle's UID: the numeric id of the logged-in user.
CREATE FUNCTION oracle.uid() RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT CAST(oid AS integer) FROM pg_roles WHERE rolname = session_user $$;

-- Oracle's large-object types. Columns declared clob are memo fields for the database layer, which
-- tells them from plain text through the catalog (the wire protocol reports a domain's base type).
CREATE DOMAIN public.clob AS text;
CREATE DOMAIN public.blob AS bytea;

-- Typed conditions run under norva_consulta (db/roles.sql), and what they call must end with
-- their read-only transaction. PostgreSQL lets PUBLIC call functions whose effect outlives it or
-- reaches other sessions: settings (set_config could lift the time-out or switch the role),
-- advisory locks, signalling other backends, orafce's pipes and alerts, dblink. They are taken
-- from PUBLIC; only set_config, which the suite's packages use for their session state, is given
-- back to the module's own roles.
DO $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
              WHERE (p.pronamespace = 'pg_catalog'::regnamespace
                     AND (p.proname IN ('set_config', 'pg_terminate_backend', 'pg_cancel_backend')
                          OR p.proname ~ '^pg_(try_)?advisory_'))
                 OR p.proname ~ '^dblink'
                 OR p.pronamespace IN (SELECT oid FROM pg_namespace WHERE nspname IN ('dbms_pipe', 'dbms_alert'))
    LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    END LOOP;
END
$$;
GRANT EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) TO norva, norva_user;
-- The XML import serialises two saves of one access key with a lock that ends with its
-- transaction; typed conditions (norva_consulta) still cannot take one.
GRANT EXECUTE ON FUNCTION pg_catalog.pg_advisory_xact_lock(integer, integer) TO norva, norva_user;

-- Oracle holds an empty text as NULL, and the layer binds an empty typed value as NULL: in
-- DECODE's one-search form over a text key, an empty search text matches a NULL key, so a filter
-- written "decode(:serie, '', n.serie, :serie)" keeps the row's own column when nothing was typed.
CREATE OR REPLACE FUNCTION oracle.decode(text, text, anycompatible, anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN nullif($1, '') IS NOT DISTINCT FROM nullif($2, '') THEN $3 ELSE $4 END $$;
