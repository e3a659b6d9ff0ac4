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
