-- Cluster roles of the module. Passwords are set by scripts/pg, never here.
DO $$
BEGIN
  -- owner of the suite's schemas (the schema owner NORVA of the suite)
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva') THEN
    CREATE ROLE norva NOLOGIN;
  END IF;
  -- the application role the screens work under
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_user') THEN
    CREATE ROLE norva_user NOLOGIN;
  END IF;
END
$$;

-- Login roles, one per person or program. Members of norva_user that do not inherit its rights:
-- a session holds them only after SET ROLE NORVA_USER, which the host and the module's own
-- connections send once norva.habilita_papel has accepted the installation's role password.
DO $$
DECLARE
  l text;
BEGIN
  FOREACH l IN ARRAY ARRAY[
      'norva_app',   -- the tests' login
      'norva_test',  -- a second login, for tests of two users
      'maria'        -- the demo user of scripts/run
  ] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = l) THEN
      EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT', l);
    END IF;
    -- also on clusters made before the roles stopped inheriting
    EXECUTE format('ALTER ROLE %I NOINHERIT', l);
    IF NOT pg_has_role(l, 'norva_user', 'MEMBER') THEN
      EXECUTE format('GRANT norva_user TO %I', l);
    END IF;
  END LOOP;
END
$$;
-- The role every open of a typed condition runs under (SET LOCAL ROLE in the read-only open): it
-- may only read the lists' tables, and it is a member of no login role, so it can signal no
-- backend. The application role may switch to it (SET ROLE follows the session user's
-- memberships, inheriting or not).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_consulta') THEN
    CREATE ROLE norva_consulta NOLOGIN NOINHERIT;
  END IF;
  IF NOT pg_has_role('norva_user', 'norva_consulta', 'MEMBER') THEN
    GRANT norva_consulta TO norva_user;
  END IF;
END
$$;
