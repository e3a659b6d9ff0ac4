-- NORVA_FIN.PROCURA_CONTA_EMPENHO: the ledger account (CODIGO_CONTA_CONTABIL) a commitment posts
-- to for a company and cost object. With the unified chart of accounts (plano_contas_unificado 1)
-- the commitment is an account number: the account of that CONTA of the company, else of a company
-- it is a branch of. Otherwise NORVA_GER.EMPENHO_CONTA: the row of the cost object, else the
-- company's row without cost object. NULL when none matches.
CREATE OR REPLACE FUNCTION norva_fin.procura_conta_empenho(p_codigo_empenho numeric,
                                                           p_codigo_empresa numeric,
                                                           p_codigo_objeto_custo numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN (SELECT c.plano_contas_unificado FROM norva.config_norva c LIMIT 1) = 1
                THEN (SELECT cc.codigo_conta_contabil FROM norva_fis.conta_contabil cc
                       WHERE cc.conta = p_codigo_empenho
                         AND (cc.codigo_empresa = p_codigo_empresa
                              OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM norva_fis.filial f
                                                        WHERE f.codigo_empresa_filial = p_codigo_empresa))
                       ORDER BY cc.codigo_empresa = p_codigo_empresa DESC, cc.codigo_conta_contabil
                       LIMIT 1)
                ELSE (SELECT ec.codigo_conta_contabil FROM norva_ger.empenho_conta ec
                       WHERE ec.codigo_empenho = p_codigo_empenho AND ec.codigo_empresa = p_codigo_empresa
                         AND (ec.codigo_objeto_custo = p_codigo_objeto_custo OR ec.codigo_objeto_custo IS NULL)
                       ORDER BY ec.codigo_objeto_custo IS NULL, ec.codigo_conta_contabil
                       LIMIT 1) END
$$;
