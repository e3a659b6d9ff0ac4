-- NORVA_FIN.PKG_OCORRENCIA_PAGAR, stand-in: who may use an occurrence type of payables.
CREATE SCHEMA IF NOT EXISTS pkg_ocorrencia_pagar;

-- PERMISSAO_USUARIO: 1 when the database user may use the type: it lists no users
-- (norva_fin.ocorrencia_pagar_usuario), or lists this one; 0 otherwise and for an unknown type.
CREATE OR REPLACE FUNCTION pkg_ocorrencia_pagar.permissao_usuario(p_id_ocorrencia_pagar numeric)
RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM norva_fin.ocorrencia_pagar o
                              WHERE o.id_ocorrencia_pagar = p_id_ocorrencia_pagar)
                 AND (NOT EXISTS (SELECT 1 FROM norva_fin.ocorrencia_pagar_usuario u
                                   WHERE u.id_ocorrencia_pagar = p_id_ocorrencia_pagar)
                      OR EXISTS (SELECT 1 FROM norva_fin.ocorrencia_pagar_usuario u
                                  WHERE u.id_ocorrencia_pagar = p_id_ocorrencia_pagar
                                    AND u.usuario = upper(session_user)))
                THEN CAST(1 AS numeric) ELSE CAST(0 AS numeric) END
$$;
