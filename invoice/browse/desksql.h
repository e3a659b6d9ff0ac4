#pragma once

// The destined-document desk's shared statements.

namespace browse::deskSql {

/// The company's middleware settings, its CNPJ digits, the NF-e environment, the time zone and
/// the state of the company's state (:codigo_empresa).
inline constexpr const char *ParametrosEDoc =
    "SELECT P.XML_USUARIO, LOWER(P.XML_HOST) XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_SENHA,\n"
    "       P.EDOC_SERIE_SCAN, P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR,\n"
    "       NORVA.SO_NUMERO(E.CGC) CNPJ, P.IDENTIFICACAO_AMBIENTE_NFE, ES.FUSO_HORARIO, E.UF\n"
    "  FROM NORVA_NFE.PARAMETROS P\n"
    "  JOIN NORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
    "  LEFT JOIN NORVA_MAT.ESTADO ES ON ES.UF = E.UF\n"
    " WHERE P.CODIGO_EMPRESA = :codigo_empresa";

} // namespace browse::deskSql
