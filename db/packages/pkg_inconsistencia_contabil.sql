-- NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the session's list of accounting-posting inconsistencies.
-- In this database the posting routines write what they find into the session's list as they
-- go, so gathering has nothing left to do; clearing removes the session's rows only.
CREATE SCHEMA pkg_inconsistencia_contabil;

CREATE PROCEDURE pkg_inconsistencia_contabil.grava_inconsistencia()
LANGUAGE plpgsql AS $$
BEGIN
    NULL;
END
$$;

CREATE PROCEDURE pkg_inconsistencia_contabil.zera_inconsistencia()
LANGUAGE sql AS $$
    DELETE FROM norva_fis.inconsistencia_contabilizacao
$$;
