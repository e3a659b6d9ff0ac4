-- NORVA_FIS.PKG_CONTA_CONTABIL: the chart of accounts.
CREATE SCHEMA IF NOT EXISTS pkg_conta_contabil;

-- 1 when another account sums into the account (it is not a posting account), else 0.
CREATE OR REPLACE FUNCTION pkg_conta_contabil.possui_filhos(p_codigo_conta_contabil numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM norva_fis.conta_contabil c
                              WHERE c.codigo_conta_contabil_pai = p_codigo_conta_contabil)
                THEN 1 ELSE 0 END
$$;
