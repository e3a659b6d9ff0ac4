/*
 * Holds the SQL of the print-time numbering as text, with the policy's tags put in; locking,
 * reading and writing are separate statements that the caller runs in that order within one
 * transaction.
 */
#include "numberingsql.h"

#include "numbering.h"

namespace printing::sql {

namespace {

// The tag must not be null, as its first character is read; "" gives no text and no space.
QString tagged(const char *tag)
{
    return *tag ? QString::fromLatin1(tag) + u' ' : QString();
}

} // namespace

// A missing customer or carrier comes back as 0, not NULL.
QString documentParty(const QString &tag)
{
    return QStringLiteral(R"sql(SELECT %1 NVL(N.CODIGO_CLIENTE, 0) CODIGO_CLIENTE,
       NVL(N.SEQUENCIAL_TRANSPORTADORA, 0) SEQUENCIAL_TRANSPORTADORA
  FROM NORVA_MAT.NOTA_ENTRADA N
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = CAST(:sequencial_nota_entrada AS NUMERIC))sql")
        .arg(tag);
}

// The system's block ("Begin lock table ...; End;") is this one statement inside the unit.
QString lockNumbers()
{
    return QStringLiteral("LOCK TABLE norva_mat.nota_saida_sequencia IN EXCLUSIVE MODE");
}

QString nextNumber(const NumberingPolicy &policy)
{
    // With 41 as the highest number stored this gives 42; with no row for the company it gives
    // NULL.
    return QStringLiteral("Select %1Max(sequencia_nota) + 1 proxima_nota \n"
                          "  from norva_mat.nota_saida_sequencia \n"
                          " where codigo_empresa = CAST(:empresa AS NUMERIC) ")
        .arg(tagged(policy.nextNumberTag));
}

// The system's block without its BEGIN and END: the unit around it is the transaction.
QString numberingBlock(const NumberingPolicy &policy, bool withProperty)
{
    QString s = QStringLiteral(" UPDATE %1NORVA_MAT.NOTA_SAIDA_SEQUENCIA \n"
                               "    SET SEQUENCIA_NOTA = :nota     \n"
                               "  WHERE CODIGO_EMPRESA = :empresa; \n"
                               " UPDATE NORVA_MAT.NOTA_ENTRADA \n"
                               "    SET USO_INTERNO  = 'I',  \n"
                               "        NOTA_ENTRADA = :nota   \n")
                    .arg(tagged(policy.sequenceUpdateTag));
    // Begins with its comma because it continues the SET list, so it has to stay between the SET
    // and the WHERE.
    if (withProperty)
        s += QStringLiteral("     , ID_PROPRIEDADE_RURAL = :propriedade\n");
    // The ledger rows are found through the document's items, by their SEQUENCIAL_MATERIAL.
    s += QStringLiteral(
        "  WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; \n"
        " UPDATE NORVA_MAT.CONTA_CORRENTE_ESTOQUE \n"
        "    SET DOCUMENTO = :documento \n"
        "  WHERE SEQUENCIAL_MATERIAL IN ( SELECT SEQUENCIAL_MATERIAL FROM NORVA_MAT.ITEM_ENTRADA "
        "WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada); ");
    return s;
}

} // namespace printing::sql
