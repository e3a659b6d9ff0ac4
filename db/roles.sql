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
  -- the module's login role
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_app') THEN
    CREATE ROLE norva_app LOGIN IN ROLE norva_user;
  END IF;
  -- a second login, for tests of logins and of two sessions
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_test') THEN
    CREATE ROLE norva_test LOGIN IN ROLE norva_user;
  END IF;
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
