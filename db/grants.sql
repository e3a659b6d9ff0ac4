-- What the application role may use. Session-private base tables are reached only through their
-- views (which run as the owner), so a session cannot read another session's rows.
DO $$
DECLARE
    s text;
BEGIN
    FOR s IN SELECT nspname FROM pg_namespace
              WHERE nspowner = (SELECT oid FROM pg_roles WHERE rolname = 'norva') LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO norva_user', s);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO norva_user', s);
        EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO norva_user', s);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO norva_user', s);
        EXECUTE format('GRANT EXECUTE ON ALL PROCEDURES IN SCHEMA %I TO norva_user', s);
        -- typed conditions only read
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO norva_consulta', s);
        EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO norva_consulta', s);
    END LOOP;
END
$$;
REVOKE ALL ON norva.clausula_in_sessao FROM norva_user, norva_consulta;
REVOKE ALL ON norva.norva_session_sessao FROM norva_user, norva_consulta;
REVOKE ALL ON norva.permissao_usuario FROM norva_user, norva_consulta;
GRANT SELECT ON norva.permissao_usuario TO norva_user, norva_consulta;
REVOKE ALL ON norva.senha_papel FROM norva_user, norva_consulta;
REVOKE ALL ON FUNCTION norva.define_senha_papel(text, text) FROM PUBLIC, norva_user, norva_consulta;
-- The stand-ins' call log and failure switch: written only through norva.registra_chamada (as the
-- owner) and by the administrative role; sessions read them.
REVOKE ALL ON norva.chamada_pacote, norva.falha_pacote, norva.validacao_nota_pacote,
    norva.validacao_regra_pacote, norva.situacao_chave_pacote, norva.nota_referenciada_pacote
    FROM norva_user, norva_consulta;
GRANT SELECT ON norva.chamada_pacote, norva.falha_pacote, norva.validacao_nota_pacote,
    norva.validacao_regra_pacote, norva.situacao_chave_pacote, norva.nota_referenciada_pacote
    TO norva_user;
-- Functions of schema norva that a login reaches before the role gate: only those that hand out
-- nothing (norva.habilita_papel, sessao_atual, set_nls_parameters); the call log and the suite's
-- helpers need the role.
REVOKE EXECUTE ON FUNCTION norva.registra_chamada(varchar, varchar), norva.so_numero(varchar),
    norva.formata_cnpj(varchar) FROM PUBLIC;
-- The accounting-inconsistency list is private to the session: reached only through its view.
REVOKE ALL ON norva_fis.inconsistencia_contabilizacao_sessao FROM norva_user, norva_consulta;
-- The role gate: logins do not inherit norva_user's rights; before SET ROLE NORVA_USER a login
-- reaches only the names of schema norva, to call norva.habilita_papel (no table is granted).
GRANT USAGE ON SCHEMA norva TO PUBLIC;
