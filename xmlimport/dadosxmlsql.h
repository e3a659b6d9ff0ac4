/*
 * Keeps the SQL as compile-time texts whose values come in through named bind parameters, so a
 * caller has to bind exactly the names after the colons.
 */
#pragma once

// The import dialog's SQL texts.

namespace xmlimport::dadosxmlsql {

// The inner join gives no row when the company lacks either its parameters or its EMPRESA record;
// clienteMiddlewareDaEmpresa treats that as settings not found.
inline constexpr const char *ParametrosEDoc =
    "SELECT P.XML_USUARIO, P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_SENHA,\n"
    "       P.EDOC_SERIE_SCAN, P.EDOC_MOTIVOS_CONTINGENCIA, P.EDOC_DELIMITADOR,\n"
    "       P.IDENTIFICACAO_AMBIENTE_NFE, NORVA.SO_NUMERO(E.CGC) CNPJ\n"
    "  FROM NORVA_NFE.PARAMETROS P\n"
    "  JOIN NORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
    " WHERE P.CODIGO_EMPRESA = :codigo_empresa";

inline constexpr const char *ConsultaNota = "SELECT *\n"
                                            "  FROM NORVA_MAT.NOTA_ENTRADA\n"
                                            " WHERE CODIGO_EMPRESA = :codigo_empresa\n"
                                            "   AND CHAVE_ACESSO_NFE = :chave_acesso";

inline constexpr const char *CNPJDestinatario = "SELECT CGC\n"
                                                "  FROM NORVA_FIS.EMPRESA\n"
                                                " WHERE CODIGO_EMPRESA = :codigo_empresa";

// CPF_CNPJ is compared as stored, so the bound text must have the same punctuation.
inline constexpr const char *Fornecedor =
    "SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, E.UF\n"
    "  FROM NORVA_MAT.FORNECEDOR F\n"
    "  JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
    " WHERE E.CPF_CNPJ = :CGC";

} // namespace xmlimport::dadosxmlsql
