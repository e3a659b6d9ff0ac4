/*
 * Builds the text of the dot-matrix statements and runs none of them. Each function starts from a
 * fixed skeleton, and the layout's knobs add columns, swap joins or place the program tag. The
 * column aliases stay the same whichever knob is set, because the layouts' field tables find their
 * values by alias. Keys travel as bound parameters; what is spliced in is constant text and the
 * layout's tags.
 */
#include "layoutsql.h"

#include "layout.h"

#include <QStringList>

namespace printing::sql {

namespace {

// The key stays numeric on the server, so the document's primary key finds it.
const QString kKey = QStringLiteral("CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC)");

QString tag(const Layout &layout)
{
    return QString::fromLatin1(layout.programTag);
}

} // namespace

QString companyOfDocument(const Layout &layout)
{
    const QString tagged = layout.guardedCompanyLookup ? tag(layout) + u' ' : QString();
    return QStringLiteral("SELECT %1CODIGO_EMPRESA FROM NORVA_MAT.NOTA_ENTRADA\n"
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = CAST(:nota_entrada AS NUMERIC)")
        .arg(tagged);
}

// Collects the statement line by line. The optional columns stand inside the select list with
// their own comma, so each can drop out; VALOR_IPI closes the list without one and has to stay
// last. Company, category and entity are inner joins: a document lacking one of them gives no row.
QString header(const Layout &layout)
{
    QStringList s;
    s << QStringLiteral("SELECT %1 N.NOTA_ENTRADA, N.CODIGO_EMPRESA,").arg(tag(layout))
      << QStringLiteral("       TO_CHAR(N.DATA_EMISSAO, 'DD/MM/YYYY') DATA_EMISSAO,")
      << QStringLiteral("       TO_CHAR(N.DATA_ENTRADA, 'DD/MM/YYYY') DATA_ENTRADA,");
    if (layout.entryTime)
        s << QStringLiteral("       TO_CHAR(SYSDATE(), 'HH24:MI:SS') HORA_ENTRADA,");
    // numberedDocument looks up USO_INTERNO by name, so a layout that numbers needs this column in
    // its header row.
    if (layout.numbering)
        s << QStringLiteral("       N.USO_INTERNO,");
    // The tax id loses its punctuation because taxIdMask chooses by length: "999.999.999-99" has
    // 14 characters and, left as it is, would count as longer than 11 and take the other mask.
    s << QStringLiteral("       N.TOTAL_PRODUTOS, N.VALOR_TOTAL, N.FRETE, N.DESCONTOS DESCONTO,")
      << QStringLiteral("       N.DESPESAS_ACESSORIAS, N.OBSERVACOES,")
      << QStringLiteral("       CONCAT(TO_CHAR(EN.CODIGO_ENTIDADE, '00000000'), ' - ', EN.NOME) "
                        "RAZAO_SOCIAL_FORNECEDOR,")
      << QStringLiteral("       REPLACE(REPLACE(REPLACE(EN.CPF_CNPJ, '.', ''), '-', ''), '/', '') "
                        "CGC_FORNECEDOR,")
      << QStringLiteral("       NVL(PR.INSCRICAO_PRODUTOR, EN.RG_INSCRICAO) IE_FORNECEDOR,")
      << QStringLiteral("       NVL(PR.DESCRICAO, CONCAT(EN.ENDERECO, ' ', EN.NUMERO)) "
                        "ENDERECO_FORNECEDOR,");
    if (layout.district)
        s << QStringLiteral("       NVL(PR.BAIRRO, EN.BAIRRO) BAIRRO_FORNECEDOR,");
    // Without a carrier the T columns are NULL: the name reads 'O Mesmo', the comparison with
    // 'PROPRIO' is not true, so TIPO_FRETE is 2, and the plate falls to the document's own, then
    // to 'DVS'. The quantities are summed in a subquery, since a join to the items would repeat
    // the document's row.
    s << QStringLiteral("       NVL(PR.CEP, EN.CEP) CEP_FORNECEDOR,")
      << QStringLiteral("       NVL(CI.DESCRICAO, EN.CIDADE) CIDADE_FORNECEDOR, NVL(CI.UF, EN.UF) "
                        "UF_FORNECEDOR,")
      << QStringLiteral("       EN.FONE FONE_FORNECEDOR,")
      << QStringLiteral("       NVL(T.RAZAO_SOCIAL, 'O Mesmo') RAZAO_SOCIAL_TRANSPORTADORA,")
      << QStringLiteral("       T.CGC CGC_TRANSPORTADORA, T.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,")
      << QStringLiteral("       CONCAT(T.ENDERECO, ' ', T.NUMERO) ENDERECO_TRANSPORTADORA,")
      << QStringLiteral("       T.CIDADE CIDADE_TRANSPORTADORA, T.UF UF_TRANSPORTADORA,")
      << QStringLiteral("       CASE WHEN T.RAZAO_SOCIAL = 'PROPRIO' THEN 1 ELSE 2 END TIPO_FRETE,")
      << QStringLiteral("       NVL(T.PLACA_VEICULO, NVL(N.PLACA_VEICULO, 'DVS')) PLACA_CAMINHAO,")
      << QStringLiteral("       (SELECT SUM(I.QUANTIDADE_UND) FROM NORVA_MAT.ITEM_ENTRADA I")
      << QStringLiteral("         WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
                        "QUANTIDADE_VOLUMES,")
      << QStringLiteral("       N.ESPECIE_VOLUMES, N.PESO_BRUTO, N.PESO_LIQUIDO,")
      << QStringLiteral("       NORVA_MAT.F_NATUREZA_OPERACAO(N.SEQUENCIAL_NOTA_ENTRADA) "
                        "CODIGO_NATUREZA_OPERACAO,")
      << QStringLiteral("       NAT.NOME DESCRICAO_NATUREZA_OPERACAO,")
      << QStringLiteral("       NORVA_MAT.F_BASE_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) "
                        "BASE_CALCULO_ICMS,")
      << QStringLiteral("       NORVA_MAT.F_VALOR_ICMS(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,")
      << QStringLiteral("       NORVA_MAT.F_VALOR_IPI(N.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI")
      << QStringLiteral("  FROM NORVA_MAT.NOTA_ENTRADA N")
      << QStringLiteral("  JOIN NORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA")
      << QStringLiteral("  JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA C")
      << QStringLiteral("    ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA");
    // Both branches name the entity EN, so the select list does not depend on the source.
    if (layout.entitySource == EntitySource::Supplier)
        s << QStringLiteral(
                 "  JOIN NORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR")
          << QStringLiteral("  JOIN NORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE");
    else
        s << QStringLiteral("  JOIN NORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = N.CODIGO_CLIENTE")
          << QStringLiteral("  JOIN NORVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = CL.ID_ENTIDADE");
    // The city is reached through the property's CEP only; with no property, CI is NULL and the
    // entity's own city and state are taken.
    s << QStringLiteral("  LEFT JOIN NORVA_PEC.PROPRIEDADE_RURAL PR")
      << QStringLiteral("    ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CEP CP ON CP.CEP = PR.CEP")
      << QStringLiteral("  LEFT JOIN NORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE")
      << QStringLiteral("  LEFT JOIN NORVA_VEN.TRANSPORTADORA T")
      << QStringLiteral("    ON T.SEQUENCIAL_TRANSPORTADORA = N.SEQUENCIAL_TRANSPORTADORA")
      << QStringLiteral("  LEFT JOIN NORVA_MAT.NATUREZA_OPERACAO NAT")
      << QStringLiteral("    ON NAT.CODIGO_NATUREZA_OPERACAO = "
                        "NORVA_MAT.NATUREZA_DEVOLUCAO(N.SEQUENCIAL_NOTA_ENTRADA)")
      << QStringLiteral(" WHERE N.SEQUENCIAL_NOTA_ENTRADA = ") + kKey;
    return s.join(u'\n');
}

// The order uses T.DATA_VENCIMENTO, the date itself, and not the text selected under the same
// name: as text, 05/02 would come before 10/01. Titles due on the same day follow their key, which
// keeps their order fixed from one print to the next.
QString payables(const Layout &layout)
{
    const QString tagged = layout.payablesTagged ? tag(layout) + u' ' : QString();
    return QStringLiteral("SELECT ") + tagged +
           QStringLiteral("T.NUMERO_TITULO, TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY') "
                          "DATA_VENCIMENTO, T.VALOR\n"
                          "  FROM NORVA_FIN.TITULO_PAGAR T\n"
                          "  JOIN NORVA_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = "
                          "T.SEQUENCIAL_ESPECIE_TITULO\n"
                          " WHERE T.SEQUENCIAL_NOTA_ENTRADA = ") +
           kKey +
           QStringLiteral("\n   AND ES.CODIGO_ESPECIE = 'TIT'\n"
                          " ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR");
}

QString items(const Layout &layout)
{
    QStringList s;
    // A layout without an items tag of its own (null) falls back to the program tag. Whichever
    // price column is chosen is aliased VALOR_UNITARIO, so the item columns need not know which it
    // was.
    s << QStringLiteral("SELECT %1 I.QUANTIDADE_UND, I.UNIDADE_ENTRADA, I.%2 VALOR_UNITARIO,")
             .arg(layout.itemsTag ? QString::fromLatin1(layout.itemsTag) : tag(layout),
                  layout.itemUnitPrice ? QStringLiteral("VALOR_UNITARIO")
                                       : QStringLiteral("VALOR_UNITARIO_ITEM"))
      // The code is only printed: as the server writes it, the text of a whole number.
      << QStringLiteral("       I.VALOR_TOTAL, CAST(I.CODIGO_MATERIAL AS VARCHAR) CODIGO_MATERIAL,")
      << QStringLiteral("       NVL(NULLIF(I.DETALHES, ''), M.NOME) DESCRICAO,")
      << QStringLiteral("       I.CODIGO_SITUACAO_TRIBUTARIA, I.ICMS ALIQUOTA_ICMS");
    // The optional columns are appended to the last line with a leading comma, so this has to
    // happen before the FROM line is added. The same knob adds the join to CF below; one without
    // the other is an invalid statement.
    if (layout.classification)
        s.last() += QStringLiteral(", CF.CODIGO_CLASSIFICACAO");
    // A paged layout knows the last item before reading it.
    if (layout.paging.capacity > 0)
        s.last() += QStringLiteral(", COUNT(1) OVER() QTD_ITENS");
    s << QStringLiteral("  FROM NORVA_MAT.ITEM_ENTRADA I")
      << QStringLiteral("  JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL");
    if (layout.classification)
        s << QStringLiteral("  LEFT JOIN NORVA_FIS.CLASSIFICACAO_FISCAL CF")
          << QStringLiteral("    ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL");
    // The + binds tighter than <<, so the key completes the WHERE line instead of becoming a line
    // of its own.
    s << QStringLiteral(" WHERE I.SEQUENCIAL_NOTA_ENTRADA = ") + kKey
      // The item's key keeps materials of the same name in the order they were entered.
      << QStringLiteral(" ORDER BY M.NOME, I.SEQUENCIAL_ITEM_ENTRADA");
    return s.join(u'\n');
}

QString salesParameters()
{
    return QStringLiteral(
        "SELECT * FROM NORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// The mark 'I' is what numberedDocument takes as printed under either policy. The COMMIT ends the
// transaction it runs in, so earlier uncommitted work there is committed too.
QString printMark(const Layout &layout)
{
    return QStringLiteral("UPDATE %1 NORVA_MAT.NOTA_ENTRADA\n"
                          "   SET USO_INTERNO = 'I'\n"
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = %2;\n"
                          "COMMIT;")
        .arg(tag(layout), kKey);
}

} // namespace printing::sql
