/*
 * Supplies the SQL for finding the documents an incoming document may reference (incoming and
 * outgoing notes, producer notes, CT-e), their parties, farms and manifests, plus one delete.
 * Where a list and a single lookup, or two halves of a union, must apply the same conditions,
 * these live in a macro that is pasted in by literal concatenation and undefined after its last
 * use. Values arrive as named parameters, many of them cast so that a null still has a type.
 * allTexts() pairs the constants with their names.
 */
#include "referenciadosql.h"

namespace header::referenciadosql {

// The same CNPJ may be registered as customer and as supplier; the LIMIT applies to the whole
// union, so at most one name comes back.
const char *const RazaoSocialPorCnpj =
    R"sql(SELECT /*PRG #1754*/ C.RAZAO_SOCIAL FROM NORVA_FIN.CLIENTE C WHERE C.CGC = :cgc
UNION
SELECT F.RAZAO_SOCIAL FROM NORVA_MAT.FORNECEDOR F WHERE F.CGC = :cgc
 LIMIT 1)sql";

// EXISTS instead of a join keeps one row per party however many documents it has. The union takes
// its captions from the first SELECT, so the second must keep the same column order. "Código" is a
// customer code in one half and a supplier code in the other.
const char *const ListaPartes =
    R"sql(SELECT /*PRG #1754*/ C.RAZAO_SOCIAL "Razão Social", C.CGC "CNPJ", C.CODIGO_CLIENTE "Código"
  FROM NORVA_FIN.CLIENTE C
 WHERE EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA N WHERE N.CODIGO_CLIENTE = C.CODIGO_CLIENTE)
UNION
SELECT F.RAZAO_SOCIAL, F.CGC, F.CODIGO_FORNECEDOR
  FROM NORVA_MAT.FORNECEDOR F
 WHERE EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR))sql";

// The incoming documents of either party kind, not cancelled or denied, other than the document
// and not referenced by it yet.
#define NOTAS_ENTRADA_LIVRES(colunas, extra)                                                       \
    "SELECT /*PRG #1754*/ " colunas                                                                \
    "  FROM NORVA_MAT.NOTA_ENTRADA N JOIN NORVA_FIN.CLIENTE P ON P.CODIGO_CLIENTE = "              \
    "N.CODIGO_CLIENTE\n WHERE NVL(N.SITUACAO, ' ') NOT IN ('R', 'C')" extra                        \
    "\n   AND N.SEQUENCIAL_NOTA_ENTRADA <> :sequencial_nota_entrada\n"                             \
    "   AND N.SEQUENCIAL_NOTA_ENTRADA NOT IN (SELECT NVL(D.NOTA_ENTRADA_RELACIONADA, -1) FROM "    \
    "NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = "                       \
    ":sequencial_nota_entrada)\nUNION\nSELECT " colunas                                            \
    "  FROM NORVA_MAT.NOTA_ENTRADA N JOIN NORVA_MAT.FORNECEDOR P ON P.CODIGO_FORNECEDOR = "        \
    "N.CODIGO_FORNECEDOR\n WHERE NVL(N.SITUACAO, ' ') NOT IN ('R', 'C')" extra                     \
    "\n   AND N.SEQUENCIAL_NOTA_ENTRADA <> :sequencial_nota_entrada\n"                             \
    "   AND N.SEQUENCIAL_NOTA_ENTRADA NOT IN (SELECT NVL(D.NOTA_ENTRADA_RELACIONADA, -1) FROM "    \
    "NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE D.SEQUENCIAL_NOTA_ENTRADA = "                       \
    ":sequencial_nota_entrada)"

// A null :cgc switches the party filter off. In the macro, both halves call the party P, which
// lets one column list and one extra condition serve customers and suppliers. The NVL calls
// matter: a null SITUACAO would make NOT IN unknown and drop the document, and a single null
// NOTA_ENTRADA_RELACIONADA in the subquery would make NOT IN reject every document, hence the -1.
const char *const ListaNotasEntrada = NOTAS_ENTRADA_LIVRES(
    "N.NOTA_ENTRADA \"Número Documento\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", "
    "P.RAZAO_SOCIAL \"Fornecedor/Cliente\", N.SEQUENCIAL_NOTA_ENTRADA \"Sequencial\", "
    "N.DATA_ENTRADA \"Data\"\n",
    "\n   AND (CAST(:cgc AS VARCHAR) IS NULL OR P.CGC = :cgc)");

// Here the party is mandatory: a null :cgc matches nothing. There is no LIMIT, so number 100
// issued by one party under two series gives two rows, and the caller has to tell them apart by
// "Sequencial".
const char *const Q_BuscaNota = NOTAS_ENTRADA_LIVRES(
    "N.NOTA_ENTRADA \"Número Documento\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", "
    "P.RAZAO_SOCIAL \"Fornecedor/Cliente\", N.SEQUENCIAL_NOTA_ENTRADA \"Sequencial\"\n",
    "\n   AND P.CGC = :cgc AND N.NOTA_ENTRADA = :nota_entrada");

#undef NOTAS_ENTRADA_LIVRES

// Resolves a key already chosen, so it tests neither the situation nor existing references; a row
// that is already linked can still be shown. The LEFT JOIN keeps a document that has no
// NOTA_FISCAL row, with CHAVE_ACESSO null.
const char *const NotaEntrada =
    R"sql(SELECT /*PRG #1754*/ P.CGC, P.RAZAO_SOCIAL, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, N.DATA_ENTRADA,
       NF.CHAVE_ACESSO
  FROM NORVA_MAT.NOTA_ENTRADA N
  JOIN NORVA_FIN.CLIENTE P ON P.CODIGO_CLIENTE = N.CODIGO_CLIENTE
  LEFT JOIN NORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada_relacionada
UNION
SELECT P.CGC, P.RAZAO_SOCIAL, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, N.DATA_ENTRADA, NF.CHAVE_ACESSO
  FROM NORVA_MAT.NOTA_ENTRADA N
  JOIN NORVA_MAT.FORNECEDOR P ON P.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR
  LEFT JOIN NORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada_relacionada
 LIMIT 1)sql";

// (a) carried by the supplier, (b) holding an invoice of a customer that answers to it.
#define ROMANEIOS_DO_FORNECEDOR(colunas, extra)                                                    \
    "SELECT /*PRG #1754*/ " colunas "  FROM NORVA_VEN.ROMANEIO R\n  JOIN "                         \
    "NORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA "                                   \
    "= R.SEQUENCIAL_TRANSPORTADORA\n  JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = "             \
    "T.ID_ENTIDADE\n WHERE F.CODIGO_FORNECEDOR = CAST(:codigo_fornecedor AS NUMERIC)" extra        \
    "\nUNION\nSELECT " colunas                                                                     \
    "  FROM NORVA_VEN.ROMANEIO R\n  JOIN NORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_ROMANEIO = "     \
    "R.SEQUENCIAL_ROMANEIO\n  JOIN NORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = "                   \
    "NS.CODIGO_CLIENTE\n  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CL.ID_ENTIDADE\n"    \
    " WHERE NVL(F.CODIGO_FORNECEDOR, CL.CODIGO_CLIENTE) = CAST(:codigo_fornecedor AS "             \
    "NUMERIC)" extra

// An existence test: both halves select the constant 1, so UNION folds any number of matches into
// a single row, and no row means the manifest is tied to the supplier by neither route.
const char *const RomaneioDoFornecedor =
    ROMANEIOS_DO_FORNECEDOR("1\n", "\n   AND R.SEQUENCIAL_ROMANEIO = :sequencial_romaneio");

// The union is wrapped so that ORDER BY 2 sorts the combined result by "Data", newest first. UNION
// also folds a manifest that is reached by both routes, or through several of its invoices, into
// one row.
const char *const ListaRomaneios = "SELECT * FROM (" ROMANEIOS_DO_FORNECEDOR(
    "R.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(R.DATA) \"Data\", R.PLACA_VEICULO || ' / ' || "
    "R.UF_PLACA \"Placa / U.F.\"\n",
    "") ") X ORDER BY 2 DESC";

#undef ROMANEIOS_DO_FORNECEDOR

// Relies on the aliases N for the note and C for the customer, which each query using it must
// declare.
#define NOTAS_SAIDA_COLUNAS                                                                        \
    "N.NOTA_SAIDA \"Número Documento\", C.RAZAO_SOCIAL \"Cliente\", N.SEQUENCIAL_ROMANEIO "       \
    "\"Romaneio\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", N.SEQUENCIAL_NOTA_SAIDA "           \
    "\"Sequencial\"\n"
// Starts with AND, so it has to follow an existing WHERE condition. The NVL calls guard NOT IN
// against nulls, as in the incoming lists.
#define NOTAS_SAIDA_LIVRES                                                                         \
    "\n   AND NVL(N.SITUACAO, ' ') NOT IN ('R', 'C')\n   AND N.SEQUENCIAL_NOTA_SAIDA NOT IN "      \
    "(SELECT NVL(D.NOTA_SAIDA_RELACIONADA, -1) FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE "    \
    "D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)"

// The first half finds notes whose manifest is carried by the supplier's entity, the second notes
// whose customer answers to that supplier. A customer without a supplier record is matched by its
// own code: customer 50 is found with :codigo_fornecedor = 50, but if its entity belongs to
// supplier 12 it is found with 12 instead.
const char *const ListaNotasSaidaFornecedor =
    "SELECT /*PRG #1754*/ " NOTAS_SAIDA_COLUNAS
    "  FROM NORVA_MAT.NOTA_SAIDA N\n  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "N.CODIGO_CLIENTE\n  JOIN NORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
    "N.SEQUENCIAL_ROMANEIO\n  JOIN NORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = "
    "R.SEQUENCIAL_TRANSPORTADORA\n  JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = T.ID_ENTIDADE\n"
    " WHERE F.CODIGO_FORNECEDOR = CAST(:codigo_fornecedor AS NUMERIC)" NOTAS_SAIDA_LIVRES
    "\nUNION ALL\nSELECT " NOTAS_SAIDA_COLUNAS
    "  FROM NORVA_MAT.NOTA_SAIDA N\n  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "N.CODIGO_CLIENTE\n  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE\n"
    " WHERE NVL(F.CODIGO_FORNECEDOR, C.CODIGO_CLIENTE) = CAST(:codigo_fornecedor AS "
    "NUMERIC)" NOTAS_SAIDA_LIVRES;

// If manifest 11 has master 10, its notes are listed for 10 through the NVL and for 11 through the
// second condition. The parentheses around the OR are required, because the appended AND
// conditions bind tighter and would otherwise restrict only the second alternative.
const char *const ListaNotasSaidaRomaneio =
    "SELECT /*PRG #1754*/ " NOTAS_SAIDA_COLUNAS
    "  FROM NORVA_MAT.NOTA_SAIDA N\n  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = "
    "N.CODIGO_CLIENTE\n  LEFT JOIN NORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
    "N.SEQUENCIAL_ROMANEIO\n WHERE (NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = "
    "CAST(:sequencial_romaneio AS NUMERIC)\n        OR N.SEQUENCIAL_ROMANEIO = "
    "CAST(:sequencial_romaneio AS NUMERIC))" NOTAS_SAIDA_LIVRES;

#undef NOTAS_SAIDA_COLUNAS
#undef NOTAS_SAIDA_LIVRES

// :por_chave = 1 compares :nota_saida with the key; any other value, null included, compares it
// with the note number. A given manifest decides alone and the supplier is then ignored; without
// one, the note must reach the supplier as carrier or as customer. Numbers can repeat, so the
// lowest key wins: number 500 under keys 20 and 31 returns 20. The two _INFORMADO columns hand the
// caller's parameters back unchanged.
const char *const NotaSaida =
    R"sql(SELECT /*PRG #1754*/ C.RAZAO_SOCIAL, N.NOTA_SAIDA, N.SEQUENCIAL_ROMANEIO, N.SERIE, N.ESPECIE,
       NF.CHAVE_ACESSO, N.SEQUENCIAL_NOTA_SAIDA,
       CAST(:sequencial_romaneio AS NUMERIC) ROMANEIO_INFORMADO,
       CAST(:codigo_fornecedor AS VARCHAR) FORNECEDOR_INFORMADO
  FROM NORVA_MAT.NOTA_SAIDA N
  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
  LEFT JOIN NORVA_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN NORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = N.SEQUENCIAL_ROMANEIO
 WHERE CASE WHEN CAST(:por_chave AS NUMERIC) = 1 THEN N.SEQUENCIAL_NOTA_SAIDA ELSE N.NOTA_SAIDA END
       = CAST(:nota_saida AS NUMERIC)
   AND (CASE WHEN CAST(:sequencial_romaneio AS NUMERIC) IS NOT NULL
             THEN NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = CAST(:sequencial_romaneio AS NUMERIC)
                  OR N.SEQUENCIAL_ROMANEIO = CAST(:sequencial_romaneio AS NUMERIC)
             ELSE EXISTS (SELECT 1 FROM NORVA_VEN.TRANSPORTADORA T
                            JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = T.ID_ENTIDADE
                           WHERE T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
                             AND F.CODIGO_FORNECEDOR = CAST(:codigo_fornecedor AS NUMERIC))
                  OR EXISTS (SELECT 1 FROM NORVA_FIN.CLIENTE CL
                               LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CL.ID_ENTIDADE
                              WHERE CL.CODIGO_CLIENTE = N.CODIGO_CLIENTE
                                AND NVL(F.CODIGO_FORNECEDOR, CL.CODIGO_CLIENTE) = CAST(:codigo_fornecedor AS NUMERIC))
        END)
 ORDER BY N.SEQUENCIAL_NOTA_SAIDA
 LIMIT 1)sql";

// The extra row with code 0 sorts ahead of the positive codes, and 0 is the value
// ListaNotasProdutor reads as no supplier filter.
const char *const ListaFornecedores =
    R"sql(SELECT /*PRG #1754*/ * FROM (
SELECT F.CODIGO_FORNECEDOR "Código", F.RAZAO_SOCIAL "Razão Social", F.NOME_FANTASIA "Fantasia"
  FROM NORVA_MAT.FORNECEDOR F
UNION ALL
SELECT 0, '<Todos>', ' ' FROM DUAL) X
 ORDER BY 1)sql";

// Supplier 0 means every supplier, while a null supplier matches nothing; for the receipt it is
// null that removes the filter. Notes store the entity, so the supplier code is first translated
// to its ID_ENTIDADE. The inner join leaves out notes whose purchase order has no cattle receipt.
const char *const ListaNotasProdutor =
    R"sql(SELECT /*PRG #1754*/ * FROM (
SELECT R.ID_NOTA_FISCAL_PRODUTOR "Código", R.NUMERO_NOTA "Número", TRUNC(R.DATA_EMISSAO) "Data",
       R.ESPECIE "Espécie"
  FROM NORVA_PEC.NOTA_FISCAL_PRODUTOR R
  JOIN NORVA_PEC.RECEBIMENTO_GADO REC ON REC.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO
 WHERE (CAST(:codigo_fornecedor AS NUMERIC) = 0
        OR R.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM NORVA_MAT.FORNECEDOR F
                             WHERE F.CODIGO_FORNECEDOR = CAST(:codigo_fornecedor AS NUMERIC)))
   AND (CAST(:id_recebimento_gado AS NUMERIC) IS NULL
        OR REC.ID_RECEBIMENTO_GADO = CAST(:id_recebimento_gado AS NUMERIC))) X
 ORDER BY 3 DESC)sql";

// Unlike the list, this keeps a note without a receipt: freight is then 0 and ID_RECEBIMENTO_GADO
// null. When the order has receipts 8 and 12, the ordering makes it return 8.
const char *const NotaProdutor =
    R"sql(SELECT /*PRG #1754*/ R.NUMERO_NOTA, TRUNC(R.DATA_EMISSAO) DATA_EMISSAO,
       NVL(REC.VALOR_FRETE, 0) VALOR_FRETE, R.SERIE, REC.ID_RECEBIMENTO_GADO
  FROM NORVA_PEC.NOTA_FISCAL_PRODUTOR R
  LEFT JOIN NORVA_PEC.RECEBIMENTO_GADO REC ON REC.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO
 WHERE R.ID_NOTA_FISCAL_PRODUTOR = CAST(:id_nota_fiscal_produtor AS NUMERIC)
 ORDER BY REC.ID_RECEBIMENTO_GADO
 LIMIT 1)sql";

// Goes from note to receipt through their shared purchase order. With a null note it lists the
// receipts of any order that has a producer note; IN keeps each receipt single even when its order
// has several notes.
const char *const ListaRecebimentos =
    R"sql(SELECT /*PRG #1754*/ R.ID_RECEBIMENTO_GADO "Código", R.DATA_EMISSAO "Data Emissão",
       R.VALOR_FRETE "Valor"
  FROM NORVA_PEC.RECEBIMENTO_GADO R
 WHERE R.ID_ORDEM_COMPRA_GADO IN
       (SELECT N.ID_ORDEM_COMPRA_GADO FROM NORVA_PEC.NOTA_FISCAL_PRODUTOR N
         WHERE CAST(:id_nota_fiscal_produtor AS NUMERIC) IS NULL
            OR N.ID_NOTA_FISCAL_PRODUTOR = CAST(:id_nota_fiscal_produtor AS NUMERIC))
 ORDER BY 1 DESC)sql";

// The casts in the first row fix the column types for the union. The code is not the model number
// in the label: 5 goes with "55" and 6 with "01", so one cannot be derived from the other.
const char *const Q_modeloDocumentoFiscal =
    R"sql(SELECT /*PRG #1754*/ CAST(1 AS NUMERIC) MODELO_DOCUMENTO_FISCAL,
       CAST('1B - Nota Fiscal Avulsa' AS VARCHAR(40)) DESCRICAO_DOCUMENTO_FISCAL FROM DUAL
UNION ALL SELECT 4, '04 - Nota Fiscal de Produtor' FROM DUAL
UNION ALL SELECT 5, '55 - Nota Fiscal Eletrônica' FROM DUAL
UNION ALL SELECT 6, '01 - Nota Fiscal Modelo 1' FROM DUAL
UNION ALL SELECT 7, 'GTA - Guia Trânsito Animal' FROM DUAL)sql";

// The argument lands right after the last join condition, so it must be empty or begin with a
// comma or a JOIN. The text ends inside the WHERE clause, so further conditions are appended with
// AND.
#define PECUARISTAS_DE(tabelas)                                                                    \
    "  FROM NORVA_VEN.ENTIDADE E\n  JOIN NORVA_VEN.RELACIONAMENTO_ENTIDADE R ON R.ID_ENTIDADE = "  \
    "E.ID_ENTIDADE\n  JOIN NORVA_VEN.TIPO_ENTIDADE T ON T.CODIGO_TIPO_ENTIDADE = "                 \
    "R.CODIGO_TIPO_ENTIDADE" tabelas "\n WHERE T.CODIGO_TIPO_ENTIDADE = 5"
#define PECUARISTAS PECUARISTAS_DE("")
#define PECUARISTAS_COM_PROPRIEDADE PECUARISTAS_DE(", NORVA_PEC.PROPRIEDADE_RURAL P")

const char *const ListaPecuaristas =
    "SELECT /*PRG #1754*/ E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ "
    "\"CPF/CNPJ\"\n" PECUARISTAS;

// Turns the entity code into ID_ENTIDADE, the key by which the farm queries below filter.
const char *const Pecuarista = "SELECT /*PRG #1754*/ E.NOME, E.ID_ENTIDADE\n" PECUARISTAS
                               "\n   AND E.CODIGO_ENTIDADE = CAST(:codigo_pecuarista AS NUMERIC)"
                               "\n LIMIT 1";

// Proposes the farm with the lowest key when there are several; an entity without farms gives no
// row.
const char *const PropriedadeDoPecuarista =
    "SELECT /*PRG #1754*/ P.ID_PROPRIEDADE_RURAL, P.DESCRICAO\n" PECUARISTAS_COM_PROPRIEDADE
    "\n   AND E.CODIGO_ENTIDADE = CAST(:codigo_pecuarista AS NUMERIC)"
    "\n   AND P.ID_ENTIDADE = E.ID_ENTIDADE\n ORDER BY P.ID_PROPRIEDADE_RURAL\n LIMIT 1";

#undef PECUARISTAS
#undef PECUARISTAS_COM_PROPRIEDADE
#undef PECUARISTAS_DE

// Filters by the entity key, not by CODIGO_ENTIDADE; a null key lists nothing.
const char *const ListaPropriedades =
    R"sql(SELECT /*PRG #1754*/ P.ID_PROPRIEDADE_RURAL "Propriedade Rural",
       P.INSCRICAO_PRODUTOR "Inscrição Produtor", P.CEP "Cep", P.CNPJ_PROPRIEDADE "CNPJ",
       P.ENDERECO || ' ' || P.NUMERO "Endereço", P.TELEFONE "Telefone"
  FROM NORVA_PEC.PROPRIEDADE_RURAL P
 WHERE P.ID_ENTIDADE = CAST(:id_entidade AS NUMERIC))sql";

// Both keys must agree, so a farm belonging to another entity gives no row instead of its
// description.
const char *const DescricaoPropriedade =
    R"sql(SELECT /*PRG #1754*/ P.DESCRICAO FROM NORVA_PEC.PROPRIEDADE_RURAL P
 WHERE P.ID_PROPRIEDADE_RURAL = CAST(:id_propriedade_rural AS NUMERIC)
   AND P.ID_ENTIDADE = CAST(:id_entidade AS NUMERIC))sql";

// The supplier takes precedence: with supplier 12 and customer 50 the answer is supplier 12's
// entity. Null and 0 both count as not given. Selecting from DUAL means one row always comes back,
// so an absent or unknown party shows up as a null ID_ENTIDADE, and an unknown supplier does not
// fall through to the customer.
const char *const EntidadeDaParte =
    R"sql(SELECT /*PRG #1754*/ CASE
         WHEN NVL(CAST(:codigo_fornecedor AS NUMERIC), 0) > 0
           THEN (SELECT F.ID_ENTIDADE FROM NORVA_MAT.FORNECEDOR F
                  WHERE F.CODIGO_FORNECEDOR = CAST(:codigo_fornecedor AS NUMERIC))
         WHEN NVL(CAST(:codigo_cliente AS NUMERIC), 0) > 0
           THEN (SELECT C.ID_ENTIDADE FROM NORVA_FIN.CLIENTE C
                  WHERE C.CODIGO_CLIENTE = CAST(:codigo_cliente AS NUMERIC))
       END ID_ENTIDADE FROM DUAL)sql";

// Authorised, with the party in one of the five roles, named by no other document's reference.
#define CTE_ELEGIVEIS                                                                              \
    "  FROM NORVA_FIS.CTE CT\n  JOIN NORVA_VEN.ENTIDADE F ON F.ID_ENTIDADE = "                     \
    "CAST(:id_entidade AS NUMERIC)\n WHERE CT.SITUACAO = 'A'\n   AND F.ID_ENTIDADE IN "            \
    "(CT.EMITENTE_ID_ENTIDADE, CT.REMETENTE_ID_ENTIDADE, CT.DESTINATARIO_ID_ENTIDADE, "            \
    "CT.TOMADOR_ID_ENTIDADE, CT.EXPEDIDOR_ID_ENTIDADE)\n   AND NOT EXISTS (SELECT 1 FROM "         \
    "NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS ED WHERE ED.ID_CTE = CT.ID_CTE AND "                        \
    "ED.SEQUENCIAL_NOTA_ENTRADA <> CAST(:seq_nota_entrada AS NUMERIC))"

// Testing the entity against the five roles with IN gives one row even when it fills several of
// them. Only references from other documents exclude a CT-e, so one already referenced by this
// document stays in the list, unlike in the note lists.
const char *const ListaCte =
    "SELECT /*PRG #1754*/ CT.ID_CTE \"CTE\", CT.NUMERO_DOCUMENTO \"Número Documento\", CT.SERIE "
    "\"Série\", CT.ESPECIE \"Espécie\", F.NOME \"Fornecedor/Cliente\", CT.DATA_EMISSAO \"Data "
    "Emissão\", CT.CHAVE_ACESSO \"Chave Acesso\"\n" CTE_ELEGIVEIS;

// Applies the list's conditions again to a single key, so a CT-e that is not authorised, does not
// involve the party or is taken by another document gives no row.
const char *const Cte =
    "SELECT /*PRG #1754*/ CT.ID_CTE, CT.NUMERO_DOCUMENTO, CT.SERIE, CT.ESPECIE, F.NOME "
    "RAZAO_SOCIAL, CT.DATA_EMISSAO, CT.CHAVE_ACESSO\n" CTE_ELEGIVEIS
    "\n   AND CT.ID_CTE = CAST(:id_cte AS NUMERIC)\n LIMIT 1";

#undef CTE_ELEGIVEIS

// Null and 0 both count as having no outgoing note. Rows that reference only an incoming note or a
// CT-e therefore go as well, for this one document.
const char *const LimpaSemNotaSaida =
    R"sql(DELETE /*PRG #1754*/ FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS
 WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND NVL(NOTA_SAIDA_RELACIONADA, 0) = 0)sql";

// The names are typed by hand, so a constant that is added or renamed must be changed here too.
// The list includes LimpaSemNotaSaida, which deletes rows: executing each text, rather than just
// reading or preparing it, would change data.
const std::vector<Text> &allTexts()
{
    // Built once, on the first call; callers share this vector through the returned reference,
    // which stays valid until the program's statics are destroyed.
    static const std::vector<Text> texts{
        {"RazaoSocialPorCnpj", RazaoSocialPorCnpj},
        {"ListaPartes", ListaPartes},
        {"ListaNotasEntrada", ListaNotasEntrada},
        {"Q_BuscaNota", Q_BuscaNota},
        {"NotaEntrada", NotaEntrada},
        {"RomaneioDoFornecedor", RomaneioDoFornecedor},
        {"ListaRomaneios", ListaRomaneios},
        {"ListaNotasSaidaFornecedor", ListaNotasSaidaFornecedor},
        {"ListaNotasSaidaRomaneio", ListaNotasSaidaRomaneio},
        {"NotaSaida", NotaSaida},
        {"ListaFornecedores", ListaFornecedores},
        {"ListaNotasProdutor", ListaNotasProdutor},
        {"NotaProdutor", NotaProdutor},
        {"ListaRecebimentos", ListaRecebimentos},
        {"Q_modeloDocumentoFiscal", Q_modeloDocumentoFiscal},
        {"ListaPecuaristas", ListaPecuaristas},
        {"Pecuarista", Pecuarista},
        {"PropriedadeDoPecuarista", PropriedadeDoPecuarista},
        {"ListaPropriedades", ListaPropriedades},
        {"DescricaoPropriedade", DescricaoPropriedade},
        {"EntidadeDaParte", EntidadeDaParte},
        {"ListaCte", ListaCte},
        {"Cte", Cte},
        {"LimpaSemNotaSaida", LimpaSemNotaSaida},
    };
    return texts;
}

} // namespace header::referenciadosql
