/*
 * Keeps the queries on NORVA_FIS.SITUACAO_TRIBUTARIA as UTF-8 literals that the field's handlers
 * turn into text with fromUtf8, and pairs each with its name so that code can walk them all.
 */
#include "itemsituacaocamposql.h"

namespace items::situacaocamposql {

const char *const PesquisaSituacaoTributaria =
    R"sql(SELECT /*PRG #1757*/ S.DESCRICAO "Descrição", S.CODIGO_SITUACAO_TRIBUTARIA "Código"
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA S
 ORDER BY S.DESCRICAO)sql";

const char *const SituacaoTributaria = R"sql(SELECT S.DESCRICAO, S.CODIGO_TIPO_TRIBUTACAO
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA S
 WHERE S.CODIGO_SITUACAO_TRIBUTARIA = :codigo_situacao_tributaria)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Filled by hand: a text added above needs its own entry here.
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaSituacaoTributaria", PesquisaSituacaoTributaria},
        {"SituacaoTributaria", SituacaoTributaria},
    };
    return texts;
}

} // namespace items::situacaocamposql
