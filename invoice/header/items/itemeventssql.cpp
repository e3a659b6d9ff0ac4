/*
 * Supplies the statements that run around an item's save and delete, mostly deletes keyed by item
 * or document plus two lookups. The classic item writes are not typed out: they are cut from the
 * core's insert and modify texts by exact text replacement, so they follow changes in the core and
 * fail loudly when an expected piece is gone. allTexts lists the constants together with these
 * derived texts.
 */
#include "itemeventssql.h"

#include <QString>

#include <stdexcept>

namespace header::itemeventssql {

// A null origem counts as 'A', so lines of unknown origin go too. The filter is the document, not
// one item.
const char *const ApagaTributacaoAutomatica =
    R"sql(delete /*PRG# 4488*/ from norva_mat.tributacao_entrada where SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
  and nvl(origem,'A') = 'A' )sql";

// COUNT gives one row even without adjustments, with QUANTIDADE 0.
const char *const AjustesRecepcaoFisica = R"sql(SELECT /*PRG #1754*/ COUNT(*) QUANTIDADE
  FROM NORVA_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE
 WHERE CODIGO_MATERIAL = :codigo_material
   AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

const char *const ExcluiAdicoes = R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.ITEM_ENTRADA_ADICAO
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const ExcluiBens = R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.ITEM_ENTRADA_BEM
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const ExcluiLocalizacoes = R"sql(DELETE /*PRG #1754*/ FROM NORVA_FIS.LOCALIZACAO_BEM
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

const char *const ExcluiCiapItem = R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.ITEM_ENTRADA_BEM_CIAP
 WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)sql";

// nvl covers a null column only; a company without a parameter row returns no row.
const char *const GeraTituloPagarDifal =
    R"sql(select nvl(pm.gerar_titulo_pagar_difal,0)gerar_titulo_pagar_difal
  from NORVA_MAT.parametro_materiais pm
 where pm.codigo_empresa = :codigo_empresa)sql";

// The payables are found through the document's tax lines, so this must run while those lines
// still exist: once ApagaTributacaoAutomatica has removed them, their payables no longer match. A
// rate difference of 0 still qualifies, since only null is excluded.
const char *const ExcluiTitulosDifal = R"sql(DELETE /*PRG #1754*/ FROM NORVA_FIN.TITULO_PAGAR TP
 WHERE TP.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND TP.SEQUENCIAL_TRIBUTACAO_ENTRADA IN
       (SELECT T.SEQUENCIAL_TRIBUTACAO_ENTRADA
          FROM NORVA_MAT.TRIBUTACAO_ENTRADA T
         WHERE T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
           AND T.CODIGO_TIPO_TRIBUTACAO = 4
           AND T.DIFERENCIAL_ALIQUOTA IS NOT NULL
           AND T.CODIGO_TIPO_IMPOSTO = 1))sql";

namespace {

/// text with piece replaced by by; a text that lost the piece is a programming error.
QString troca(QString text, const char *piece, const char *by)
{
    const QString trecho = QString::fromUtf8(piece);
    // QString::replace leaves the text unchanged when nothing matches, so without this test a
    // changed core text would pass unnoticed.
    if (!text.contains(trecho))
        throw std::logic_error(std::string("item texts: piece not found: ") + piece);
    // Replaces every occurrence, so a piece must be long enough to match only the intended place.
    return text.replace(trecho, QString::fromUtf8(by));
}

} // namespace

const header::sql::UpdateTexts &Upd_Item_EntradaClassico()
{
    // The three columns and their three values are removed as a pair; dropping only one side would
    // leave the column and value lists unequal. Pieces must match to the space and line break.
    static const QByteArray insert =
        troca(troca(QString::fromUtf8(header::sql::Upd_Item_Entrada.insertSql),
                    "ALIQUOTA_DESONERACAO, VALOR_DESONERACAO, LIBERA_VALOR_DESONERACAO, ", ""),
              "NVL(CAST(:ALIQUOTA_DESONERACAO AS NUMERIC),0), NVL(CAST(:VALOR_DESONERACAO AS "
              "NUMERIC),0),\n   NVL(CAST(:LIBERA_VALOR_DESONERACAO1 AS NUMERIC),0), ",
              "")
            .toUtf8();
    // Only the placeholder changes for the ICMS situation, so callers bind
    // :CODIGO_SITUACAO_TRIBUTARIA here. With the relief assignments gone, an update leaves those
    // stored columns as they are.
    static const QByteArray modify =
        troca(troca(QString::fromUtf8(header::sql::Upd_Item_Entrada.modifySql),
                    "SITUACAO_TRIBUTARIA_ICMS = :SITUACAO_TRIBUTARIA_ICMS,",
                    "SITUACAO_TRIBUTARIA_ICMS = :CODIGO_SITUACAO_TRIBUTARIA,"),
              "       ALIQUOTA_DESONERACAO = NVL(CAST(:ALIQUOTA_DESONERACAO AS NUMERIC),0),\n"
              "       VALOR_DESONERACAO = NVL(CAST(:VALOR_DESONERACAO AS NUMERIC),0),\n"
              "       LIBERA_VALOR_DESONERACAO = NVL(CAST(:LIBERA_VALOR_DESONERACAO1 AS "
              "NUMERIC),0),\n",
              "")
            .toUtf8();
    // These pointers refer to the bytes of the two static arrays above, which must therefore
    // outlive this struct. The delete is the core's own.
    static const header::sql::UpdateTexts texts = {insert.constData(), modify.constData(),
                                                   header::sql::Upd_Item_Entrada.deleteSql};
    return texts;
}

const std::vector<header::sql::Text> &allTexts()
{
    // The first call also builds the classic texts, so a missing core piece throws from here too.
    static const std::vector<header::sql::Text> texts = {
        {"ApagaTributacaoAutomatica", ApagaTributacaoAutomatica},
        {"AjustesRecepcaoFisica", AjustesRecepcaoFisica},
        {"ExcluiAdicoes", ExcluiAdicoes},
        {"ExcluiBens", ExcluiBens},
        {"ExcluiLocalizacoes", ExcluiLocalizacoes},
        {"ExcluiCiapItem", ExcluiCiapItem},
        {"GeraTituloPagarDifal", GeraTituloPagarDifal},
        {"ExcluiTitulosDifal", ExcluiTitulosDifal},
        {"Upd_Item_EntradaClassico.insert", Upd_Item_EntradaClassico().insertSql},
        {"Upd_Item_EntradaClassico.modify", Upd_Item_EntradaClassico().modifySql},
    };
    return texts;
}

} // namespace header::itemeventssql
