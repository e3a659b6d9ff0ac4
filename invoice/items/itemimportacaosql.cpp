/*
 * Holds the statements behind the import page. The lookup lists put the key in their first column,
 * which is the value the page writes into the item. The single-row reads fetch what belongs to a
 * typed key, and the last three statements write the additions from the dataset's columns, whose
 * names the parameters repeat.
 */
#include "itemimportacaosql.h"

namespace items::importacaosql {

const char *const PesquisaEstado = R"sql(SELECT E.UF "UF", E.NOME "Descrição"
  FROM NORVA_MAT.ESTADO E
 WHERE E.UF <> 'EX'
 ORDER BY E.UF)sql";

const char *const PesquisaFornecedorAtivo =
    R"sql(SELECT F.CODIGO_FORNECEDOR "Código", F.RAZAO_SOCIAL "Razão Social", F.CGC "CGC",
       F.NOME_FANTASIA "Fantasia"
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.SITUACAO = 'A'
 ORDER BY F.RAZAO_SOCIAL)sql";

// Filters on 'A' like the list above, so a typed code is accepted under the same condition as a
// chosen one.
const char *const FornecedorAtivo = R"sql(SELECT F.RAZAO_SOCIAL, F.ID_ENTIDADE
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor
   AND F.SITUACAO = 'A')sql";

const char *const PesquisaEntidade = R"sql(SELECT E.ID_ENTIDADE "Código", E.NOME "Nome"
  FROM NORVA_VEN.ENTIDADE E
 ORDER BY E.NOME)sql";

const char *const Entidade = R"sql(SELECT E.ID_ENTIDADE, E.NOME
  FROM NORVA_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = :id_entidade)sql";

const char *const InsereAdicao = R"sql(INSERT INTO NORVA_MAT.ITEM_ENTRADA_ADICAO
  (ID_ITEM_ENTRADA_ADICAO, SEQUENCIAL_ITEM_ENTRADA, NUMERO_ADICAO, CODIGO_FABRICANTE, DESCONTO)
VALUES
  (:ID_ITEM_ENTRADA_ADICAO, :SEQUENCIAL_ITEM_ENTRADA, :NUMERO_ADICAO, :CODIGO_FABRICANTE,
   :DESCONTO))sql";

// The OLD_ parameter carries the key as it was before the edit, so the row is found even if the
// key column was changed.
const char *const ModificaAdicao = R"sql(UPDATE NORVA_MAT.ITEM_ENTRADA_ADICAO
   SET ID_ITEM_ENTRADA_ADICAO = :ID_ITEM_ENTRADA_ADICAO,
       SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA,
       NUMERO_ADICAO = :NUMERO_ADICAO,
       CODIGO_FABRICANTE = :CODIGO_FABRICANTE,
       DESCONTO = :DESCONTO
 WHERE ID_ITEM_ENTRADA_ADICAO = :OLD_ID_ITEM_ENTRADA_ADICAO)sql";

const char *const ExcluiAdicao = R"sql(DELETE FROM NORVA_MAT.ITEM_ENTRADA_ADICAO
 WHERE ID_ITEM_ENTRADA_ADICAO = :OLD_ID_ITEM_ENTRADA_ADICAO)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept, so the returned reference stays valid. A new statement has
    // to be added here by hand.
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaEstado", PesquisaEstado},
        {"PesquisaFornecedorAtivo", PesquisaFornecedorAtivo},
        {"FornecedorAtivo", FornecedorAtivo},
        {"PesquisaEntidade", PesquisaEntidade},
        {"Entidade", Entidade},
        {"InsereAdicao", InsereAdicao},
        {"ModificaAdicao", ModificaAdicao},
        {"ExcluiAdicao", ExcluiAdicao},
    };
    return texts;
}

} // namespace items::importacaosql
