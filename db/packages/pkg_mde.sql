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

-- The scripted outcome of a key (norva_fis.mde_resultado_roteiro): the history row with the reply,
-- the destined row's flags and, for a download (no event), the XML. Nothing for an unscripted key.
CREATE OR REPLACE PROCEDURE pkg_mde.aplica_roteiro(pv_chave varchar, pv_evento varchar,
                                                   pv_justificativa varchar)
LANGUAGE plpgsql AS $$
DECLARE
    r norva_fis.mde_resultado_roteiro%ROWTYPE;
BEGIN
    SELECT * INTO r FROM norva_fis.mde_resultado_roteiro WHERE chave = pv_chave;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    IF r.webservice_retorno IS NOT NULL THEN
        INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento, data_evento, usuario,
                                                   justificativa, webservice_retorno)
        VALUES (pv_chave, nullif(pv_evento, ''), LOCALTIMESTAMP(0), upper(session_user),
                nullif(pv_justificativa, ''), r.webservice_retorno);
    END IF;
    IF coalesce(pv_evento, '') <> '' THEN
        UPDATE norva_fis.mde_consultaretorno
           SET cienciaoperacao_confirmada = coalesce(r.cienciaoperacao_confirmada, cienciaoperacao_confirmada)
         WHERE chave = pv_chave;
        RETURN;
    END IF;
    UPDATE norva_fis.mde_consultaretorno
       SET xml_download = coalesce(r.xml_download, xml_download),
           xml_exportado = coalesce(r.xml_exportado, xml_exportado),
           arquivo_xml_invalido = coalesce(r.arquivo_xml_invalido, arquivo_xml_invalido)
     WHERE chave = pv_chave;
    IF r.arquivo_xml IS NOT NULL THEN
        DELETE FROM norva_fis.mde_xmlnfe WHERE chave = pv_chave;
        INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml, arquivo_zip_nome)
        SELECT id_mdeconsultaretorno, chave, r.arquivo_xml, chave || '.zip'
          FROM norva_fis.mde_consultaretorno WHERE chave = pv_chave;
    END IF;
END
$$;

-- The manifest event of the recipient (pv_manifesto 1 to 4) or, with no event, the request of the
-- key's XML, answered from the key's script.
CREATE OR REPLACE PROCEDURE pkg_mde.pr_executar_mde(pn_cod_empresa numeric, pv_tipo_consulta varchar,
                                                    pv_chave varchar, pv_manifesto varchar,
                                                    pv_justificativa varchar,
                                                    pv_manifesto_terc varchar,
                                                    pv_xml_invalido_resolve varchar)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_mde.pr_executar_mde',
                                   concat_ws(', ', pn_cod_empresa, pv_tipo_consulta, pv_chave,
                                             coalesce(pv_manifesto, ''), coalesce(pv_manifesto_terc, ''),
                                             coalesce(pv_xml_invalido_resolve, '')));
    IF pv_chave IS NULL OR trim(pv_chave) = '' THEN
        RAISE EXCEPTION 'Informe a chave de acesso para manifestar a nota.';
    END IF;
    IF coalesce(pv_manifesto, '') NOT IN ('', '1', '2', '3', '4') THEN
        RAISE EXCEPTION 'Tipo de manifesto inválido: %.', pv_manifesto;
    END IF;
    CALL pkg_mde.aplica_roteiro(trim(pv_chave), pv_manifesto, pv_justificativa);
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
    IF EXISTS (SELECT 1 FROM norva_fis.mde_resultado_roteiro WHERE chave = trim(pv_chave)) THEN
        -- A CT-e's only event is the disagreement.
        CALL pkg_mde.aplica_roteiro(trim(pv_chave),
                                    CASE WHEN pv_tipo_consulta = 'CTE' THEN 'X' ELSE pv_manifesto_tipo END,
                                    pv_justificativa);
        RETURN;
    END IF;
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
