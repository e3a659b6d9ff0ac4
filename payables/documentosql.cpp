/*
 * Holds the queries behind the title's document fields. One group feeds the lookup windows, where
 * the quoted aliases name the result columns; the other reads a single code's description or
 * checks that it may be used. Limits on user or active state are repeated in both groups, so
 * change them together. Each parameter is cast to its type inside the text.
 */
#include "documentosql.h"

namespace payables::documentosql {

const char *const PesquisaEmpresa =
    R"sql(SELECT E.CODIGO_EMPRESA "Código Empresa", E.RAZAO_SOCIAL "Razão Social"
  FROM NORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM NORVA.EMPRESAS_PERMITIDAS P))sql";

// EXISTS instead of a join: a species linked to the user more than once is still listed once.
const char *const PesquisaEspecie =
    R"sql(SELECT E.DESCRICAO "Descrição", E.CODIGO_ESPECIE "Código"
  FROM NORVA_FIN.ESPECIE_TITULO E
 WHERE EXISTS (SELECT 1 FROM NORVA_FIN.ESPECIE_TITULO_USUARIO U
                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO
                  AND U.USUARIO = CAST(:usuario AS VARCHAR))
 ORDER BY E.DESCRICAO)sql";

// Name and CNPJ come from the entity, so a supplier without an entity row is not listed.
const char *const PesquisaFornecedor =
    R"sql(SELECT V.NOME "Nome", F.CODIGO_FORNECEDOR "Código", V.CPF_CNPJ "CNPJ",
       F.NOME_FANTASIA "Nome Fantasia"
  FROM NORVA_MAT.FORNECEDOR F
  JOIN NORVA_VEN.V_ENTIDADE V ON V.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE F.SITUACAO = 'A')sql";

// The text adds no wildcards: a bound "BANCO%" finds names starting with BANCO, a plain "BANCO"
// only that exact name.
const char *const PesquisaBanco = R"sql(SELECT B.NOME "Banco", B.CODIGO_BANCO "Código"
  FROM NORVA_FIN.BANCO B
 WHERE B.NOME LIKE CAST(:wordsearch AS VARCHAR))sql";

const char *const PesquisaIndice = R"sql(SELECT I.DESCRICAO "Descricao", I.CODIGO_INDICE "Código"
  FROM NORVA_FIN.INDICE I)sql";

const char *const EmpresaPermitida = R"sql(SELECT P.CODIGO_EMPRESA
  FROM NORVA.EMPRESAS_PERMITIDAS P
 WHERE P.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC))sql";

const char *const RazaoSocialEmpresa = R"sql(SELECT E.RAZAO_SOCIAL
  FROM NORVA_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC))sql";

// A species the user may not use gives no row, just like a code that does not exist.
const char *const DescricaoEspecie = R"sql(SELECT E.DESCRICAO
  FROM NORVA_FIN.ESPECIE_TITULO E
 WHERE E.CODIGO_ESPECIE = CAST(:codigo_especie AS VARCHAR)
   AND EXISTS (SELECT 1 FROM NORVA_FIN.ESPECIE_TITULO_USUARIO U
                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO
                  AND U.USUARIO = CAST(:usuario AS VARCHAR)))sql";

// The filter uses the stored SITUACAO, but the column returned under that name is the function's
// result.
const char *const Fornecedor =
    R"sql(SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, F.ID_ENTIDADE,
       NORVA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) SITUACAO
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = CAST(:codigo_fornecedor AS NUMERIC)
   AND F.SITUACAO = 'A')sql";

const char *const DescricaoIndice = R"sql(SELECT I.DESCRICAO
  FROM NORVA_FIN.INDICE I
 WHERE I.CODIGO_INDICE = CAST(:codigo_indice AS NUMERIC))sql";

const char *const NomeBanco = R"sql(SELECT B.NOME
  FROM NORVA_FIN.BANCO B
 WHERE B.CODIGO_BANCO = CAST(:codigo_banco AS NUMERIC))sql";

const char *const Moedas = R"sql(SELECT C.MOEDA_NACIONAL, C.MOEDA_ESTRANGEIRA1
  FROM NORVA.CONFIG_NORVA C)sql";

// The mask gives three decimals: 5.25 shows as 5.250, with the locale's decimal separator.
const char *const CotacaoDia =
    R"sql(SELECT CONCAT(TO_CHAR(TRUNC(SYSDATE()), 'DD/MM/YYYY'), ' - ',
              TO_CHAR(NORVA_FIN.VALOR_INDICE(CAST(:codigo_indice AS NUMERIC), TRUNC(SYSDATE())), 'FM9990D000')) COTACAO_DIA
  FROM DUAL)sql";

// The inner select names the value so that the outer WHERE can drop a Null; the function is
// written only once.
const char *const ValorIndiceHoje =
    R"sql(SELECT X.VALOR
  FROM (SELECT NORVA_FIN.VALOR_INDICE(CAST(:codigo_indice AS NUMERIC), TRUNC(SYSDATE())) VALOR FROM DUAL) X
 WHERE X.VALOR IS NOT NULL)sql";

// The name returned belongs to the collection company, not to :codigo_empresa. The user is
// compared without regard to case.
const char *const LocalCobranca = R"sql(SELECT P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL
  FROM NORVA_FIN.PARAMETRO_LOCAL_COBRANCA P
  JOIN NORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL
 WHERE P.CODIGO_EMPRESA = CAST(:codigo_empresa AS NUMERIC)
   AND UPPER(P.USUARIO) = UPPER(CAST(:usuario AS VARCHAR)))sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and then shared. A new text must be added here by hand, or the check
    // of all texts misses it.
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaEmpresa", PesquisaEmpresa},
        {"PesquisaEspecie", PesquisaEspecie},
        {"PesquisaFornecedor", PesquisaFornecedor},
        {"PesquisaBanco", PesquisaBanco},
        {"PesquisaIndice", PesquisaIndice},
        {"EmpresaPermitida", EmpresaPermitida},
        {"RazaoSocialEmpresa", RazaoSocialEmpresa},
        {"DescricaoEspecie", DescricaoEspecie},
        {"Fornecedor", Fornecedor},
        {"DescricaoIndice", DescricaoIndice},
        {"NomeBanco", NomeBanco},
        {"Moedas", Moedas},
        {"CotacaoDia", CotacaoDia},
        {"ValorIndiceHoje", ValorIndiceHoje},
        {"LocalCobranca", LocalCobranca},
    };
    return texts;
}

} // namespace payables::documentosql
