-- NORVA_FIS.PKG_MDE, stand-in: the tax authority's situation of an access key and the manifest of
-- the recipient. Commits nothing.
CREATE SCHEMA IF NOT EXISTS pkg_mde;

-- The reply "code|SITUACAO" for the key: as norva.situacao_chave_pacote lists it (tests), else
-- authorised.
CREATE OR REPLACE FUNCTION pkg_mde.fn_situacao_chave(pn_cod_empresa varchar, pv_tipo_consulta varchar,
                                                     pv_chave varchar)
RETURNS varchar
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_resposta varchar;
BEGIN
    PERFORM norva.registra_chamada('pkg_mde.fn_situacao_chave',
                                   concat_ws(', ', pn_cod_empresa, pv_tipo_consulta, pv_chave));
    SELECT resposta INTO v_resposta FROM norva.situacao_chave_pacote WHERE chave = pv_chave;
    RETURN coalesce(v_resposta, '100|AUTORIZADA');
END
$$;

-- Records a manifest event of the recipient for the key (1 Confirmação da Operação, 2 Ciência da
-- Operação, 3 Desconhecimento, 4 Operação não Realizada) in NORVA_NFE.HISTORICO_MANIFESTO.
CREATE OR REPLACE PROCEDURE pkg_mde.manifesto_mde_individual(pv_manifesto_tipo varchar,
                                                             pv_tipo_consulta varchar,
                                                             pv_chave varchar,
                                                             pv_codigo_empresa numeric,
                                                             pv_justificativa varchar)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_mde.manifesto_mde_individual',
                                   concat_ws(', ', pv_manifesto_tipo, pv_tipo_consulta, pv_chave,
                                             pv_codigo_empresa));
    IF pv_chave IS NULL OR trim(pv_chave) = '' THEN
        RAISE EXCEPTION 'Informe a chave de acesso para manifestar a nota.';
    END IF;
    IF pv_manifesto_tipo IS NULL OR pv_manifesto_tipo NOT IN ('1', '2', '3', '4') THEN
        RAISE EXCEPTION 'Tipo de manifesto inválido: %.', coalesce(pv_manifesto_tipo, '(vazio)');
    END IF;
    INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento, usuario,
                                               justificativa, webservice_retorno)
    VALUES (trim(pv_chave), pv_manifesto_tipo, LOCALTIMESTAMP(0), upper(session_user),
            nullif(pv_justificativa, ''), '135|Evento registrado e vinculado a NF-e');
END
$$;
