#pragma once

// The statements of the manifest, the forced download and their replies. Every key is bound.

namespace browse::manifestoSql {

/// The key's highest history id before a call (0 when it has none): only a newer row is the
/// call's reply.
inline constexpr const char *UltimoHistorico =
    R"SQL(SELECT COALESCE(MAX(ID_HISTORICO_MANIFESTO), 0) ID_HISTORICO_MANIFESTO
  FROM NORVA_NFE.HISTORICO_MANIFESTO
 WHERE CHAVE_ACESSO = CAST(:chave AS VARCHAR))SQL";

/// `Q_ResultadoCiencia`: the reply of the key's latest history row newer than :id_anterior.
inline constexpr const char *ResultadoCiencia =
    R"SQL(SELECT WEBSERVICE_RETORNO
  FROM NORVA_NFE.HISTORICO_MANIFESTO
 WHERE CHAVE_ACESSO = CAST(:chave AS VARCHAR)
   AND ID_HISTORICO_MANIFESTO > CAST(:id_anterior AS NUMERIC)
 ORDER BY ID_HISTORICO_MANIFESTO DESC
 LIMIT 1)SQL";

/// The NF-e manifest (an event) or the XML request (no event); the block commits the session.
inline constexpr const char *ExecutarMde =
    R"SQL(CALL PKG_MDE.PR_EXECUTAR_MDE(CAST(:pn_cod_empresa AS NUMERIC),
                              CAST(:pv_tipo_consulta AS VARCHAR),
                              CAST(:pv_chave AS VARCHAR),
                              CAST(:pv_manifesto AS VARCHAR),
                              CAST(:pv_justificativa AS VARCHAR),
                              CAST(:pv_manifesto_terc AS VARCHAR),
                              CAST(:pv_xml_invalido_resolve AS VARCHAR));
COMMIT;)SQL";

/// The CT-e's disagreement; the block commits the session.
inline constexpr const char *ManifestoIndividual =
    R"SQL(CALL PKG_MDE.MANIFESTO_MDE_INDIVIDUAL(CAST(:pv_manifesto_tipo AS VARCHAR),
                                       CAST(:pv_tipo_consulta AS VARCHAR),
                                       CAST(:pv_chave AS VARCHAR),
                                       CAST(:pv_codigo_empresa AS NUMERIC),
                                       CAST(:pv_justificativa AS VARCHAR));
COMMIT;)SQL";

/// `Q_ResultadoDownload`: the destined row's flags and stored XML of the key (no row without a
/// stored XML) and the reply of its latest history row.
inline constexpr const char *ResultadoDownload =
    R"SQL(SELECT MDE.XML_DOWNLOAD, MDE.XML_EXPORTADO, MDE.ARQUIVO_XML_INVALIDO, MDE.CNPJ_EMITENTE,
       X.ARQUIVO_ZIP_NOME, X.ARQUIVO_XML,
       (SELECT H.WEBSERVICE_RETORNO
          FROM NORVA_NFE.HISTORICO_MANIFESTO H
         WHERE H.CHAVE_ACESSO = MDE.CHAVE
         ORDER BY H.ID_HISTORICO_MANIFESTO DESC
         LIMIT 1) WEBSERVICE_RETORNO
  FROM NORVA_FIS.MDE_CONSULTARETORNO MDE
  JOIN NORVA_FIS.MDE_XMLNFE X ON X.ID_MDECONSULTARETORNO = MDE.ID_MDECONSULTARETORNO
 WHERE MDE.CHAVE = CAST(:chave AS VARCHAR)
 LIMIT 1)SQL";

} // namespace browse::manifestoSql
