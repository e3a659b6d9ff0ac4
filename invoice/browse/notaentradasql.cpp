#include "notaentradasql.h"

#include <QStringList>

namespace browse {

// Returns a DECODE expression rather than a value: coluna is pasted in as SQL, so it has to be an
// expression valid where the result is spliced, such as HM.EVENTO. The numeric and the two-letter
// form of a code give the same text, so '2' and 'CC' both read 'Ciência da Operação'. There is no
// default, so a null or unlisted code yields NULL.
QString eventoDescricao(const QString &coluna)
{
    // The longest description has 23 characters, which fits the VARCHAR(30) both callers cast to.
    // A longer text added here would be cut by those casts.
    return QStringLiteral(
               "DECODE(%1, '1', 'Confirmação da Operação', 'CO', 'Confirmação da Operação', "
               "'2', 'Ciência da Operação', 'CC', 'Ciência da Operação', "
               "'3', 'Desconhecimento', 'DO', 'Desconhecimento', "
               "'4', 'Operação não Realizada', 'OR', 'Operação não Realizada', 'X', 'Desacordo')")
        .arg(coluna);
}

// Assembles one select in clause order: columns, joins, conditions, ordering. Pieces tied to the
// unified generation are spread over all of these, so a column reading MDE or HM depends on the
// lateral joins added much further down under the same flag.
QString notaEntradaListSql(Generation generation)
{
    // Each generation test below uses this flag. Any value other than Unified gets the classic
    // text.
    const bool unified = generation == Generation::Unified;
    QStringList s;
    // N.* brings in all stored columns of the note, including SITUACAO and the foreign keys. The
    // aliases used from here on (FU, EM, O, F, C and so on) are defined in the FROM clause below,
    // so removing a join means removing its columns here too.
    s << QStringLiteral("SELECT /*PRG #1753*/ N.*,") << QStringLiteral("       FU.NOME,")
      << QStringLiteral(
             "       EM.DESCRICAO DESCRICAO_EMPENHO, O.DESCRICAO DESCRICAO_OBJETO_CUSTO,")
      << QStringLiteral("       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.CGC CGC_FORNECEDOR, "
                        "F.CGC_MATRIZ, F.UF UF_FORNECEDOR,")
      << QStringLiteral("       C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.CGC CGC_CLIENTE,")
      << QStringLiteral(
             "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.UF UF_EMPRESA, P.CODIGO_PAIS,")
      << QStringLiteral("       CAST(SUBSTR(T.DESCRICAO, 1, 40) AS VARCHAR(40)) NOME_CATEGORIA,")
      << QStringLiteral("       NVL(T.OBRIGATORIO_TITULO_PAGAR, 0) OBRIGATORIO_TITULO_PAGAR, "
                        "NVL(T.LIVRO_FISCAL, 0) LIVRO_FISCAL,")
      << QStringLiteral("       NVL(T.CONTABILIZAR, 0) CONTABILIZAR, "
                        "NVL(T.REALIZAR_APONTAMENTO_RET_REM, 0) REALIZAR_APONTAMENTO_RET_REM,")
      << QStringLiteral("       T.FRETE EH_FRETE, T.IMPRIME_NOTA_DEVOLUCAO IMPRIME_NOTA,")
      << QStringLiteral("       T.REGISTRO_88_GRF, T.CREDITO_CIAP, T.IMPORTACAO, "
                        "T.EXIGE_ORDEM_COMPRA_ANIMAIS, T.EXIGE_OS_MNT_APLICACAO_DIRETA,");
    // Only the output column depends on the generation. The ENQUADRAMENTO expression further down
    // reads T.DEVOLUCAO in both, which works because the category table is joined in both.
    if (unified)
        s << QStringLiteral("       T.DEVOLUCAO,");
    s << QStringLiteral("       T.NOTA_COMPLEMENTO CATEGORIA_NOTA_COMPLEMENTO,");
    // Repeats the note's own letter under a distinct name, because the unified list later also
    // outputs MDE.SITUACAO_NFE under the name SITUACAO.
    if (unified)
        s << QStringLiteral("       N.SITUACAO SITUACAO_NOTA,");
    // A document whose divergences were discharged reads "FECHADA" whatever its letter; so does an
    // unknown letter.
    if (unified)
        s << QStringLiteral(
            "       CAST(CASE WHEN N.DATA_BAIXA_DIVERGENCIA IS NOT NULL THEN 'FECHADA' ELSE "
            "DECODE(N.SITUACAO, 'A', 'ABERTA', 'D', 'DIVERGÊNCIAS', 'V', 'ADVERTÊNCIAS', 'C', "
            "'CANCELADA', 'R', 'DENEGADA', 'O', 'AG. ANÁLISE', 'L', 'ANALISADO', 'FECHADA') END AS "
            "VARCHAR(20)) DESCRICAO_SITUACAO,");
    else
        s << QStringLiteral(
            "       CAST(CASE WHEN N.DATA_BAIXA_DIVERGENCIA IS NOT NULL THEN 'FECHADA' ELSE "
            "DECODE(N.SITUACAO, 'A', 'ABERTA', 'D', 'DIVERGÊNCIAS', 'V', 'ADVERTÊNCIAS', 'C', "
            "'CANCELADA', 'R', 'DENEGADA', 'FECHADA') END AS VARCHAR(20)) DESCRICAO_SITUACAO,");
    // Supplier and client share one set of output columns. A joined supplier with a CGC gives the
    // code and name; without one they come from the client. For the UF, the city of the note's
    // rural property comes first, and the parties are consulted when that city is not found.
    // TRANSFERENCIA is a scalar count, so a note with three transfer rows still gives one list
    // row, with the value 3.
    s << QStringLiteral("       CASE WHEN F.CGC IS NULL THEN C.CODIGO_CLIENTE ELSE "
                        "F.CODIGO_FORNECEDOR END CODIGO_CLIENTE_FORNECEDOR,")
      << QStringLiteral("       CASE WHEN F.CGC IS NULL THEN C.RAZAO_SOCIAL ELSE F.RAZAO_SOCIAL "
                        "END NOME_CLIENTE_FORNECEDOR,")
      << QStringLiteral("       CASE WHEN PR.ID_PROPRIEDADE_RURAL IS NOT NULL AND "
                        "CIPR.ID_CIDADE IS NOT NULL THEN CIPR.UF")
      << QStringLiteral("            WHEN F.CODIGO_FORNECEDOR IS NULL THEN C.UF ELSE F.UF END "
                        "UF_CLIENTE_FORNECEDOR,")
      << QStringLiteral("       (SELECT COUNT(*) FROM NORVA_MAT.ENTRADA_TRANSFERENCIA ET WHERE "
                        "ET.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) TRANSFERENCIA,")
      << QStringLiteral("       I.DESCRICAO DESCRICAO_INDICE, PR.DESCRICAO DESC_PROPRIEDADE_RURAL,")
      << QStringLiteral("       TR.RAZAO_SOCIAL,")
      << QStringLiteral("       CAST(CASE WHEN B.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL THEN "
                        "'Pedido: ' || B.SEQUENCIAL_PEDIDO || ' - ' || DECODE(B.OPERACAO, 'I', "
                        "'Integral', 'Parcial') END AS VARCHAR(100)) DESC_BOLETIM,")
      << QStringLiteral("       MT.CODIGO_MODALIDADE_TRANSPORTE, "
                        "MT.DESCRICAO_MODALIDADE_TRANSP, NVL(MT.UTILIZA_PLACA, 1) UTILIZA_PLACA,")
      << QStringLiteral("       NVL(MD.CODIGO, MDC.CODIGO) CODIGO_MODELO_DOCUMENTO, "
                        "MD.DESCRICAO DESCRICAO_MODELO_DOCUMENTO,")
      << QStringLiteral("       CAST(SUBSTR(CASE WHEN NFE.EMITENTE = 0 THEN "
                        "NORVA_NFE.DESCRICAO_SITUACAO(NFE.SITUACAO, 'NF')")
      << QStringLiteral("                        ELSE NORVA_NFE.DESCRICAO_SITUACAO(N.SITUACAO, "
                        "'NE') END, 1, 255) AS VARCHAR(255)) DESC_SITUACAO,")
      << QStringLiteral("       CAST(CASE WHEN NFE.EMITENTE = 0 THEN "
                        "NORVA_NFE.DESCRICAO_FORMA_EMISSAO(NVL(NFE.FORMA_EMISSAO, 1)) END AS "
                        "VARCHAR(60)) DESC_FORMA_EMISSAO,")
      << QStringLiteral(
             "       CAST(CASE WHEN NFE.ID_NOTA_FISCAL IS NOT NULL THEN NFE.USUARIO_CRIACAO || ' ' "
             "|| TO_CHAR(NFE.DATA_CRIACAO, 'DD/MM/YYYY HH24:MI') END AS VARCHAR(60)) CRIACAO,")
      << QStringLiteral("       CT.NUMERO_TIMBRADO, CT.DATA_VALIDADE,")
      << QStringLiteral("       NVL(EF.TIPO_ENTIDADE, EC.TIPO_ENTIDADE) TIPO_ENTIDADE,")
      << QStringLiteral("       TI.NUMERO_TITULO, TI.VALOR_TITULO,");
    // Both branches use the same alias, so readers of DESCRICAO_CONTRATO need not know the
    // generation. The unified text is trimmed before it is cut to 250 characters, so leading
    // blanks don't use up the limit.
    if (unified)
        s << QStringLiteral("       CAST(SUBSTR(UPPER(TRIM(CO.DESCRICAO)), 1, 250) AS "
                            "VARCHAR(250)) DESCRICAO_CONTRATO,");
    else
        s << QStringLiteral("       CO.DESCRICAO DESCRICAO_CONTRATO,");
    s << QStringLiteral("       TL.DESCRICAO DESC_TIPO_LIGACAO, GT.DESCRICAO DESC_GRUPO_TENSAO, "
                        "CIO.DESCRICAO CID_ORIG_DESC, CID.DESCRICAO CID_DEST_DESC,");
    // MDE and ULTIMO_EVENTO both read the single event row HM. Event '1' or 'CO' gives
    // 'Sim/Confirmado', another event such as '2' gives 'Sim', and a note without events gives
    // NULL in both columns. The + operators bind tighter than <<, so the cast around
    // eventoDescricao enters the list as one piece.
    if (unified)
        s << QStringLiteral(
                 "       CAST(DECODE(N.IMPORTADA, 1, 'Sim', 'Não') AS VARCHAR(3)) IMPORTADA_D,")
          << QStringLiteral("       CAST(CASE WHEN HM.EVENTO IN ('CO', '1') THEN 'Sim/Confirmado' "
                            "WHEN HM.EVENTO IS NOT NULL THEN 'Sim' END AS VARCHAR(15)) MDE,")
          << QStringLiteral("       CAST(") + eventoDescricao(QStringLiteral("HM.EVENTO")) +
                 QStringLiteral(" AS VARCHAR(30)) ULTIMO_EVENTO,");
    s << QStringLiteral("       NVL(F.FORMA_CALCULO_DIFAL, 'U') FORMA_CALCULO_DIFAL, "
                        "NVL(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO,");
    // For a return category the other party is the client, otherwise the supplier. ENQUADRAMENTO
    // below makes the same choice, so the two should change together.
    if (unified)
        s << QStringLiteral("       CASE WHEN T.DEVOLUCAO = 1 THEN C.ID_ENTIDADE ELSE "
                            "F.ID_ENTIDADE END ID_ENTIDADE,");
    // Yields 2, 1 or 0, with SIMPLES_NACIONAL tested first: on a return, a client with both that
    // flag and CONSUMIDOR_FINAL gets 2, not 1. The value 1 can come only from the return branch; a
    // supplier gives 2 or 0. A missing entity row makes the test unknown and falls through to the
    // next case.
    s << QStringLiteral("       CASE WHEN T.DEVOLUCAO = 1 THEN CASE WHEN EC.SIMPLES_NACIONAL = 1 "
                        "THEN 2 WHEN C.CONSUMIDOR_FINAL = 1 THEN 1 ELSE 0 END")
      << QStringLiteral("            ELSE CASE WHEN EF.SIMPLES_NACIONAL = 1 THEN 2 ELSE 0 END END "
                        "ENQUADRAMENTO,");
    // EXISTS answers yes or no without multiplying the note when several items carry the same
    // access key. The quoted alias keeps its mixed case, so the field has to be requested with
    // exactly that spelling.
    if (unified)
        s << QStringLiteral("       CAST(CASE WHEN EXISTS (SELECT 1 FROM NORVA_VEN.ITEM_MULTICTE "
                            "IM WHERE IM.CTE_CHAVE_ACESSO = N.CHAVE_ACESSO_NFE) THEN 'Sim' ELSE "
                            "'Não' END AS VARCHAR(3)) \"MultiCte\",");
    s << QStringLiteral(
             "       NVL(F.LIMINAR_EXCLUIR_ICMS_BASE_PIS, 0) LIMINAR_EXCLUIR_ICMS_BASE_PIS,")
      << QStringLiteral("       NVL(E.DEDUZ_ICMS_PIS, 0) DEDUZ_ICMS_PIS, NVL(E.DEDUZ_ICMS_COFINS, "
                        "0) DEDUZ_ICMS_COFINS,")
      << QStringLiteral("       NVL(E.DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS, "
                        "NVL(E.DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS,");
    // Reads the destined-document row, which is joined only for the unified generation; in the
    // classic text the alias MDE does not exist.
    if (unified)
        s << QStringLiteral("       MDE.SITUACAO_NFE SITUACAO, MDE.TIPO_CONSULTA ESPECIE, "
                            "MDE.ARQUIVO_XML_INVALIDO,");
    // Returns the parameters as columns, so a row carries the key and period it was selected with.
    // The casts give the bare parameters a definite type. This piece closes the select list and
    // therefore has no trailing comma.
    s << QStringLiteral("       CAST(:CHAVE AS NUMERIC) WP_CHAVE, CAST(:DATA_INICIAL AS TIMESTAMP) "
                        "WP_DATA_INICIAL, CAST(:DATA_FINAL AS TIMESTAMP) WP_DATA_FINAL");
    // Extends the previous piece instead of adding a new one, bringing its own leading comma. It
    // must stay directly after the WP_ columns: a piece inserted between them would receive this
    // text instead.
    if (unified)
        s.last() += QStringLiteral(", CAST(:ELIMINAR_FILTRO_DATA AS INTEGER)");
    // Company, country, category and index are inner joins, so a note lacking one of them
    // disappears from the list. The remaining tables are left joined and just leave their columns
    // null. EF and EC join through F and C, and CIPR through CEPR and PR, so those chains have to
    // keep their order.
    s << QStringLiteral("  FROM NORVA_MAT.NOTA_ENTRADA N")
      << QStringLiteral("  JOIN NORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA")
      << QStringLiteral("  JOIN NORVA_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS")
      << QStringLiteral("  JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA T ON "
                        "T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA")
      << QStringLiteral("  JOIN NORVA_FIN.INDICE I ON I.CODIGO_INDICE = N.CODIGO_INDICE")
      << QStringLiteral(
             "  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE")
      << QStringLiteral("  LEFT JOIN NORVA_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = F.ID_ENTIDADE")
      << QStringLiteral("  LEFT JOIN NORVA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE")
      << QStringLiteral(
             "  LEFT JOIN NORVA_NFE.NOTA_FISCAL NFE ON NFE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL")
      << QStringLiteral("  LEFT JOIN NORVA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = N.CODIGO_EMPENHO")
      << QStringLiteral("  LEFT JOIN NORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = "
                        "N.CODIGO_OBJETO_CUSTO")
      << QStringLiteral("  LEFT JOIN NORVA_FIS.MODELO_DOCUMENTO_EFD MD ON "
                        "MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD")
      << QStringLiteral("  LEFT JOIN NORVA_FIS.MODELO_DOCUMENTO_EFD MDC ON "
                        "MDC.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD")
      << QStringLiteral("  LEFT JOIN NORVA_VEN.V_PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = "
                        "N.ID_PROPRIEDADE_RURAL")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CEP CEPR ON CEPR.CEP = PR.CEP")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CIDADE CIPR ON CIPR.ID_CIDADE = CEPR.CODIGO_CIDADE")
      << QStringLiteral(
             "  LEFT JOIN NORVA_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = N.CODIGO_FUNCIONARIO")
      << QStringLiteral("  LEFT JOIN NORVA_VEN.BOLETIM_OCORRENCIA_DEV B ON "
                        "B.ID_BOLETIM_OCORRENCIA_DEV = N.ID_BOLETIM_OCORRENCIA_DEV")
      << QStringLiteral("  LEFT JOIN NORVA_VEN.TRANSPORTADORA TR ON TR.SEQUENCIAL_TRANSPORTADORA = "
                        "N.SEQUENCIAL_TRANSPORTADORA")
      << QStringLiteral("  LEFT JOIN NORVA_MAT.MODALIDADE_TRANSPORTE MT ON "
                        "MT.ID_MODALIDADE_TRANSPORTE = N.ID_MODALIDADE_TRANSPORTE")
      << QStringLiteral("  LEFT JOIN NORVA_FIS.CONTROLE_TIMBRADO CT ON CT.ID_CONTROLE_TIMBRADO = "
                        "N.ID_CONTROLE_TIMBRADO")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.TITULO_PAGAR TI ON TI.SEQUENCIAL_TITULO_PAGAR = "
                        "N.SEQUENCIAL_TITULO_PAGAR")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CONTRATO CO ON CO.ID_CONTRATO = N.ID_CONTRATO")
      << QStringLiteral("  LEFT JOIN NORVA_FIS.V_TIPO_LIGACAO TL ON TL.CODIGO_TIPO_LIGACAO = "
                        "N.CODIGO_TIPO_LIGACAO")
      << QStringLiteral("  LEFT JOIN NORVA_FIS.V_GRUPO_TENSAO GT ON GT.CODIGO_GRUPO_TENSAO = "
                        "N.CODIGO_GRUPO_TENSAO")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CIDADE CIO ON CIO.ID_CIDADE = N.ORIGEM_FRETE")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CIDADE CID ON CID.ID_CIDADE = N.DESTINO_FRETE");
    // The highest id counts as the latest row. LEFT JOIN with ON TRUE keeps notes that have no
    // match, with null columns. Dropping LIMIT 1 would repeat a note once for each row of its
    // history.
    if (unified) {
        // One destined-document row and one latest event per document, whatever the history holds.
        s << QStringLiteral("  LEFT JOIN LATERAL (SELECT X.SITUACAO_NFE, X.TIPO_CONSULTA, "
                            "X.ARQUIVO_XML_INVALIDO FROM NORVA_FIS.MDE_CONSULTARETORNO X")
          << QStringLiteral("                      WHERE X.CHAVE = N.CHAVE_ACESSO_NFE ORDER BY "
                            "X.ID_MDECONSULTARETORNO DESC LIMIT 1) MDE ON TRUE")
          << QStringLiteral(
                 "  LEFT JOIN LATERAL (SELECT H.EVENTO FROM NORVA_NFE.HISTORICO_MANIFESTO H")
          << QStringLiteral("                      WHERE H.CHAVE_ACESSO = N.CHAVE_ACESSO_NFE ORDER "
                            "BY H.ID_HISTORICO_MANIFESTO DESC LIMIT 1) HM ON TRUE");
    }
    // A CODIGO_EMPRESA of 0 lifts the company choice, but the list of permitted companies still
    // applies. The situation tests form one OR group whose outer parenthesis opens before :ABERTA
    // and closes after the :FECHADA test, so further situations belong between those two. If no
    // flag is 'S', the group is false and the list is empty, even when a single note is asked for
    // through CHAVE.
    s << QStringLiteral(" WHERE N.SEQUENCIAL_NOTA_ENTRADA > 0")
      << QStringLiteral("   AND (N.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)")
      << QStringLiteral("   AND N.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM "
                        "NORVA.EMPRESAS_PERMITIDAS EP)")
      << QStringLiteral("   AND N.ORIGEM IN ('M', 'D', 'R', 'A')")
      << QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM NORVA_VEN.DEVOLUCAO_CLIENTE DC WHERE "
                        "DC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)")
      << QStringLiteral("   AND ((:ABERTA = 'S' AND N.SITUACAO = 'A')")
      << QStringLiteral("     OR (:DIVERGENTE = 'S' AND N.SITUACAO = 'D')")
      << QStringLiteral("     OR (:ADVERTENCIA = 'S' AND N.SITUACAO = 'V')")
      << QStringLiteral("     OR (:CANCELADA = 'S' AND N.SITUACAO = 'C')")
      << QStringLiteral("     OR (:DENEGADA = 'S' AND N.SITUACAO = 'R')");
    // Falls inside the open OR group, so these pieces start with OR and close only their own
    // parenthesis. The classic text has neither parameter, so there is nothing to bind for them
    // there.
    if (unified)
        s << QStringLiteral("     OR (:AG_ANALISE = 'S' AND N.SITUACAO = 'O')")
          << QStringLiteral("     OR (:ANALISADO = 'S' AND N.SITUACAO = 'L')");
    // FECHADA follows the displayed description: a note with letter 'D' and a
    // DATA_BAIXA_DIVERGENCIA matches here as well as under DIVERGENTE. The category test that
    // follows lets everyone see categories with the permission flag 0, while flag 1 requires a row
    // for the session user. That name is compared in upper case, so it must be stored that way. A
    // null flag matches neither branch and hides the note.
    s << QStringLiteral("     OR (:FECHADA = 'S' AND (N.SITUACAO = 'F' OR N.DATA_BAIXA_DIVERGENCIA "
                        "IS NOT NULL)))")
      << QStringLiteral("   AND (T.UTILIZA_PERMISSAO_USUARIO = 0")
      << QStringLiteral("     OR (T.UTILIZA_PERMISSAO_USUARIO = 1 AND EXISTS (SELECT 1 FROM "
                        "NORVA_MAT.CATEGORIA_ENTRADA_USUARIO CU")
      << QStringLiteral("          WHERE CU.SEQUENCIAL_CATEGORIA_ENTRADA = "
                        "T.SEQUENCIAL_CATEGORIA_ENTRADA AND CU.USUARIO = UPPER(SESSION_USER))))");
    // A null SEQUENCIAL_NOTA_ENTRADA switches this condition off. The marker stands after a
    // complete condition, so text put in its place has to begin with its own AND.
    if (unified)
        s << QStringLiteral("   AND (CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC) IS NULL OR "
                            "N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)")
          << QStringLiteral("/*FILTRO*/");
    // With CHAVE 0 the column is compared with itself and every note passes; with 57, say, only
    // note 57 does. A null CHAVE matches nothing, because DECODE then returns null. The opening
    // and closing markers share one line with the condition they enclose.
    s << QStringLiteral("/* este parametro é utilizado por prgs. que chamam este só para "
                        "visualizar os detalhes - não retire-o */")
      << QStringLiteral("/*CHAVE(I)*/  AND N.SEQUENCIAL_NOTA_ENTRADA = "
                        "DECODE(:CHAVE,0,N.SEQUENCIAL_NOTA_ENTRADA,:CHAVE) /*CHAVE(F)*/");
    // Both ends of the period are included, and DATA_ENTRADA is compared as stored, so the time of
    // day in DATA_FINAL counts. The unified text lifts the period when ELIMINAR_FILTRO_DATA is 1;
    // the classic one has no such parameter.
    if (unified)
        s << QStringLiteral("/*DATA(I)*/   AND ((N.DATA_ENTRADA BETWEEN :DATA_INICIAL AND "
                            ":DATA_FINAL) OR (:ELIMINAR_FILTRO_DATA = 1)) /*DATA(F)*/");
    else
        s << QStringLiteral(
            "/*DATA(I)*/   AND N.DATA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*DATA(F)*/");
    // Newest entry date first; the sequence number breaks ties, so notes of the same day keep a
    // stable order.
    s << QStringLiteral(" ORDER BY N.DATA_ENTRADA DESC, N.SEQUENCIAL_NOTA_ENTRADA DESC");
    return s.join(QLatin1Char('\n'));
}

namespace {

// The stored columns the screens edit, in table order, with the value each statement writes when
// it is not the plain parameter.
struct StoredColumn
{
    // Serves as both column name and parameter name. It is read as Latin-1, like the two rules
    // below, so these strings should stay plain ASCII.
    const char *name;
    // A null pointer and an empty string mean different things here, so an entry that only needs a
    // rule for the update must still pass nullptr in this position, as CHAVE_ACESSO_NFE does.
    const char *insertValue = nullptr; // nullptr: ":NAME"; "" = not inserted
    // Independent of the insert rule: the DATA_BAIXA_DIVERGENCIA entry is left out of the insert
    // but updated from its plain parameter.
    const char *modifyValue = nullptr; // nullptr: ":NAME"; "" = not modified
};

// Adding an entry here adds the column to both statements, and the caller must then bind a
// parameter of that name. NVL rules turn a missing amount into 0, and the CODIGO_CLIENTE rules
// store 0 as NULL. The access key rule needs an extra parameter, IMPRIME_NOTA, which is no column
// of this table. Its bare IMPORTADA is the value stored before the update, even though the same
// statement assigns that column: a row changed from 1 to 0 still keeps its key this time.
const StoredColumn kStoredColumns[] = {
    {"SEQUENCIAL_NOTA_ENTRADA", nullptr, ""},
    {"CODIGO_EMPRESA"},
    {"NOTA_ENTRADA"},
    {"SERIE"},
    {"ESPECIE"},
    {"ID_MODELO_DOCUMENTO_EFD"},
    // The key of a note the firm issues, or of an imported one, stays as stored; so it does while
    // the category's flag is unknown.
    {"CHAVE_ACESSO_NFE", nullptr,
     "CASE WHEN CAST(:IMPRIME_NOTA AS NUMERIC) = 0 AND NVL(IMPORTADA, 0) <> 1 THEN "
     ":CHAVE_ACESSO_NFE ELSE CHAVE_ACESSO_NFE END"},
    {"DOCUMENTO"},
    {"NUMERO_COMPLEMENTO"},
    {"SENHA", "NVL(CAST(:SENHA AS NUMERIC), 0)", ""},
    {"IMPORTADA"},
    {"CODIGO_FORNECEDOR", "NULLIF(CAST(:CODIGO_FORNECEDOR AS NUMERIC), 0)"},
    {"CODIGO_CLIENTE", "NULLIF(CAST(:CODIGO_CLIENTE AS NUMERIC), 0)",
     "NULLIF(CAST(:CODIGO_CLIENTE AS NUMERIC), 0)"},
    {"SEQUENCIAL_TRANSPORTADORA"},
    {"CODIGO_FUNCIONARIO"},
    {"ID_PROPRIEDADE_RURAL"},
    {"ID_CONTA_CORRENTE_AGENTE"},
    {"ID_CONTA_CORRENTE_ENTIDADE"},
    {"UF_DESTINO"},
    {"DATA_EMISSAO"},
    {"DATA_ENTRADA"},
    {"VENCIMENTO_PARCELA"},
    {"SEQUENCIAL_CATEGORIA_ENTRADA"},
    {"SITUACAO"},
    {"ORIGEM"},
    {"CONFERIDA", "NVL(CAST(:CONFERIDA AS VARCHAR), 'N')", "NVL(CAST(:CONFERIDA AS VARCHAR), 'N')"},
    {"USUARIO_BAIXA_DIVERGENCIA", ""},
    {"DATA_BAIXA_DIVERGENCIA", ""},
    {"JUSTIFICATIVA_BAIXA_DIVERGEN", ""},
    {"TOTAL_PRODUTOS", "NVL(CAST(:TOTAL_PRODUTOS AS NUMERIC), 0)",
     "NVL(CAST(:TOTAL_PRODUTOS AS NUMERIC), 0)"},
    {"DESCONTOS", "NVL(CAST(:DESCONTOS AS NUMERIC), 0)", "NVL(CAST(:DESCONTOS AS NUMERIC), 0)"},
    {"FRETE", "NVL(CAST(:FRETE AS NUMERIC), 0)", "NVL(CAST(:FRETE AS NUMERIC), 0)"},
    {"DESPESAS_ACESSORIAS", "NVL(CAST(:DESPESAS_ACESSORIAS AS NUMERIC), 0)",
     "NVL(CAST(:DESPESAS_ACESSORIAS AS NUMERIC), 0)"},
    {"VALOR_IPI", "NVL(CAST(:VALOR_IPI AS NUMERIC), 0)", "NVL(CAST(:VALOR_IPI AS NUMERIC), 0)"},
    {"SUBSTITUICAO_ICMS", "NVL(CAST(:SUBSTITUICAO_ICMS AS NUMERIC), 0)",
     "NVL(CAST(:SUBSTITUICAO_ICMS AS NUMERIC), 0)"},
    {"VALOR_SERVICO", "NVL(CAST(:VALOR_SERVICO AS NUMERIC), 0)",
     "NVL(CAST(:VALOR_SERVICO AS NUMERIC), 0)"},
    {"VALOR_TOTAL", nullptr, "NVL(CAST(:VALOR_TOTAL AS NUMERIC), 0)"},
    {"VALOR_IMPOSTO_IMPORTACAO"},
    {"PESO_BRUTO"},
    {"PESO_LIQUIDO"},
    {"QUANTIDADE_VOLUMES"},
    {"ESPECIE_VOLUMES"},
    {"TIPO_FRETE"},
    {"ID_MODALIDADE_TRANSPORTE"},
    {"PLACA_VEICULO"},
    {"UF_PLACA"},
    {"ORIGEM_FRETE"},
    {"DESTINO_FRETE"},
    {"NOTA_COMPLEMENTO"},
    {"SERIE_COMPLEMENTO"},
    {"ID_BOLETIM_OCORRENCIA_DEV"},
    {"REGRA_FINANCEIRA_DEVOLUCAO"},
    {"NOTA_SAIDA"},
    {"CODIGO_EMPENHO"},
    {"CODIGO_OBJETO_CUSTO"},
    {"CODIGO_INDICE"},
    {"RATEIO_MANUAL"},
    {"FORMA_PAGAMENTO"},
    {"ID_RECEPCAO_PRODUTO"},
    {"ID_ORDEM_COMPRA_ANIMAL"},
    {"ID_CONTRATO"},
    {"SEQUENCIAL_TITULO_PAGAR"},
    {"ID_CONTROLE_TIMBRADO"},
    {"TIPO_DOCUMENTOS_RELACIONADOS"},
    {"CODIGO_TIPO_LIGACAO"},
    {"CODIGO_GRUPO_TENSAO"},
    {"VOUCHER", nullptr, ""},
    {"VOUCHER_UTILIZADO", nullptr, ""},
    {"OBSERVACOES"},
};

// Without a rule the result is the parameter itself, so SERIE becomes :SERIE; otherwise the rule
// is copied unchanged. An empty rule would give an empty expression and broken SQL, so callers
// skip those columns first.
QString valueOf(const StoredColumn &c, const char *rule)
{
    return rule ? QString::fromLatin1(rule) : QStringLiteral(":") + QLatin1String(c.name);
}

} // namespace

// Collects names and values in one pass over the column table, so the n-th value always belongs to
// the n-th name.
QString notaEntradaInsertSql()
{
    QStringList names;
    QStringList values;
    for (const StoredColumn &c : kStoredColumns) {
        // The pointer is tested before its first character is read, since most entries have no
        // rule. Skipping here leaves the column out of both lists, and the database then supplies
        // its own default.
        if (c.insertValue && !*c.insertValue)
            continue;
        // Name and value must be added together, after the skip; adding just one of them would
        // shift the later values onto the wrong columns.
        names << QLatin1String(c.name);
        values << valueOf(c, c.insertValue);
    }
    return QStringLiteral("INSERT /*PRG #1753*/ INTO NORVA_MAT.NOTA_ENTRADA\n  (") +
           names.join(QStringLiteral(",\n   ")) + QStringLiteral(")\nVALUES\n  (") +
           values.join(QStringLiteral(",\n   ")) + QStringLiteral(")");
}

// Builds the SET list from the same table as the insert, this time with the modify rules.
// SEQUENCIAL_NOTA_ENTRADA is marked as not modified, so an update cannot renumber a note.
QString notaEntradaModifySql()
{
    QStringList sets;
    for (const StoredColumn &c : kStoredColumns) {
        // Columns skipped here, such as SENHA and VOUCHER, keep their stored value whatever the
        // caller has bound.
        if (c.modifyValue && !*c.modifyValue)
            continue;
        // The + operators are evaluated before <<, so one complete assignment is added, for
        // example SERIE = :SERIE.
        sets << QLatin1String(c.name) + QStringLiteral(" = ") + valueOf(c, c.modifyValue);
    }
    // The row is found through the separate OLD_ parameter, which the caller has to bind with the
    // key of the stored row in addition to the column parameters.
    return QStringLiteral("UPDATE /*PRG #1753*/ NORVA_MAT.NOTA_ENTRADA SET\n  ") +
           sets.join(QStringLiteral(",\n  ")) +
           QStringLiteral("\nWHERE SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
}

// Finds the note by the same OLD_ key parameter as the update. It names no other table, so
// dependent rows are left to the database's own rules.
QString notaEntradaDeleteSql()
{
    return QStringLiteral("DELETE /*PRG #1753*/ FROM NORVA_MAT.NOTA_ENTRADA\nWHERE "
                          "SEQUENCIAL_NOTA_ENTRADA = :OLD_SEQUENCIAL_NOTA_ENTRADA");
}

// Lists the companies the permission function accepts, plus a '<Todas>' row with code 0, the value
// notaEntradaListSql treats as no company choice. The label starts with the code padded to two
// digits, so company 7 shows 07 before its name. The union is wrapped in an outer select so the
// ordering covers the added row too, and the casts give both halves matching types.
QString empresaListSql()
{
    return QStringLiteral("SELECT /*PRG #1753*/ * FROM (\n"
                          "SELECT E.CODIGO_EMPRESA, CAST('(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || "
                          "') ' || E.RAZAO_SOCIAL AS VARCHAR(120)) RAZAO_SOCIAL\n"
                          "  FROM NORVA_FIS.EMPRESA E\n"
                          " WHERE NORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
                          "UNION ALL\n"
                          "SELECT CAST(0 AS NUMERIC), CAST('<Todas>' AS VARCHAR(120))) X\n"
                          " ORDER BY RAZAO_SOCIAL");
}

// Wraps the complete list query as a subquery, so the label and the permission test stay defined
// in one place. Code 0 returns the '<Todas>' row, and a company without permission returns no row.
QString empresaAtualListSql()
{
    return QStringLiteral("SELECT /*PRG #1753*/ * FROM (\n") + empresaListSql() +
           QStringLiteral(") L\n WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// Selects destined documents whose key is not yet on any entry note; that NOT EXISTS test is why
// CADASTRADO can be a constant 'Não'. The issuer is looked up as supplier, client and entity, and
// COALESCE takes the first hit in that order. Each lookup is limited to one row, so two suppliers
// sharing a CGC do not duplicate the document. Carriage returns are stripped from the issuer
// number because they would defeat the comparison.
QString importaXmlSql()
{
    QStringList s;
    // VALORTOTAL prefers the stored total and reads the XML only for a 'CTE' without one. The
    // well-formedness test guards the cast to XML, which would otherwise fail the whole query on a
    // bad text. The prefix c must be mapped to the namespace or the path finds nothing; a missing
    // node gives NULL. TRUNC drops the time, so a document issued at 18:00 on the last day is
    // still within the period.
    s << QStringLiteral("SELECT /*PRG #1753*/ 0 \"check\", MDE.ID_MDECONSULTARETORNO, MDE.CHAVE, "
                        "MDE.SITUACAO_NFE SITUACAO, MDE.SERIE, MDE.NNF,")
      << QStringLiteral("       NORVA.FORMATA_CNPJ(MDE.CNPJ_EMITENTE) CNPJ,")
      << QStringLiteral("       CAST(COALESCE(MDE.NOME_EMITENTE, F.RAZAO_SOCIAL, C.RAZAO_SOCIAL, "
                        "EN.NOME, '<NÃO IDENTIFICADO>') AS VARCHAR(100)) NOMEEMITENTE,")
      << QStringLiteral("       COALESCE(MDE.VALOR_TOTAL, CASE WHEN MDE.TIPO_CONSULTA = 'CTE' AND "
                        "XML_IS_WELL_FORMED_DOCUMENT(X.ARQUIVO_XML) THEN")
      << QStringLiteral(
             "           CAST(CAST((XPATH('//c:cteProc/c:CTe/c:infCte/c:vPrest/c:vTPrest/text()', "
             "CAST(X.ARQUIVO_XML AS XML),")
      << QStringLiteral(
             "                ARRAY[ARRAY['c', 'http://www.portalfiscal.inf.br/cte']]))[1] AS "
             "VARCHAR) AS NUMERIC) END) VALORTOTAL,")
      << QStringLiteral("       MDE.DHEMI DTEMISSAO, MDE.HANDLE, MDE.TIPO_CONSULTA ESPECIE,")
      << QStringLiteral("       CAST(DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não') AS VARCHAR(3)) "
                        "XML, CAST('Não' AS VARCHAR(3)) CADASTRADO,")
      << QStringLiteral("       HM.EVENTO, CAST(") + eventoDescricao(QStringLiteral("HM.EVENTO")) +
             QStringLiteral(" AS VARCHAR(30)) MDEDESCRICAO,")
      << QStringLiteral("       MDE.ARQUIVO_XML_INVALIDO, MDE.CIENCIAOPERACAO_CONFIRMADA,")
      << QStringLiteral("       CAST(CASE WHEN HM.EVENTO IS NULL THEN 'Não' WHEN HM.EVENTO = '1' "
                        "THEN 'Sim/Confirmado' ELSE 'Sim' END AS VARCHAR(15)) \"MDe\",")
      << QStringLiteral("       COALESCE(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE, "
                        "EN.CODIGO_ENTIDADE) CODIGO_CLIENTE_FORNECEDOR,")
      << QStringLiteral("       CAST(CASE WHEN EXISTS (SELECT 1 FROM NORVA_VEN.ITEM_MULTICTE IM "
                        "WHERE IM.CTE_CHAVE_ACESSO = MDE.CHAVE) THEN 'Sim' ELSE 'Não' END AS "
                        "VARCHAR(3)) \"MultiCte\"")
      << QStringLiteral("  FROM NORVA_FIS.MDE_CONSULTARETORNO MDE")
      << QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM NORVA_MAT.FORNECEDOR Y WHERE Y.CGC = "
                        "REPLACE(MDE.CNPJ_EMITENTE, CHR(13), '') LIMIT 1) F ON TRUE")
      << QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM NORVA_FIN.CLIENTE Y WHERE Y.CGC = "
                        "REPLACE(MDE.CNPJ_EMITENTE, CHR(13), '') LIMIT 1) C ON TRUE")
      << QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM NORVA_VEN.ENTIDADE Y WHERE Y.CPF_CNPJ "
                        "= REPLACE(MDE.CNPJ_EMITENTE, CHR(13), '') LIMIT 1) EN ON TRUE")
      << QStringLiteral(
             "  LEFT JOIN LATERAL (SELECT Y.ARQUIVO_XML FROM NORVA_FIS.MDE_XMLNFE Y WHERE "
             "Y.ID_MDECONSULTARETORNO = MDE.ID_MDECONSULTARETORNO LIMIT 1) X ON TRUE")
      << QStringLiteral("  LEFT JOIN LATERAL (SELECT H.EVENTO FROM NORVA_NFE.HISTORICO_MANIFESTO H")
      << QStringLiteral("                      WHERE H.CHAVE_ACESSO = MDE.CHAVE ORDER BY "
                        "H.ID_HISTORICO_MANIFESTO DESC LIMIT 1) HM ON TRUE")
      << QStringLiteral(" WHERE MDE.CODIGO_EMPRESA = :codigo_empresa")
      << QStringLiteral("   AND ((TRUNC(MDE.DHEMI) BETWEEN :data_inicial AND :data_final) OR "
                        "(:ELIMINAR_FILTRO_DATA = 1))")
      << QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA NE WHERE "
                        "NE.CHAVE_ACESSO_NFE = MDE.CHAVE)")
      << QStringLiteral("/*FILTRO*/") << QStringLiteral(" ORDER BY MDE.ID_MDECONSULTARETORNO DESC");
    // The marker ends up on its own line between the last condition and ORDER BY, so a filter
    // placed there must start with AND.
    return s.join(QLatin1Char('\n'));
}

// Joins two sources, the Multi-CTe items and the complementary ones, in a UNION ALL. The column
// and join pieces common to both are built once and inserted in each half, which keeps the columns
// aligned by position. They work in both halves because each names its main table I.
QString multiCteSql()
{
    // Ends with a comma because more columns follow it inside destinado. A letter not listed gives
    // NULL.
    const QString situacao =
        QStringLiteral("CAST(DECODE(I.CTE_SITUACAO, 'A', 'Autorizada', 'C', 'Cancelada', 'G', "
                       "'Denegada', 'D', 'Digitação', 'P', 'Processamento', "
                       "'R', 'Rejeitada', 'T', 'Transmitida', 'V', 'Validada', 'I', 'Incompleta') "
                       "AS VARCHAR(20)) DESCRICAO_CTE_SITUACAO,");
    // Closes the select list of both halves, so it has no trailing comma. It reads I, MDE, F, C
    // and N, which each half must therefore join.
    const QString destinado =
        QStringLiteral("       MDE.CHAVE, MDE.SITUACAO_NFE SITUACAO, MDE.SERIE, MDE.NNF, "
                       "MDE.CNPJ_EMITENTE CNPJ, MDE.NOME_EMITENTE NOMEEMITENTE,\n"
                       "       MDE.VALOR_TOTAL VALORTOTAL, MDE.DHEMI DTEMISSAO, MDE.HANDLE, "
                       "MDE.TIPO_CONSULTA ESPECIE,\n"
                       "       CAST(DECODE(MDE.XML_DOWNLOAD, 'S', 'Sim', 'Não') AS VARCHAR(3)) "
                       "XML, MDE.ARQUIVO_XML_INVALIDO, MDE.CIENCIAOPERACAO_CONFIRMADA,\n"
                       "       NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE) "
                       "CODIGO_CLIENTE_FORNECEDOR,\n       ") +
        situacao +
        QStringLiteral("\n       N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO SITUACAO_NOTA_ENTRADA, "
                       "N.NOTA_ENTRADA DOCUMENTO_NOTA_ENTRADA,\n"
                       "       N.DATA_EMISSAO EMISSAO_NOTA_ENTRADA, N.SERIE SERIE_NOTA_ENTRADA");
    // Has to follow the MDE join, since the client and supplier lookups use its issuer number. The
    // entry note is found by the access key of the item itself, taking the highest sequence number
    // when several notes carry it.
    const QString partes = QStringLiteral(
        "  LEFT JOIN LATERAL (SELECT * FROM NORVA_FIN.CLIENTE Y WHERE Y.CGC = MDE.CNPJ_EMITENTE "
        "LIMIT 1) C ON TRUE\n"
        "  LEFT JOIN LATERAL (SELECT * FROM NORVA_MAT.FORNECEDOR Y WHERE Y.CGC = MDE.CNPJ_EMITENTE "
        "LIMIT 1) F ON TRUE\n"
        "  LEFT JOIN LATERAL (SELECT * FROM NORVA_MAT.NOTA_ENTRADA Y WHERE Y.CHAVE_ACESSO_NFE = "
        "I.CTE_CHAVE_ACESSO\n"
        "                      ORDER BY Y.SEQUENCIAL_NOTA_ENTRADA DESC LIMIT 1) N ON TRUE");
    // Compares whole days, so the last day counts in full; ELIMINAR_FILTRO_DATA set to 1 lifts the
    // period in both halves.
    const QString periodo =
        QStringLiteral("   AND ((TRUNC(I.CTE_DATA_EMISSAO) BETWEEN :data_inicial AND :data_final) "
                       "OR (:ELIMINAR_FILTRO_DATA = 1))");
    QStringList s;
    // The first half keeps items without a destined document, while the second uses an inner
    // lateral join and drops them. NULLs in the second half hold the places of columns that only
    // the first selects, such as SEQUENCIAL_ROMANEIO and CTE_PDF; a column added to one half needs
    // a counterpart at the same position in the other. The filter marker occurs once per half, so
    // a search has to be applied to both. ORDER BY 2 sorts the whole union by the id column.
    s << QStringLiteral("SELECT /*PRG #1753*/ CAST('MultiCTe' AS VARCHAR(25)) TIPO, "
                        "I.ID_ITEM_MULTICTE, I.SEQUENCIAL_ROMANEIO, I.SEQUENCIAL_PEDIDO,")
      << QStringLiteral("       I.INTEGRADO, I.PROTOCOLO_INTEGRACAO, I.PROTOCOLO_INTEGRACAO_CARGA, "
                        "I.TOKEN_NF, I.CTE_NUMERO, I.CTE_SERIE,")
      << QStringLiteral("       I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, I.CTE_SITUACAO, I.CTE_XML, "
                        "I.CTE_PDF, I.CTE_LOG_ERROS, I.CTE_FINALIZADO,")
      << destinado << QStringLiteral("  FROM NORVA_VEN.ITEM_MULTICTE I")
      << QStringLiteral("  LEFT JOIN LATERAL (SELECT * FROM NORVA_FIS.MDE_CONSULTARETORNO Y WHERE "
                        "Y.CHAVE = I.CTE_CHAVE_ACESSO")
      << QStringLiteral(
             "                      ORDER BY Y.ID_MDECONSULTARETORNO DESC LIMIT 1) MDE ON TRUE")
      << partes << QStringLiteral(" WHERE I.CTE_FINALIZADO = 0") << periodo
      << QStringLiteral("/*FILTRO*/") << QStringLiteral("UNION ALL")
      << QStringLiteral("SELECT CAST('MultiCTe Complementar' AS VARCHAR(25)), "
                        "I.ID_MULTICTE_COMPLEMENTAR, NULL, NULL,")
      << QStringLiteral(
             "       I.INTEGRADO, I.PROTOCOLO_INTEGRACAO, NULL, NULL, I.CTE_NUMERO, I.CTE_SERIE,")
      << QStringLiteral("       I.CTE_CHAVE_ACESSO, I.CTE_DATA_EMISSAO, I.CTE_SITUACAO, I.CTE_XML, "
                        "NULL, I.CTE_LOG_ERROS, I.CTE_FINALIZADO,")
      << destinado << QStringLiteral("  FROM NORVA_VEN.MULTICTE_COMPLEMENTAR I")
      << QStringLiteral("  JOIN LATERAL (SELECT * FROM NORVA_FIS.MDE_CONSULTARETORNO Y WHERE "
                        "Y.CHAVE = I.CTE_CHAVE_ACESSO")
      << QStringLiteral(
             "                 ORDER BY Y.ID_MDECONSULTARETORNO DESC LIMIT 1) MDE ON TRUE")
      << partes << QStringLiteral(" WHERE I.CTE_FINALIZADO = 0") << periodo
      << QStringLiteral("/*FILTRO*/") << QStringLiteral(" ORDER BY 2 DESC");
    // Some pieces already contain line breaks, so list entries and text lines match only after
    // this join.
    return s.join(QLatin1Char('\n'));
}

} // namespace browse
