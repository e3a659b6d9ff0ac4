/*
 * Holds the SQL that checks the commitment, account and cost object of a cost distribution, and
 * the lists from which they are searched. Nothing runs here: each text is a constant with named
 * binds for a caller to fill. Some statements tie commitments to cost objects through
 * Empenho_Conta, while those for the unified chart match the commitment's code to an account of
 * the company or its head company. ContaDaEmpresa gives the account key that ObjetoDaConta and
 * PesquisaObjetoCustoDaConta take as a bind. Several checks answer by whether a row comes back, so
 * their joins and filters are the rule itself.
 */
#include "custosql.h"

namespace header::custosql {

// A commitment of the unified chart is checked as an account (cc) of the document's company or
// its head company; with :referenciada 1 (a document that references others) a referenced
// document must have a cost line on the account, with 2 an item's material group must have the
// account as its stock expense.

const char *const EmpenhoAtivo =
    R"sql( Select /*PRG #1754*/ ativo, tipo_empenho_financeiro from norva_ger.empenho 
 where codigo_empenho = :codigo_empenho)sql";

// The flag is selected, not filtered on, so a caller can tell an unknown code (no row) from an
// inactive one (a row with its flag).
const char *const ObjetoCustoAtivo = R"sql(SELECT /*PRG #1754*/ ativo from NORVA_ger.objeto_custo
 where codigo_objeto_custo = :codigo_objeto_custo)sql";

// Reads the rights of the database session's user, so no user bind is needed. If several employees
// share the username, the lowest CODIGO_FUNCIONARIO wins. A null PERMITE_EXCLUIR_DISTRIB_FIN comes
// back as 0, but ALTERAR_DISTRIBUICAO can still come back null.
const char *const PermissaoDistribuicao =
    R"sql(SELECT /*PRG #1754*/ NVL(F.PERMITE_EXCLUIR_DISTRIB_FIN, 0) PERMITE_EXCLUIR_DISTRIB_FIN,
       F.ALTERAR_DISTRIBUICAO
  FROM NORVA_RH.FUNCIONARIO F
 WHERE F.USERNAME = upper(session_user)
 ORDER BY F.CODIGO_FUNCIONARIO
 LIMIT 1)sql";

// A row means the session's user may use this active cost object with this commitment. The
// commitment's code must also be an account without children. If company 5 is a branch of company
// 1, accounts of 5 or 1 pass; when both have the code, the cost object can come back more than
// once, so the row count carries no meaning. A null :referenciada counts as 0 and skips both
// reference checks.
const char *const ObjetoEmpenhoUsuarioUnificado =
    R"sql(SELECT /*PRG #1754*/ O.Codigo_Objeto_Custo
  FROM NORVA_GER.Objeto_Custo O
  JOIN NORVA_GER.Objeto_Custo_Funcionario OCF ON OCF.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
  JOIN NORVA_RH.Funcionario F ON F.Codigo_Funcionario = OCF.Codigo_Funcionario
  JOIN NORVA_GER.empenho EM ON nvl(EM.Codigo_Empenho, :codigo_empenho )      = :codigo_empenho
  JOIN NORVA_FIS.conta_contabil cc ON cc.conta = EM.codigo_empenho
 WHERE O.Codigo_Objeto_Custo = :codigo_objeto_custo
   AND O.Ativo               = 1
   AND F.Username            = upper(session_user)
   AND pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0
   AND (cc.codigo_empresa = :codigo_empresa
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM NORVA_FIS.filial f
                                  WHERE f.codigo_empresa_filial = :codigo_empresa))
   AND (NVL(:referenciada, 0) NOT IN (1, 2)
        OR (:referenciada = 1
            AND EXISTS (SELECT 1
                          FROM NORVA_MAT.nota_entrada_documentos d
                          JOIN NORVA_MAT.nota_entrada_custo c
                            ON c.sequencial_nota_entrada = d.nota_entrada_relacionada
                         WHERE d.sequencial_nota_entrada = :sequencial_nota_entrada
                           AND c.codigo_conta_contabil = cc.codigo_conta_contabil))
        OR (:referenciada = 2
            AND EXISTS (SELECT 1
                          FROM NORVA_MAT.item_entrada i
                          JOIN NORVA_MAT.material m ON m.codigo_material = i.codigo_material
                          JOIN NORVA_MAT.grupo_conta_contabil g
                            ON g.codigo_familia = m.codigo_familia
                           AND g.codigo_grupo = m.codigo_grupo
                           AND g.codigo_empresa = :codigo_empresa
                         WHERE i.sequencial_nota_entrada = :sequencial_nota_entrada
                           AND g.conta_despesa_estoque = cc.conta))))sql";

// The counterpart without the unified chart: Empenho_Conta must link commitment and cost object
// for exactly this company, with no fall back to a head company. The cost object's active flag is
// not tested here; ObjetoCustoAtivo reads it.
const char *const ObjetoEmpenhoUsuario = R"sql(SELECT /*PRG #1754*/ O.Codigo_Objeto_Custo
  FROM NORVA_GER.Objeto_Custo_Funcionario O
  JOIN NORVA_RH.Funcionario F ON F.Codigo_Funcionario = O.Codigo_Funcionario
  JOIN NORVA_GER.Empenho_Conta E ON E.Codigo_Objeto_Custo = O.Codigo_Objeto_Custo
 WHERE O.Codigo_Objeto_Custo = :codigo_objeto_custo
   AND E.Codigo_Empenho      = :codigo_empenho
   AND F.Username            = upper(session_user)
  and E.Codigo_Empresa     = :codigo_empresa )sql";

// Gives a row only when the commitment's group is of type D or I. An unknown commitment, or one
// without a group, gives no row either, because the join drops it.
const char *const GrupoEmpenho = R"sql(SELECT /*PRG #1754*/ 1
  FROM norva_ger.empenho e, norva_ger.grupo_empenho g
 WHERE g.codigo_grupo_empenho = e.codigo_grupo_empenho
   AND e.codigo_empenho = :codigo_empenho
   and g.tipo in ('D','I') )sql";

// The company's own account sorts as 0 and the head company's as 1, so the head's is taken only
// when the company has none; ties go to the lowest key. possui_filhos is returned instead of
// filtered, which keeps a missing account distinct from one that has children.
const char *const ContaDaEmpresa = R"sql(SELECT /*PRG #1754*/ cc.codigo_conta_contabil,
       pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) possui_filhos
  FROM NORVA_FIS.conta_contabil cc
 WHERE cc.conta = :conta
   AND (cc.codigo_empresa = :codigo_empresa
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM NORVA_FIS.filial f
                                  WHERE f.codigo_empresa_filial = :codigo_empresa))
 ORDER BY CASE WHEN cc.codigo_empresa = :codigo_empresa THEN 0 ELSE 1 END,
          cc.codigo_conta_contabil
 LIMIT 1)sql";

// Takes the account's key, codigo_conta_contabil, not its conta code. No row means that the cost
// object is inactive, unknown or not linked to that account.
const char *const ObjetoDaConta = R"sql(SELECT /*PRG #1754*/ O.CODIGO_OBJETO_CUSTO
  FROM NORVA_GER.objeto_custo O
  JOIN NORVA_FIS.conta_contabil_objeto_custo co ON co.codigo_objeto_custo = O.codigo_objeto_custo
 WHERE co.codigo_conta_contabil = :codigo_conta_contabil
   AND O.codigo_objeto_custo = :codigo_objeto_custo
   AND O.ativo = 1)sql";

// Applies the same account and :referenciada conditions as ObjetoEmpenhoUsuarioUnificado, without
// the user and cost object, and also requires an active commitment of financial type 1. A change
// to the shared conditions belongs in both texts. With :referenciada 2 the account may be the head
// company's, but the material group's row must be of :codigo_empresa itself.
const char *const EmpenhoDaEmpresa = R"sql(SELECT /*PRG #1754*/ E.CODIGO_EMPENHO
  FROM NORVA_GER.EMPENHO E
  JOIN NORVA_FIS.conta_contabil cc ON cc.conta = E.codigo_empenho
 WHERE E.CODIGO_EMPENHO = :codigo_empenho
   AND E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0
   AND (cc.codigo_empresa = :codigo_empresa
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM NORVA_FIS.filial f
                                  WHERE f.codigo_empresa_filial = :codigo_empresa))
   AND (NVL(:referenciada, 0) NOT IN (1, 2)
        OR (:referenciada = 1
            AND EXISTS (SELECT 1
                          FROM NORVA_MAT.nota_entrada_documentos d
                          JOIN NORVA_MAT.nota_entrada_custo c
                            ON c.sequencial_nota_entrada = d.nota_entrada_relacionada
                         WHERE d.sequencial_nota_entrada = :sequencial_nota_entrada
                           AND c.codigo_conta_contabil = cc.codigo_conta_contabil))
        OR (:referenciada = 2
            AND EXISTS (SELECT 1
                          FROM NORVA_MAT.item_entrada i
                          JOIN NORVA_MAT.material m ON m.codigo_material = i.codigo_material
                          JOIN NORVA_MAT.grupo_conta_contabil g
                            ON g.codigo_familia = m.codigo_familia
                           AND g.codigo_grupo = m.codigo_grupo
                           AND g.codigo_empresa = :codigo_empresa
                         WHERE i.sequencial_nota_entrada = :sequencial_nota_entrada
                           AND g.conta_despesa_estoque = cc.conta))))sql";

// The quoted aliases become the result's column names, accents and case included, so renaming one
// changes what a reader of the result must ask for.
const char *const PesquisaEmpenho =
    R"sql( SELECT X.* FROM( SELECT /*PRG #1754*/ e.descricao "Descrição", e.codigo_empenho "Código"
  FROM norva_ger.empenho e
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1)X )sql";

// The outer filter reaches the code through the alias X."Código", so alias and filter must change
// together. :referenciada is not applied, so the list can offer a commitment that EmpenhoDaEmpresa
// then turns down for a referencing document.
const char *const PesquisaEmpenhoUnificado =
    R"sql( SELECT X.* FROM( SELECT /*PRG #1754*/ e.descricao "Descrição", e.codigo_empenho "Código"
  FROM norva_ger.empenho e
 WHERE e.ativo = 1
   AND e.tipo_empenho_financeiro = 1)X ,norva_fis.conta_contabil cc
 WHERE cc.conta = X."Código"
   AND (cc.codigo_empresa = :codigo_empresa
        OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM NORVA_FIS.filial f
                                  WHERE f.codigo_empresa_filial = :codigo_empresa))
   AND pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0)sql";

// Lists every active cost object, whatever the user or account; the user's link is tested only by
// the ObjetoEmpenhoUsuario statements.
const char *const PesquisaObjetoCusto = R"sql(SELECT /*PRG #1754*/ descricao "Descrição",
       Codigo_Objeto_Custo "Código"
  FROM NORVA_ger.Objeto_Custo
 WHERE Ativo = 1)sql";

// Narrows the list to the account's linked cost objects, by the same link and active flag that
// ObjetoDaConta tests, so a choice from it passes that check for the same account.
const char *const PesquisaObjetoCustoDaConta = R"sql(SELECT /*PRG #1754*/ o.descricao "Descrição",
       o.Codigo_Objeto_Custo "Código"
  FROM NORVA_ger.Objeto_Custo o
  JOIN NORVA_FIS.conta_contabil_objeto_custo co ON co.codigo_objeto_custo = o.codigo_objeto_custo
 WHERE o.Ativo = 1
   AND co.codigo_conta_contabil = :codigo_conta_contabil)sql";

// Pairs each statement with its name, so that code can go through them all without knowing them
// one by one. The list is kept by hand: a new constant is absent from it until it is added here.
const std::vector<header::sql::Text> &allTexts()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The constants are pointers to literals, set before any dynamic initialisation,
    // so even an early call finds them filled.
    static const std::vector<header::sql::Text> texts = {
        {"EmpenhoAtivo", EmpenhoAtivo},
        {"ObjetoCustoAtivo", ObjetoCustoAtivo},
        {"PermissaoDistribuicao", PermissaoDistribuicao},
        {"ObjetoEmpenhoUsuarioUnificado", ObjetoEmpenhoUsuarioUnificado},
        {"ObjetoEmpenhoUsuario", ObjetoEmpenhoUsuario},
        {"GrupoEmpenho", GrupoEmpenho},
        {"ContaDaEmpresa", ContaDaEmpresa},
        {"ObjetoDaConta", ObjetoDaConta},
        {"EmpenhoDaEmpresa", EmpenhoDaEmpresa},
        {"PesquisaEmpenho", PesquisaEmpenho},
        {"PesquisaEmpenhoUnificado", PesquisaEmpenhoUnificado},
        {"PesquisaObjetoCusto", PesquisaObjetoCusto},
        {"PesquisaObjetoCustoDaConta", PesquisaObjetoCustoDaConta}};
    return texts;
}

} // namespace header::custosql
