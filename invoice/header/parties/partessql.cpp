/*
 * Holds the SQL of the header's parties, category and document fields as named constants: reads of
 * one record by key, lists for lookups, and checks whose answer is whether a row comes back.
 * Lookup lists put readable titles on their columns through quoted aliases, while the reads keep
 * plain column names. Where two statements must follow the same row condition, it is written once
 * as a macro, joined to both by literal concatenation and undefined right after. allTexts gathers
 * the texts under their constants' names, so a new one is not listed there until it gets an entry.
 */
#include "partessql.h"

namespace header::partessql {

// --- Parties ------------------------------------------------------------------------------------

const char *const Fornecedor =
    R"sql(SELECT /*PRG #1754*/ F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, F.CGC, F.UF, F.ID_ENTIDADE
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR OR F.CGC = :CGC_FORNECEDOR
 ORDER BY F.CODIGO_FORNECEDOR)sql";

// Matches on code or CGC, so one text serves both ways of finding a customer. The two binds can
// hit different customers, and the order then puts the lowest code first. A bind left null adds no
// rows, because a comparison with null is never true.
const char *const Cliente =
    R"sql(SELECT /*PRG #1754*/ C.CODIGO_CLIENTE, C.RAZAO_SOCIAL, C.UF, C.CGC, C.ID_ENTIDADE
  FROM NORVA_FIN.CLIENTE C
 WHERE C.CODIGO_CLIENTE = :codigo_cliente OR C.CGC = :CGC_CLIENTE
 ORDER BY C.CODIGO_CLIENTE)sql";

// MAX with GROUP BY folds the supplier's rural properties into one row holding the highest id:
// properties 12 and 30 answer 30. The left joins keep the row when there is no property or no
// country, with null in that column, but a supplier without an entity gives no row, because that
// join is inner.
const char *const DadosFornecedor =
    R"sql(SELECT /*PRG #1754*/ P.CODIGO_PAIS, E.TIPO_ENTIDADE, MAX(PR.ID_PROPRIEDADE_RURAL) ID_PROPRIEDADE_RURAL
  FROM NORVA_MAT.FORNECEDOR F
  JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
  LEFT JOIN NORVA_VEN.V_PROPRIEDADE_RURAL PR ON PR.ID_ENTIDADE = E.ID_ENTIDADE
  LEFT JOIN NORVA_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
 WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor
 GROUP BY P.CODIGO_PAIS, E.TIPO_ENTIDADE)sql";

// A COUNT without GROUP BY returns one row even when nothing matches, so a customer with no
// property, or an unknown code, answers 0 and not an empty result.
const char *const PropriedadeCliente = R"sql(SELECT /*PRG #1754*/ COUNT(*)
  FROM NORVA_VEN.V_PROPRIEDADE_RURAL P
  JOIN NORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = P.ID_ENTIDADE
 WHERE C.CODIGO_CLIENTE = :codigo_cliente)sql";

// The state is reached through the property's postal code and then its city. Both joins are left,
// so a property whose CEP is blank or not registered still returns its description, with a null
// UF.
const char *const UfPropriedade = R"sql(SELECT /*PRG #1754*/ C.UF, P.DESCRICAO
  FROM NORVA_VEN.V_PROPRIEDADE_RURAL P
  LEFT JOIN NORVA_FIN.CEP CE ON CE.CEP = P.CEP
  LEFT JOIN NORVA_FIN.CIDADE C ON C.ID_CIDADE = CE.CODIGO_CIDADE
 WHERE P.ID_PROPRIEDADE_RURAL = :id_propriedade_rural)sql";

const char *const NomeUfFornecedor = R"sql(SELECT /*PRG #1754*/ F.RAZAO_SOCIAL, F.UF
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = :codigo_fornecedor)sql";

// Returns all the suppliers that hold the CGC, for a choice among them. The left join keeps a
// supplier that has no entity, whose address is then null.
const char *const EscolheFornecedorCnpj =
    R"sql(SELECT F.CODIGO_FORNECEDOR "Código", F.RAZAO_SOCIAL "Razão Social", E.ENDERECO "Endereço", F.UF "UF"
  FROM NORVA_MAT.FORNECEDOR F
  LEFT JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE F.CGC = :cgc)sql";

// No column is taken from V_ENTIDADE: the join works as a filter and leaves out a supplier whose
// entity the view does not return. ORDER BY 1 sorts by the first column, so moving the columns
// changes the sort.
const char *const PesquisaFornecedor =
    R"sql(SELECT F.RAZAO_SOCIAL "Razão Social", F.CODIGO_FORNECEDOR "Código", F.CGC "CGC", F.NOME_FANTASIA "Fantasia"
  FROM NORVA_MAT.FORNECEDOR F
  JOIN NORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
 ORDER BY 1)sql";

// Filters through the view as the supplier list does. CLIENTE spells its column NOME_FANTAZIA
// where FORNECEDOR has NOME_FANTASIA, so the text of one list cannot be copied to the other
// unchanged.
const char *const PesquisaCliente =
    R"sql(SELECT C.RAZAO_SOCIAL "Razão Social", C.CODIGO_CLIENTE "Código", C.CGC "CGC", C.NOME_FANTAZIA "Fantasia"
  FROM NORVA_FIN.CLIENTE C
  JOIN NORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 ORDER BY 1)sql";

// Renames the supplier code to CODIGO, as EntidadeCliente does with the customer code, so both
// kinds of party can be read with the same field names and the same bind.
const char *const EntidadeFornecedor =
    R"sql(SELECT /*PRG #1754*/ F.CODIGO_FORNECEDOR CODIGO, F.ID_ENTIDADE
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = :codigo)sql";

const char *const EntidadeCliente =
    R"sql(SELECT /*PRG #1754*/ C.CODIGO_CLIENTE CODIGO, C.ID_ENTIDADE
  FROM NORVA_FIN.CLIENTE C
 WHERE C.CODIGO_CLIENTE = :codigo)sql";

// An entity may have several carriers. Ordering before LIMIT 1 makes the lowest sequence the
// steady answer, so carriers 8 and 5 give 5; without the order the pick would be left to the
// database.
const char *const TransportadoraDaEntidade =
    R"sql(SELECT /*PRG #1754*/ T.SEQUENCIAL_TRANSPORTADORA, T.RAZAO_SOCIAL, T.ID_ENTIDADE
  FROM NORVA_VEN.TRANSPORTADORA T
  JOIN NORVA_VEN.ENTIDADE E ON T.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE E.ID_ENTIDADE = :id_entidade
 ORDER BY T.SEQUENCIAL_TRANSPORTADORA
 LIMIT 1)sql";

// A supplier with no entity returns a row holding null, which is not the same as an unknown code,
// where no row comes back.
const char *const IdEntidadeFornecedor = R"sql(SELECT /*PRG #1754*/ F.ID_ENTIDADE
  FROM NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = :codigo)sql";

const char *const IdEntidadeCliente = R"sql(SELECT /*PRG #1754*/ C.ID_ENTIDADE
  FROM NORVA_FIN.CLIENTE C
 WHERE C.CODIGO_CLIENTE = :codigo)sql";

// --- Company, requester, carrier, modality, reception --------------------------------------------

const char *const Empresa = R"sql(SELECT /*PRG #1754*/ E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS
  FROM NORVA_FIS.EMPRESA E
  JOIN NORVA_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND NORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1)sql";

const char *const Funcionario = R"sql(SELECT /*PRG #1754*/ F.NOME, F.ID_ENTIDADE
  FROM NORVA_RH.FUNCIONARIO F
 WHERE F.CODIGO_FUNCIONARIO = :codigo_funcionario)sql";

const char *const Transportadora =
    R"sql(SELECT /*PRG #1754*/ T.RAZAO_SOCIAL, T.PLACA_VEICULO, T.UF_PLACA, T.ID_ENTIDADE
  FROM NORVA_VEN.TRANSPORTADORA T
 WHERE T.SEQUENCIAL_TRANSPORTADORA = :Sequencial_Transportadora)sql";

// Both sides are compared as text, whatever the types of the column and the bind. The match is
// therefore literal: a bound text 01 does not find a code that is stored as the number 1.
const char *const ModalidadeTransporte =
    R"sql(SELECT /*PRG #1754*/ M.ID_MODALIDADE_TRANSPORTE, M.DESCRICAO_MODALIDADE_TRANSP, M.UTILIZA_PLACA
  FROM NORVA_MAT.MODALIDADE_TRANSPORTE M
 WHERE CAST(M.CODIGO_MODALIDADE_TRANSPORTE AS VARCHAR(20)) = CAST(:codigo_modalidade_transporte AS VARCHAR(20)))sql";

// Returns the reception only when it belongs to the given entity and company and no entry note
// carries its series and number. With :checa_uso at 0 the last test is skipped; with 1, a
// reception that an entry note already points to is left out as well. A null :checa_uso acts like
// 1, since null = 0 is not true.
const char *const Recepcao = R"sql(SELECT /*PRG #1754*/ R.ID_RECEPCAO_PRODUTO
  FROM NORVA_VEN.RECEPCAO_PRODUTO R
 WHERE R.ID_RECEPCAO_PRODUTO = :id_recepcao_produto
   AND R.ID_ENTIDADE = :id_entidade
   AND R.CODIGO_EMPRESA = :codigo_empresa
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA N
                    WHERE N.SERIE = R.SERIE AND N.NOTA_ENTRADA = R.NUMERO_NOTA_ENTRADA)
   AND (CAST(:checa_uso AS INTEGER) = 0
        OR NOT EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA N
                        WHERE N.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO)))sql";

// --- Lookups of the requester, carrier, modality, rural property, origin document, cities ------

const char *const PesquisaSolicitante =
    R"sql(SELECT F.NOME "Nome", F.CODIGO_FUNCIONARIO "Código"
  FROM NORVA_RH.FUNCIONARIO F
  JOIN NORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE 1 = 1
   and f.nome like :wordsearch ESCAPE ''
 ORDER BY 1)sql";

// Nothing here adds wildcards to :wordsearch, so they have to be in the bound value; without them
// LIKE matches only the whole name.
const char *const PesquisaTransportadora =
    R"sql(SELECT RAZAO_SOCIAL "Razão Social", SEQUENCIAL_TRANSPORTADORA "Código"
  FROM NORVA_VEN.Transportadora WHERE razao_social like :wordsearch ESCAPE ''
 ORDER BY 1)sql";

const char *const PesquisaModalidade =
    R"sql(SELECT CODIGO_MODALIDADE_TRANSPORTE "Código", DESCRICAO_MODALIDADE_TRANSP "Descrição"
  FROM NORVA_MAT.MODALIDADE_TRANSPORTE WHERE descricao_modalidade_transp like :wordsearch ESCAPE ''
 ORDER BY 1)sql";

// Empresa applies the same permission function when a code is read. Change both together, or the
// list will offer companies that the read turns down. Empresa also joins the country, so it needs
// one on the company's record.
const char *const PesquisaEmpresa =
    R"sql(SELECT CODIGO_EMPRESA "Código Empresa", RAZAO_SOCIAL "Razão Social"
  FROM NORVA_FIS.EMPRESA WHERE norva.permissao_empresa(empresa.codigo_empresa) = 1
 ORDER BY 1)sql";

const char *const PesquisaMoeda =
    R"sql(SELECT DESCRICAO "Descrição", CODIGO_INDICE "Código" FROM NORVA_FIN.indice ORDER BY 1)sql";

// Goes from the supplier code to the properties through the entity id they share.
// PesquisaPropriedadeCliente differs only in the party table and its code; keep the columns of the
// two alike.
const char *const PesquisaPropriedadeFornecedor =
    R"sql(SELECT P.ID_PROPRIEDADE_RURAL "Código", P.INSCRICAO_PRODUTOR "Inscrição", P.DESCRICAO "Nome", P.ENDERECO "Endereço"
  FROM NORVA_VEN.V_PROPRIEDADE_RURAL P
  JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = P.ID_ENTIDADE
 WHERE F.CODIGO_FORNECEDOR = :codigo)sql";

const char *const PesquisaPropriedadeCliente =
    R"sql(SELECT P.ID_PROPRIEDADE_RURAL "Código", P.INSCRICAO_PRODUTOR "Inscrição", P.DESCRICAO "Nome", P.ENDERECO "Endereço"
  FROM NORVA_VEN.V_PROPRIEDADE_RURAL P
  JOIN NORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = P.ID_ENTIDADE
 WHERE C.CODIGO_CLIENTE = :codigo)sql";

// The documents of the company (:codigo_empresa), of the party (:codigo) when there is one, and
// one of them (:chave) when read back.
#define NORVA_NOTA_ORIGEM_CONDICAO                                                                 \
    "  FROM NORVA_MAT.NOTA_ENTRADA N\n"                                                            \
    "  JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA T\n"                                                  \
    "    ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA\n"                     \
    "  LEFT JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"                     \
    "  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\n"            \
    " WHERE N.CODIGO_EMPRESA = :codigo_empresa\n"                                                  \
    "   AND (CAST(:codigo AS NUMERIC) IS NULL\n"                                                   \
    "        OR NVL(N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR) = CAST(:codigo AS NUMERIC))\n"          \
    "   AND (CAST(:chave AS NUMERIC) IS NULL\n"                                                    \
    "        OR N.SEQUENCIAL_NOTA_ENTRADA = CAST(:chave AS NUMERIC))\n"

// Shows the customer's code and name, and the supplier's where the customer's are null. In the
// shared condition a null :codigo or :chave switches its own test off: code 40 with a null key
// lists the notes of party 40, while key 7 with a null code leaves only note 7. The company is
// required in both cases.
const char *const NotaOrigemCliente =
    "SELECT N.NOTA_ENTRADA \"N° NF\", N.SERIE \"Série\",\n"
    "       NVL(N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR) \"Cliente\",\n"
    "       NVL(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) \"Razão Social\",\n"
    "       N.SEQUENCIAL_NOTA_ENTRADA \"Chave NF\", N.CODIGO_CLIENTE\n" NORVA_NOTA_ORIGEM_CONDICAO;

// Puts the supplier before the customer in both NVL calls. The CGC has no such fallback and is
// null when the note has no supplier, since that join is left.
const char *const NotaOrigemFornecedor =
    "SELECT N.NOTA_ENTRADA \"N° NF\", N.SERIE \"Série\",\n"
    "       NVL(N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) \"Fornecedor\",\n"
    "       NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) \"Razão Social\",\n"
    "       N.SEQUENCIAL_NOTA_ENTRADA \"Chave NF\", F.CGC \"CGC\", "
    "N.CODIGO_FORNECEDOR\n" NORVA_NOTA_ORIGEM_CONDICAO;

#undef NORVA_NOTA_ORIGEM_CONDICAO

const char *const PesquisaCidade = R"sql(SELECT C.ID_CIDADE "Código", C.DESCRICAO "Cidade", C.UF
  FROM NORVA_FIN.CIDADE C)sql";

// --- Commission or freight settlement ------------------------------------------------------------

// The open settlement entries of a kind (:tipo, 'CG' or 'FG') that no other document
// (:sequencial_nota_entrada) pays yet.
#define NORVA_FECHAMENTO_LIVRE                                                                     \
    "  FROM NORVA_VEN.CONTA_CORRENTE_ENTIDADE CCE\n"                                               \
    "  JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = CCE.ID_ENTIDADE\n"                             \
    "  JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"                             \
    "  JOIN NORVA_FIN.ESPECIE_COMISSAO EC\n"                                                       \
    "    ON EC.SEQUENCIAL_ESPECIE_COMISSAO = CCE.SEQUENCIAL_ESPECIE_COMISSAO\n"                    \
    "   AND EC.GERAR_TITULO = 0\n"                                                                 \
    " CROSS JOIN (SELECT MAX(INI_FECHAMENTO_COMISSAO_COMPRA) INI_FECHAMENTO_COMISSAO_COMPRA\n"     \
    "               FROM NORVA.CONFIG_NORVA) C\n"                                                  \
    " WHERE CCE.SEQUENCIAL_TITULO_PAGAR IS NULL\n"                                                 \
    "   AND CCE.TIPO = CAST(:tipo AS VARCHAR(2))\n"                                                \
    "   AND (CCE.ID_HISTORICO_COMISSAO_ENTIDADE IS NOT NULL OR CCE.ORIGEM = 'E')\n"                \
    "   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA N\n"                                  \
    "                    WHERE N.ID_CONTA_CORRENTE_ENTIDADE = CCE.ID_CONTA_CORRENTE_ENTIDADE\n"    \
    "                      AND N.SEQUENCIAL_NOTA_ENTRADA <>\n"                                     \
    "                          NVL(CAST(:sequencial_nota_entrada AS NUMERIC), 0))\n"

// Lists one supplier's free settlements, ordered by settlement id. If the configured start date is
// null nothing is listed, because the date comparison is then never true. The shared condition
// reads a null document number as 0: a new document does not see an entry that a stored note
// holds, while document 15 still sees the entry it holds itself.
const char *const PesquisaFechamento =
    "SELECT E.CODIGO_ENTIDADE \"Código Entidade\", F.NOME_FANTASIA \"Nome Fantasia\",\n"
    "       CCE.VALOR \"Valor\", CCE.ID_CONTA_CORRENTE_ENTIDADE \"Código Fechamento "
    "Comissão\"\n" NORVA_FECHAMENTO_LIVRE
    "   AND CCE.DATA_LANCAMENTO >= TRUNC(C.INI_FECHAMENTO_COMISSAO_COMPRA)\n"
    "   AND F.CODIGO_FORNECEDOR = :codigo_fornecedor\n"
    " ORDER BY 4";

// Reads one settlement by its id under the shared condition, so an entry taken by another document
// in the meantime no longer comes back. The supplier bind ranks the rows and does not filter them:
// with suppliers 3 and 9 on the entity and 9 on the document, 9 ranks 0, 3 ranks 1, and LIMIT 1
// keeps 9. With a null supplier all rank 1 and the database picks.
const char *const Fechamento =
    "SELECT /*PRG #1754*/ CCE.ID_CONTA_CORRENTE_ENTIDADE, E.CODIGO_ENTIDADE, F.NOME_FANTASIA,\n"
    "       F.CODIGO_FORNECEDOR\n" NORVA_FECHAMENTO_LIVRE
    "   AND CCE.DATA_LANCAMENTO >= C.INI_FECHAMENTO_COMISSAO_COMPRA\n"
    "   AND CCE.ID_CONTA_CORRENTE_ENTIDADE = :id_conta_corrente_entidade\n"
    // An entity of several suppliers answers with the document's one when it is among them.
    " ORDER BY CASE WHEN F.CODIGO_FORNECEDOR = :codigo_fornecedor THEN 0 ELSE 1 END\n"
    " LIMIT 1";

#undef NORVA_FECHAMENTO_LIVRE

// --- Category and document fields ----------------------------------------------------------------

// The active categories the user may use.
#define NORVA_CATEGORIA_PERMITIDA                                                                  \
    "  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA T\n"                                                  \
    " WHERE T.ATIVA = 1\n"                                                                         \
    "   AND (T.UTILIZA_PERMISSAO_USUARIO = 0\n"                                                    \
    "        OR (T.UTILIZA_PERMISSAO_USUARIO = 1\n"                                                \
    "            AND EXISTS (SELECT 1 FROM NORVA_MAT.CATEGORIA_ENTRADA_USUARIO Z\n"                \
    "                         WHERE Z.SEQUENCIAL_CATEGORIA_ENTRADA = "                             \
    "T.SEQUENCIAL_CATEGORIA_ENTRADA\n"                                                             \
    "                           AND Z.USUARIO = USER)))\n"

// A category with UTILIZA_PERMISSAO_USUARIO at 0 is open to everyone; at 1 the user needs a row in
// CATEGORIA_ENTRADA_USUARIO. USER is the database login of the session, so the result depends on
// who is connected and not on a bind. A null flag meets neither branch and hides the category.
const char *const PesquisaCategoria =
    "SELECT T.DESCRICAO \"Descrição\", T.SEQUENCIAL_CATEGORIA_ENTRADA "
    "\"Código\"\n" NORVA_CATEGORIA_PERMITIDA " ORDER BY 1";

// Holds a single code to the same rule as the list. No row means unknown, inactive or not
// permitted, without telling which.
const char *const CategoriaPermitida =
    "SELECT /*PRG #1754*/ T.DESCRICAO, T.NOTA_COMPLEMENTO\n" NORVA_CATEGORIA_PERMITIDA
    "   AND T.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria";

#undef NORVA_CATEGORIA_PERMITIDA

// FORMATO_SERIE decides the default series. With format 000 and default 1, TO_CHAR gives 001
// behind a blank kept for the sign, and LTRIM removes that blank; without a format the default
// passes unchanged. A default under a format must be numeric for TO_NUMBER. The left join keeps a
// category that has no model, with null model columns. T.* brings in columns added to the table
// later, so their names must not clash with the aliases.
const char *const Categoria = R"sql(SELECT /*PRG #1754*/ T.*,
       M.CODIGO CODIGO_MODELO_DOCUMENTO_EFD, M.DESCRICAO DESC_MODELO_DOCUMENTO_EFD,
       CASE WHEN M.FORMATO_SERIE IS NOT NULL
            THEN CAST(LTRIM(TO_CHAR(TO_NUMBER(M.SERIE_PADRAO), M.FORMATO_SERIE)) AS VARCHAR(10))
            ELSE M.SERIE_PADRAO END SERIE_PADRAO
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA T
  LEFT JOIN NORVA_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
 WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA = :categoria)sql";

// An ELETRONICO that was never set comes back as 0, so the reader has no null to handle.
const char *const Modelo =
    R"sql(SELECT /*PRG #1754*/ M.DESCRICAO, M.ID_MODELO_DOCUMENTO_EFD, M.FORMATO_SERIE, NVL(M.ELETRONICO, 0) ELETRONICO
  FROM NORVA_FIS.MODELO_DOCUMENTO_EFD M
 WHERE M.CODIGO = :codigo)sql";

// Shapes a given series as Categoria shapes the default one: 2 under format 000 becomes 002. A
// model without a format returns no row, so an empty result means there is no format to apply, or
// no such model. Where a format exists the series must be numeric.
const char *const SerieFormatada =
    R"sql(SELECT /*PRG #1754*/ CAST(LTRIM(TO_CHAR(TO_NUMBER(CAST(:serie AS VARCHAR(10))), EF.FORMATO_SERIE)) AS VARCHAR(10)) SERIE
  FROM NORVA_FIS.MODELO_DOCUMENTO_EFD EF
 WHERE EF.CODIGO = :codigo
   AND EF.FORMATO_SERIE IS NOT NULL)sql";

// Outgoing notes and entry notes of origin D share one numbering per company, kind and series: a
// highest of 118 on one side and 120 on the other gives 121. Each inner MAX returns a row even
// with no notes, and the outer MAX ignores its null; when both are null, NVL makes it 0 and the
// answer is 1. Nothing is reserved: a number counts as used only once a note carrying it is
// stored.
const char *const ProximoNumeroDevolucao =
    R"sql(SELECT /*PRG #1754*/ NVL(MAX(X.NUMERO), 0) + 1
  FROM (SELECT MAX(S.NOTA_SAIDA) NUMERO FROM NORVA_MAT.NOTA_SAIDA S
         WHERE S.CODIGO_EMPRESA = :codigo_empresa AND S.ESPECIE = :especie AND S.SERIE = :serie
        UNION ALL
        SELECT MAX(N.NOTA_ENTRADA) FROM NORVA_MAT.NOTA_ENTRADA N
         WHERE N.CODIGO_EMPRESA = :codigo_empresa AND N.ESPECIE = :especie AND N.SERIE = :serie
           AND N.ORIGEM = 'D') X)sql";

// MAX returns a row even for a company without parameters, and NVL turns its null into 0. Should
// there be several parameter rows, the highest value wins.
const char *const ConsultaChaveSefaz =
    R"sql(SELECT /*PRG #1754*/ NVL(MAX(P.CONSULTA_CHAVE_ACESSO_SEFAZ), 0)
  FROM NORVA_MAT.NOTA_ENTRADA_PARAMETROS P
 WHERE P.CODIGO_EMPRESA = :codigo_empresa)sql";

const char *const Indice = R"sql(SELECT /*PRG #1754*/ I.DESCRICAO
  FROM NORVA_FIN.INDICE I
 WHERE I.CODIGO_INDICE = :codigo)sql";

// Takes the city id under the bind name :codigo, as Indice does with its own code, so both can be
// run by one routine that reads a description.
const char *const Cidade = R"sql(SELECT /*PRG #1754*/ C.DESCRICAO
  FROM NORVA_FIN.CIDADE C
 WHERE C.ID_CIDADE = :codigo)sql";

// Points to the same text and is no copy, so an edit to UfPropriedade changes both. Keep it below
// that constant: variables of one file are initialised in the order of their definitions. allTexts
// lists the text once, under UfPropriedade.
const char *const Propriedade = UfPropriedade;

// Goes the opposite way to ModalidadeTransporte, from the id back to the code.
const char *const CodigoModalidadeTransporte =
    R"sql(SELECT /*PRG #1754*/ M.CODIGO_MODALIDADE_TRANSPORTE
  FROM NORVA_MAT.MODALIDADE_TRANSPORTE M
 WHERE M.ID_MODALIDADE_TRANSPORTE = :id_modalidade_transporte)sql";

const char *const PesquisaModelo =
    R"sql(SELECT CODIGO "Código", DESCRICAO "Descrição"
  FROM NORVA_FIS.MODELO_DOCUMENTO_EFD WHERE descricao like :wordsearch ESCAPE ''
 ORDER BY 1)sql";

// Gives out one shared list that pairs the texts with their names, so code that has to go through
// the statements needs no list of its own.
const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names are plain strings that the compiler does not tie to the constants: renaming
    // a constant means editing its string too.
    static const std::vector<header::sql::Text> texts = {
        {"Fornecedor", Fornecedor},
        {"Cliente", Cliente},
        {"DadosFornecedor", DadosFornecedor},
        {"PropriedadeCliente", PropriedadeCliente},
        {"UfPropriedade", UfPropriedade},
        {"NomeUfFornecedor", NomeUfFornecedor},
        {"EscolheFornecedorCnpj", EscolheFornecedorCnpj},
        {"PesquisaFornecedor", PesquisaFornecedor},
        {"PesquisaCliente", PesquisaCliente},
        {"EntidadeFornecedor", EntidadeFornecedor},
        {"EntidadeCliente", EntidadeCliente},
        {"TransportadoraDaEntidade", TransportadoraDaEntidade},
        {"IdEntidadeFornecedor", IdEntidadeFornecedor},
        {"IdEntidadeCliente", IdEntidadeCliente},
        {"Empresa", Empresa},
        {"Funcionario", Funcionario},
        {"Transportadora", Transportadora},
        {"ModalidadeTransporte", ModalidadeTransporte},
        {"Recepcao", Recepcao},
        {"PesquisaSolicitante", PesquisaSolicitante},
        {"PesquisaTransportadora", PesquisaTransportadora},
        {"PesquisaModalidade", PesquisaModalidade},
        {"PesquisaEmpresa", PesquisaEmpresa},
        {"PesquisaMoeda", PesquisaMoeda},
        {"PesquisaPropriedadeFornecedor", PesquisaPropriedadeFornecedor},
        {"PesquisaPropriedadeCliente", PesquisaPropriedadeCliente},
        {"NotaOrigemCliente", NotaOrigemCliente},
        {"NotaOrigemFornecedor", NotaOrigemFornecedor},
        {"PesquisaCidade", PesquisaCidade},
        {"PesquisaFechamento", PesquisaFechamento},
        {"Fechamento", Fechamento},
        {"PesquisaCategoria", PesquisaCategoria},
        {"CategoriaPermitida", CategoriaPermitida},
        {"Categoria", Categoria},
        {"Modelo", Modelo},
        {"SerieFormatada", SerieFormatada},
        {"ProximoNumeroDevolucao", ProximoNumeroDevolucao},
        {"ConsultaChaveSefaz", ConsultaChaveSefaz},
        {"Indice", Indice},
        {"Cidade", Cidade},
        {"CodigoModalidadeTransporte", CodigoModalidadeTransporte},
        {"PesquisaModelo", PesquisaModelo},
    };
    return texts;
}

} // namespace header::partessql
