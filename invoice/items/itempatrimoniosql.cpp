/*
 * Holds the SQL of an item's asset page and of saving its assets as constants, each run with
 * values bound by name. Saving leans on an order: the register is locked, a code is proposed or
 * checked against other items, and then the assets are created or the first one is rewritten. On
 * the page, a typed code is resolved by a short query and a picked one comes from a list query,
 * and the two do not always filter alike. allTexts hands the plain statements out as name and text
 * pairs; the three CALL texts are not among them.
 */
#include "itempatrimoniosql.h"

namespace items::patrimoniosql {

// The joins are LEFT so that an asset with no brand, model, cost object or place still comes back,
// with null descriptions; an inner join would make it look missing.
const char *const Q_Bem =
    R"sql(SELECT B.ID_BEM, B.DESCRICAO, B.COMPLEMENTO, B.ID_CATEGORIA, B.ID_MARCA_BEM,
       B.ID_MODELO_BEM, B.NUMERO_SERIE, B.VALOR_BASE_DEPRECIACAO, B.VIDA_UTIL, B.TAXA_DEPRECIACAO,
       B.VALOR_DEPRECIACAO_ACUMULADA, B.CODIGO_OBJETO_CUSTO, B.ID_LOCAL, B.RESPONSAVEL,
       C.DESCRICAO DESC_CATEGORIA, M.CODIGO_MARCA_BEM, M.DESCRICAO DESC_MARCA_BEM,
       MO.CODIGO_MODELO_BEM, MO.DESCRICAO DESC_MODELO_BEM, OC.DESCRICAO DESC_OBJETO_CUSTO,
       L.DESCRICAO DESC_LOCAL
  FROM NORVA_FIS.BEM B
  LEFT JOIN NORVA_FIS.CATEGORIA C ON C.ID_CATEGORIA = B.ID_CATEGORIA
  LEFT JOIN NORVA_FIS.MARCA_BEM M ON M.ID_MARCA_BEM = B.ID_MARCA_BEM
  LEFT JOIN NORVA_FIS.MODELO_BEM MO ON MO.ID_MODELO_BEM = B.ID_MODELO_BEM
  LEFT JOIN NORVA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = B.CODIGO_OBJETO_CUSTO
  LEFT JOIN NORVA_FIS.LOCAL L ON L.ID_LOCAL = B.ID_LOCAL
 WHERE B.CODIGO_BEM = :CODIGO_BEM)sql";

// MAX over an empty table is null, and null plus 1 stays null, hence the DECODE on the count. With
// codes 3 and 7 it answers 8: gaps are not filled. Two sessions could read the same number unless
// the register's lock is held.
const char *const ProximoCodigo =
    R"sql(SELECT DECODE(COUNT(CODIGO_BEM),0,1,MAX(CODIGO_BEM)+1) PROXIMO FROM NORVA_FIS.BEM)sql";

// An asset that came from no item has a null SEQUENCIAL_ITEM_ENTRADA, and null <> 50 would not be
// true, so the row would be missed. NVL turns it into -1, and -1 <> 50 counts it as a clash.
const char *const CodigoEmOutroItem = R"sql(SELECT COUNT(*) QTDE
  FROM NORVA_FIS.BEM
 WHERE CODIGO_BEM = :codigo_bem
   AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :sequencial_item_entrada)sql";

const char *const CodigoEmOutroItemDaEmpresa = R"sql(SELECT COUNT(*) QTDE
  FROM NORVA_FIS.BEM
 WHERE CODIGO_BEM = :codigo_bem
   AND NVL(SEQUENCIAL_ITEM_ENTRADA, -1) <> :sequencial_item_entrada
   AND CODIGO_EMPRESA = :codigo_empresa)sql";

// Run for its effect, not its value. It needs an open transaction around it: if the statement
// commits by itself, the lock ends at once and protects nothing that follows.
const char *const BloqueiaRegistro = R"sql(SELECT pkg_item_entrada.bloqueia_registro_bem())sql";

const char *const GeraItemEntradaBem =
    R"sql(CALL pkg_item_entrada.GERA_ITEM_ENTRADA_BEM(:SEQUENCIAL_ITEM_ENTRADA, :QUANTIDADE_NEW))sql";

const char *const ExcluirBem =
    R"sql(CALL pkg_item_entrada.EXCLUIR_BEM(:SEQUENCIAL_ITEM_ENTRADA))sql";

// The procedure receives its arguments by position, so the order of this list matters; the names
// only decide which bound value lands in each place.
const char *const IncluirBem = R"sql(CALL pkg_item_entrada.INCLUIR_BEM(:SEQUENCIAL_NOTA_ENTRADA,
       :QUANTIDADE, :SEQUENCIAL_ITEM_ENTRADA, :DESCRICAO_BEM, :COMPLEMENTO_BEM, :ID_CATEGORIA_BEM,
       :ID_MARCA_BEM, :ID_MODELO_BEM, :VALOR_TOTAL, :VALOR_BASE_DEPRECIACAO_BEM, :VIDA_UTIL_BEM,
       :TAXA_DEPRECIACAO_BEM, :VALOR_DEPRECIACAO_ACUMULADA, :CODIGO_OBJETO_CUSTO_BEM, :ID_LOCAL_BEM,
       :RESPONSAVEL_BEM, :ID_BEM, :OBSERVACAO_LOCAL_BEM, :CODIGO_BEM_INICIAL, :VALOR_BASE_CIAP,
       :CREDITA_PIS, :ALIQUOTA_PIS, :CREDITA_COFINS, :ALIQUOTA_COFINS, :ID_AGREGADO,
       :NUMERO_PARCELA_CIAP_BEM, :VALOR_ORIGINAL_CIAP_BEM))sql";

const char *const BuscaIdBem = R"sql(SELECT ID_BEM
  FROM NORVA_FIS.BEM
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND CODIGO_BEM = :CODIGO_BEM
 LIMIT 1)sql";

// The row is found by id, and the code, company and serial number stay untouched. Every listed
// column is overwritten, so a value bound as null erases what was stored.
const char *const AtualizaBem = R"sql(UPDATE NORVA_FIS.BEM
   SET descricao = :descricao, complemento = :complemento, id_categoria = :id_categoria,
       id_marca_bem = :id_marca_bem, id_modelo_bem = :id_modelo_bem,
       valor_aquisicao = :valor_aquisicao, valor_base_depreciacao = :valor_base_depreciacao,
       valor_depreciacao_acumulada = :valor_depreciacao_acumulada, vida_util = :vida_util,
       taxa_depreciacao = :taxa_depreciacao, codigo_objeto_custo = :codigo_objeto_custo,
       id_local = :id_local, responsavel = :responsavel, observacao_local = :observacao_local,
       valor_base_ciap = :valor_base_ciap, credita_pis = :credita_pis,
       aliquota_pis = :aliquota_pis, credita_cofins = :credita_cofins,
       aliquota_cofins = :aliquota_cofins, numero_parcela_ciap = :numero_parcela_ciap,
       valor_original_ciap = :valor_original_ciap
 WHERE id_bem = :id_bem)sql";

const char *const Categoria =
    R"sql(SELECT CALCULAR_DEPRECIACAO, TAXA_DEPRECIACAO, VIDA_UTIL, DESCRICAO
  FROM NORVA_FIS.CATEGORIA
 WHERE ID_CATEGORIA = :id_categoria)sql";

const char *const Marca = R"sql(SELECT ID_MARCA_BEM, DESCRICAO
  FROM NORVA_FIS.MARCA_BEM
 WHERE CODIGO_MARCA_BEM = :codigo
 LIMIT 1)sql";

// Needs the id that Marca returns: the same model code may exist under several brands, and a null
// brand matches no row.
const char *const Modelo = R"sql(SELECT ID_MODELO_BEM, DESCRICAO
  FROM NORVA_FIS.MODELO_BEM
 WHERE CODIGO_MODELO_BEM = :codigo
   AND ID_MARCA_BEM = :id_marca_bem
 LIMIT 1)sql";

// An inactive cost object gives no row, just like an unknown code. Q_Bem does not test ATIVO, so a
// stored asset still shows the description of an inactive one.
const char *const ObjetoCustoAtivo = R"sql(SELECT DESCRICAO
  FROM NORVA_GER.OBJETO_CUSTO
 WHERE CODIGO_OBJETO_CUSTO = :codigo
   AND ATIVO = 1)sql";

const char *const Local = R"sql(SELECT DESCRICAO
  FROM NORVA_FIS.LOCAL
 WHERE ID_LOCAL = :codigo)sql";

// Only the list leaves out written-off assets; Q_Bem has no such condition and still finds one by
// its code.
const char *const PesquisaBem = R"sql(SELECT B.DESCRICAO "Descrição", B.CODIGO_BEM "Código"
  FROM NORVA_FIS.BEM B
 WHERE B.DATA_BAIXA IS NULL
 ORDER BY B.DESCRICAO)sql";

const char *const PesquisaCategoria =
    R"sql(SELECT C.ID_CATEGORIA "Categoria", C.DESCRICAO "Descrição"
  FROM NORVA_FIS.CATEGORIA C
 ORDER BY C.DESCRICAO)sql";

const char *const PesquisaMarca = R"sql(SELECT M.CODIGO_MARCA_BEM "Código", M.DESCRICAO "Marca"
  FROM NORVA_FIS.MARCA_BEM M
 ORDER BY M.DESCRICAO)sql";

const char *const PesquisaModelo =
    R"sql(SELECT M.CODIGO_MODELO_BEM "Código", M.DESCRICAO "Modelo"
  FROM NORVA_FIS.MODELO_BEM M
 WHERE M.ID_MARCA_BEM = :ID_MARCA_BEM
 ORDER BY M.DESCRICAO)sql";

const char *const PesquisaObjetoCusto =
    R"sql(SELECT O.DESCRICAO "Objeto Custo", O.CODIGO_OBJETO_CUSTO "Código"
  FROM NORVA_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1
 ORDER BY O.DESCRICAO)sql";

// With a null cost object the first condition is never true, and only places tied to none are
// listed. A further AND condition needs parentheses around this OR.
const char *const PesquisaLocalDoObjeto = R"sql(SELECT L.DESCRICAO "Local", L.ID_LOCAL "Código"
  FROM NORVA_FIS.LOCAL L
 WHERE L.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO
    OR L.CODIGO_OBJETO_CUSTO IS NULL
 ORDER BY L.DESCRICAO)sql";

// IN lists a place once even when several locations share its cost object, where a join would
// repeat it.
const char *const PesquisaLocalDasLocalizacoes =
    R"sql(SELECT L.DESCRICAO "Local", L.ID_LOCAL "Código"
  FROM NORVA_FIS.LOCAL L
 WHERE L.CODIGO_OBJETO_CUSTO IN (SELECT LB.CODIGO_OBJETO_CUSTO
                                   FROM NORVA_FIS.LOCALIZACAO_BEM LB
                                  WHERE LB.SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA)
    OR L.CODIGO_OBJETO_CUSTO IS NULL
 ORDER BY L.DESCRICAO)sql";

const char *const PesquisaResponsavel =
    R"sql(SELECT F.CODIGO_FUNCIONARIO "Código", F.NOME "Nome"
  FROM NORVA_RH.FUNCIONARIO F
 ORDER BY F.NOME)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<header::sql::Text> texts = {
        {"Q_Bem", Q_Bem},
        {"ProximoCodigo", ProximoCodigo},
        {"CodigoEmOutroItem", CodigoEmOutroItem},
        {"CodigoEmOutroItemDaEmpresa", CodigoEmOutroItemDaEmpresa},
        {"BloqueiaRegistro", BloqueiaRegistro},
        {"BuscaIdBem", BuscaIdBem},
        {"AtualizaBem", AtualizaBem},
        {"Categoria", Categoria},
        {"Marca", Marca},
        {"Modelo", Modelo},
        {"ObjetoCustoAtivo", ObjetoCustoAtivo},
        {"Local", Local},
        {"PesquisaBem", PesquisaBem},
        {"PesquisaCategoria", PesquisaCategoria},
        {"PesquisaMarca", PesquisaMarca},
        {"PesquisaModelo", PesquisaModelo},
        {"PesquisaObjetoCusto", PesquisaObjetoCusto},
        {"PesquisaLocalDoObjeto", PesquisaLocalDoObjeto},
        {"PesquisaLocalDasLocalizacoes", PesquisaLocalDasLocalizacoes},
        {"PesquisaResponsavel", PesquisaResponsavel},
    };
    return texts;
}

} // namespace items::patrimoniosql
