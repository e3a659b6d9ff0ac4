/*
 * Holds the SQL of the nature and apportionment fields as constants, with every value passed as a
 * named bind. The two lookup statements give their columns display titles, and their column order
 * is part of the contract with the caller, which picks the result by position. A table lists all
 * the statements under their names.
 */
#include "naturezasql.h"

namespace header::naturezasql {

const char *const Natureza = R"sql(SELECT /*PRG #1754*/ TIPO_NATUREZA, NOME
  FROM NORVA_MAT.NATUREZA_OPERACAO
 WHERE CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO)sql";

// A Null :tipo_natureza makes the first half of the condition true and lists every entry nature;
// "DE" leaves only that kind. The CAST gives the bind a type even when it is Null.
const char *const PesquisaNatureza =
    R"sql(SELECT NOME "Descrição", CODIGO_NATUREZA_OPERACAO "Código"
  FROM NORVA_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'E'
   AND (CAST(:tipo_natureza AS VARCHAR) IS NULL OR TIPO_NATUREZA = :tipo_natureza)
 ORDER BY NOME)sql";

const char *const PesquisaTabelaRateio =
    R"sql(SELECT ID_TABELA_RATEIO "Tabela", DESCRICAO "Descrição"
  FROM NORVA_GER.TABELA_RATEIO)sql";

const char *const TabelaRateio = R"sql(SELECT /*PRG #1754*/ DESCRICAO
  FROM NORVA_GER.TABELA_RATEIO
 WHERE ID_TABELA_RATEIO = :ID_TABELA_RATEIO)sql";

const char *const NaturezasDaNota =
    R"sql(SELECT /*PRG #1754*/ DISTINCT CODIGO_NATUREZA_OPERACAO
  FROM NORVA_MAT.TRIBUTACAO_ENTRADA
 WHERE SEQUENCIAL_NOTA_ENTRADA = :nota
 ORDER BY CODIGO_NATUREZA_OPERACAO)sql";

// The call and its COMMIT run as one block.
const char *const IncluirNotaEntradaCusto =
    R"sql(CALL PKG_TABELA_RATEIO_ITEM.INCLUIR_NOTA_ENTRADA_CUSTO(CAST(:p_id_tabela_rateio AS NUMERIC),
                                                      CAST(:p_sequencial_nota_entrada AS NUMERIC));
COMMIT)sql";

const std::vector<Text> &allTexts()
{
    // Built once, at the first call, and returned by reference. A new statement needs an entry
    // here to be listed.
    static const std::vector<Text> texts{
        {"Natureza", Natureza},
        {"PesquisaNatureza", PesquisaNatureza},
        {"PesquisaTabelaRateio", PesquisaTabelaRateio},
        {"TabelaRateio", TabelaRateio},
        {"NaturezasDaNota", NaturezasDaNota},
        {"IncluirNotaEntradaCusto", IncluirNotaEntradaCusto},
    };
    return texts;
}

} // namespace header::naturezasql
