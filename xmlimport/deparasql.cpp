/*
 * Supplies the SQL of the mapping form: the lists offered by its column lookups, and small reads
 * that resolve a supplier, a state, a tax type, an order number or the company's parameters. The
 * statements are constant texts with named binds, and the callers supply the values. Two functions
 * build SQL at run time: comOrdens widens an order marker to the number of orders, and cfopNaLista
 * wraps a CFOP list to test one code. comOrdens keeps its results in a store shared by all callers
 * behind a mutex. The headings in the lists are part of the contract, since cfopNaLista finds the
 * code by its "Código" heading.
 */
#include "deparasql.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace xmlimport::deparasql {

// Matches the document number on the entity, not on the supplier, and takes the state from there
// too. FornecedorCgc reads both from the supplier's own row, so the two can give different
// answers. When several suppliers share an entity, the lowest code comes first.
const char *const FornecedorEmitente = R"sql(SELECT F.CODIGO_FORNECEDOR, E.UF
  FROM NORVA_MAT.FORNECEDOR F
  JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE E.CPF_CNPJ = :cgc
 ORDER BY F.CODIGO_FORNECEDOR)sql";

const char *const UfEmpresa = R"sql(SELECT UF
  FROM NORVA_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

// Two lists in one: the materials of the given orders, labelled with year and number such as
// 2024/15, then every material in situation 'D' without a label. UNION ALL removes nothing, so a
// material on an order appears again in the second part. SUBSTR shortens only the label; the IN
// test compares the full text. comOrdens replaces the :ordem_0 marker, so its spelling must stay.
const char *const MateriaisOrdem = R"sql(SELECT M.CODIGO_MATERIAL "Código",
       SUBSTR(CAST(IC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(IC.NUMERO_ORDEM_COMPRA AS VARCHAR), 1, 15) "Ordem Compra",
       M.DESCRICAO "Descrição"
  FROM NORVA_MAT.ITEM_COMPRA IC
  JOIN NORVA_MAT.V_MATERIAL M ON M.CODIGO_MATERIAL = IC.CODIGO_MATERIAL
 WHERE M.SITUACAO = 'D'
   AND CAST(IC.ANO_ORDEM_COMPRA AS VARCHAR) || '/' || CAST(IC.NUMERO_ORDEM_COMPRA AS VARCHAR) IN (:ordem_0)
UNION ALL
SELECT M.CODIGO_MATERIAL, CAST(NULL AS VARCHAR), M.DESCRICAO
  FROM NORVA_MAT.V_MATERIAL M
 WHERE M.SITUACAO = 'D'
 ORDER BY 2, 1)sql";

const char *const Materiais = R"sql(SELECT M.CODIGO_MATERIAL "Código", M.DESCRICAO "Descrição"
  FROM NORVA_MAT.V_MATERIAL M
 WHERE M.SITUACAO = 'D'
 ORDER BY M.CODIGO_MATERIAL)sql";

// The import code sits between code and description, so the description is the third column here
// and pesquisaMaterial passes 3 as campoPadrao.
const char *const MateriaisCodigoImportacao = R"sql(SELECT M.CODIGO_MATERIAL "Código Material",
       M.CODIGO_PRODUTO_IMPORTACAO "Código Produto", M.DESCRICAO "Descrição"
  FROM NORVA_MAT.V_MATERIAL M
 WHERE M.SITUACAO = 'D'
 ORDER BY M.CODIGO_MATERIAL)sql";

// :tipo_natureza is DE or FE, as listaCfop decides from the two states. The "Código" heading must
// stay, because cfopNaLista filters on it.
const char *const NaturezasEntrada =
    R"sql(SELECT CODIGO_NATUREZA_OPERACAO "Código", DESCRICAO "Descrição"
  FROM NORVA_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'E'
   AND TIPO_NATUREZA = :tipo_natureza
 ORDER BY CODIGO_NATUREZA_OPERACAO)sql";

const char *const NaturezasEntradaTodas =
    R"sql(SELECT CODIGO_NATUREZA_OPERACAO "Código", DESCRICAO "Descrição"
  FROM NORVA_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'E'
 ORDER BY CODIGO_NATUREZA_OPERACAO)sql";

// Unlike the IPI and PIS/COFINS lists below, this one has no filter on the operation.
const char *const SituacoesIcms =
    R"sql(SELECT CODIGO_SITUACAO_TRIBUTARIA "Código", DESCRICAO "Descrição"
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA
 ORDER BY CODIGO_SITUACAO_TRIBUTARIA)sql";

const char *const SituacoesIpi = R"sql(SELECT CODIGO_SITUACAO_IPI "Código", DESCRICAO "Descrição"
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA_IPI
 WHERE OPERACAO = 'E'
 ORDER BY CODIGO_SITUACAO_IPI)sql";

const char *const SituacoesPisCofins =
    R"sql(SELECT CODIGO_SITUACAO_PIS_COFINS "Código", DESCRICAO "Descrição"
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS
 WHERE OPERACAO = 'E'
 ORDER BY CODIGO_SITUACAO_PIS_COFINS)sql";

// Offers only warehouses of the company with a stock row for the material. EXISTS keeps a
// warehouse to one line however many stock rows match, and a null material leaves the list empty.
const char *const Almoxarifados = R"sql(SELECT A.CODIGO_ALMOXARIFADO "Código", A.NOME "Descrição"
  FROM NORVA_MAT.V_ALMOXARIFADO A
 WHERE A.CODIGO_EMPRESA = :codigo_empresa
   AND EXISTS (SELECT 1
                 FROM NORVA_MAT.ESTOQUE E
                WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
                  AND E.CODIGO_MATERIAL = :codigo_material)
 ORDER BY A.CODIGO_ALMOXARIFADO)sql";

const char *const Fornecedores =
    R"sql(SELECT CODIGO_FORNECEDOR "Código", RAZAO_SOCIAL "Razão Social"
  FROM NORVA_MAT.FORNECEDOR
 ORDER BY CODIGO_FORNECEDOR)sql";

// Only units with a conversion registered for the material are offered; a material without
// conversions gets an empty list.
const char *const UnidadesMaterial =
    R"sql(SELECT U.CODIGO_UNIDADE_MEDIDA "Unidade", U.DESCRICAO "Descrição"
  FROM NORVA_MAT.UNIDADE_MEDIDA U
 WHERE EXISTS (SELECT 1
                 FROM NORVA_MAT.CONVERSAO_UNIDADE C
                WHERE C.CODIGO_MATERIAL = :codigo_material
                  AND C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA)
 ORDER BY U.CODIGO_UNIDADE_MEDIDA)sql";

// The group's own account when it has one and does not allow every account; its account list
// when it has no account; every account when it allows all.
const char *const ContasContabeis =
    R"sql(SELECT E.CODIGO_EMPENHO "Conta Contábil", E.DESCRICAO "Descrição"
  FROM NORVA_GER.EMPENHO E
  JOIN NORVA_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
  JOIN NORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = :codigo_material
  JOIN NORVA_MAT.GRUPO G ON G.CODIGO_GRUPO = M.CODIGO_GRUPO
 WHERE E.ATIVO = 1
   AND GE.TIPO IN ('D', 'I')
   AND (NVL(G.PERMITE_TODOS_EMPENHOS, 0) = 1
        OR (G.CODIGO_EMPENHO IS NOT NULL AND E.CODIGO_EMPENHO = G.CODIGO_EMPENHO)
        OR (G.CODIGO_EMPENHO IS NULL
            AND EXISTS (SELECT 1
                          FROM NORVA_MAT.GRUPO_OBJETO_EMPENHO GO
                         WHERE GO.CODIGO_GRUPO = G.CODIGO_GRUPO
                           AND GO.CODIGO_EMPENHO = E.CODIGO_EMPENHO)))
 ORDER BY E.CODIGO_EMPENHO)sql";

// Always limited to cost objects linked to the employee whose username is the database session's
// user, in any letter case. The account narrows the list only when it has two or more linked
// objects: with none or one, all of the user's objects are offered; with three, only those three.
// A null account counts zero links and so does not narrow it.
const char *const ObjetosCusto =
    R"sql(SELECT O.CODIGO_OBJETO_CUSTO "Código", O.DESCRICAO "Objeto Custo"
  FROM NORVA_GER.OBJETO_CUSTO O
  JOIN NORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO
  JOIN NORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO
 WHERE O.ATIVO = 1
   AND UPPER(F.USERNAME) = UPPER(SESSION_USER)
   AND ((SELECT COUNT(*)
           FROM NORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO C
          WHERE C.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil) <= 1
        OR EXISTS (SELECT 1
                     FROM NORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO C
                    WHERE C.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil
                      AND C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO))
 ORDER BY O.CODIGO_OBJETO_CUSTO)sql";

// The storage remittances to the supplier's entity that carry the material.
#define NORVA_REMESSAS_DO_FORNECEDOR                                                               \
    "  FROM NORVA_MAT.NOTA_SAIDA NS\n"                                                             \
    "  JOIN NORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"                    \
    "  JOIN NORVA_VEN.CATEGORIA_PEDIDO CP ON CP.CODIGO_CATEGORIA_PEDIDO = "                        \
    "P.CODIGO_CATEGORIA_PEDIDO\n"                                                                  \
    "  JOIN NORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE\n"                         \
    "  JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = C.ID_ENTIDADE\n"                             \
    " WHERE NS.SITUACAO = 'I'\n"                                                                   \
    "   AND CP.REMESSA_ARMAZENAGEM = 1\n"                                                          \
    "   AND F.CODIGO_FORNECEDOR = :codigo_fornecedor\n"                                            \
    "   AND EXISTS (SELECT 1\n"                                                                    \
    "                 FROM NORVA_MAT.ITEM_NOTA_SAIDA I\n"                                          \
    "                WHERE I.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA\n"                   \
    "                  AND I.CODIGO_MATERIAL = :codigo_material)\n"

// The conditions come from the shared fragment, so this list and NotaRemessaNumero accept the same
// notes. Oldest notes come first.
const char *const NotasRemessa =
    R"sql(SELECT NS.NOTA_SAIDA "Nota Saída", NS.DATA_SAIDA "Data Saída"
)sql" NORVA_REMESSAS_DO_FORNECEDOR R"sql( ORDER BY NS.DATA_SAIDA)sql";

// Turns a note number into its sequence key. The added line starts with AND because the shared
// fragment ends inside its WHERE clause. If the number occurs more than once, the oldest note
// comes first, then the lowest key.
const char *const NotaRemessaNumero = R"sql(SELECT NS.SEQUENCIAL_NOTA_SAIDA
)sql" NORVA_REMESSAS_DO_FORNECEDOR R"sql(   AND NS.NOTA_SAIDA = :nota_saida
 ORDER BY NS.DATA_SAIDA, NS.SEQUENCIAL_NOTA_SAIDA)sql";

#undef NORVA_REMESSAS_DO_FORNECEDOR

// Compares the first digit of the code as text, so 1102 matches '1' and 2102 matches '2'.
// contextoCfop supplies the digit.
const char *const RegraCFOP =
    R"sql(SELECT CODIGO_NATUREZA_OPERACAO "Código", NOME "Descrição"
  FROM NORVA_MAT.NATUREZA_OPERACAO
 WHERE OPERACAO = 'E'
   AND SUBSTR(CAST(CODIGO_NATUREZA_OPERACAO AS VARCHAR), 1, 1) = :digito_cfop)sql";

const char *const FornecedorCgc = R"sql(SELECT CODIGO_FORNECEDOR, UF
  FROM NORVA_MAT.FORNECEDOR
 WHERE CGC = :cgc
 ORDER BY CODIGO_FORNECEDOR)sql";

const char *const TributacaoIcms = R"sql(SELECT CODIGO_TIPO_TRIBUTACAO
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA
 WHERE CODIGO_SITUACAO_TRIBUTARIA = :codigo)sql";

// Counts entry codes only, in line with the SituacoesIpi list.
const char *const TributacaoIpi = R"sql(SELECT CODIGO_TIPO_TRIBUTACAO
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA_IPI
 WHERE CODIGO_SITUACAO_IPI = :codigo
   AND OPERACAO = 'E')sql";

const char *const TributacaoPisCofins = R"sql(SELECT CODIGO_TIPO_TRIBUTACAO
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS
 WHERE CODIGO_SITUACAO_PIS_COFINS = :codigo)sql";

const char *const AliquotasPisCofins = R"sql(SELECT CODIGO_TIPO_TRIBUTACAO,
       COALESCE(ALIQ_PIS_NAO_CUMULATIVO, ALIQ_PIS_CUMULATIVO) ALIQ_PIS,
       COALESCE(ALIQ_COFINS_NAO_CUMULATIVO, ALIQ_COFINS_CUMULATIVO) ALIQ_COFINS
  FROM NORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS
 WHERE CODIGO_SITUACAO_PIS_COFINS = :codigo
   AND OPERACAO = 'E')sql";

// Finds the order's NUMERO_ORDEM from the year and number pair, the same two parts that
// MateriaisOrdem joins with a slash.
const char *const NumeroOrdem = R"sql(SELECT NUMERO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA
  FROM NORVA_MAT.ORDEM_COMPRA
 WHERE ANO_ORDEM_COMPRA = :ano_ordem_compra
   AND NUMERO_ORDEM_COMPRA = :numero_ordem_compra)sql";

// keys 98 (the memo's lines) and 99 (the orders the XML names), each order once
const char *const OrdensDaClausula = R"sql(SELECT C.CARACTER
  FROM NORVA.CLAUSULA_IN C
 WHERE C.CHAVE IN (98, 99)
   AND C.CARACTER IS NOT NULL
 GROUP BY C.CARACTER)sql";

// Gives a statement that returns a row when :cfop_para is in the list. The list goes in as a
// subquery, so it must be a single SELECT without a closing semicolon and must name its code
// column "Código". Its own markers stay in the text, so the caller binds them together with
// :cfop_para.
QString cfopNaLista(const QString &lista)
{
    return QStringLiteral("SELECT 1 EXISTE FROM (") + lista +
           QStringLiteral(") L WHERE L.\"Código\" = :cfop_para");
}

const char *const CategoriasEntrada =
    R"sql(Select sequencial_categoria_entrada "Código", descricao "Descrição" From NORVA_MAT.CATEGORIA_NOTA_ENTRADA ORDER BY descricao)sql";

// The null row lets the user leave the format blank. Its casts give the columns a type, and NULLS
// FIRST states its place at the top instead of leaving it to the database's default.
const char *const FormatoST =
    R"sql(SELECT CAST(NULL AS NUMERIC) CODIGO, CAST(NULL AS VARCHAR) DESCRICAO FROM DUAL
UNION ALL
SELECT 1, 'ICMS Retido por ST' FROM DUAL
UNION ALL
SELECT 2, 'ICMS/ST Apurado no Momento da Entrada no Estabelecimento' FROM DUAL
 ORDER BY 1 NULLS FIRST)sql";

const char *const ParametrosMateriais = R"sql(SELECT *
  FROM NORVA_MAT.PARAMETRO_MATERIAIS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

// Replaces the :ordem_0 marker with one marker per order and adds the values to binds. Three
// orders turn IN (:ordem_0) into IN (:ordem_0, :ordem_1, :ordem_2). The list must not be empty, as
// that would leave IN (); pesquisaMaterial checks this first.
QString comOrdens(const char *texto, const QStringList &ordens, db::Binds &binds)
{
    // The text depends on the statement and the number of orders alone, and the material
    // completion asks for it at every row: each is made once and kept (a few statements, one or
    // a few orders), checked against the statement's text.
    struct Feito
    {
        const char *texto;
        // A copy of the characters, not the pointer. Should another text later occupy the same
        // address, the comparison with this copy keeps the old result from being used for it.
        QByteArray original;
        QString sql;
        QStringList nomes;
    };
    static std::mutex guarda;
    static std::vector<Feito> feitos;
    const qsizetype n = ordens.size();
    // Held until the return, since feito points into the shared vector and another thread's
    // push_back or clear would invalidate it.
    const std::lock_guard trava(guarda);
    auto feito = std::find_if(feitos.begin(), feitos.end(), [&](const Feito &f) {
        return f.texto == texto && f.nomes.size() == n && f.original == texto;
    });
    if (feito == feitos.end()) {
        // Limits the store to 64 entries by emptying it whole. Nothing is lost but the work, as
        // each text can be made again.
        if (feitos.size() >= 64)
            feitos.clear();
        Feito novo{texto, QByteArray(texto), {}, {}};
        QStringList marcas;
        for (qsizetype i = 0; i < n; ++i) {
            novo.nomes << QStringLiteral("ordem_%1").arg(i);
            marcas << QLatin1Char(':') + novo.nomes.last();
        }
        // Every occurrence of the marker is replaced, so a statement may use the order list twice
        // with the same binds.
        novo.sql = QString::fromUtf8(texto).replace(QStringLiteral(":ordem_0"),
                                                    marcas.join(QStringLiteral(", ")));
        feitos.push_back(std::move(novo));
        // Looked up afresh, because clear and push_back may have invalidated the earlier iterator.
        feito = feitos.end() - 1;
    }
    // The names come from the store and the values from this call, so no order number is kept
    // between calls.
    for (qsizetype i = 0; i < n; ++i)
        binds.insert(feito->nomes.at(i), ordens.at(i));
    return feito->sql;
}

QString comOrdens(const QStringList &ordens, db::Binds &binds)
{
    return comOrdens(MateriaisOrdem, ordens, binds);
}

// The list is kept by hand: a new statement must be added here too, or callers that go through the
// texts will not see it. MateriaisOrdem appears with its single :ordem_0 marker, which is already
// a complete statement for one order.
const std::vector<header::sql::Text> &allTexts()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<header::sql::Text> texts = {
        {"FornecedorEmitente", FornecedorEmitente},
        {"UfEmpresa", UfEmpresa},
        {"MateriaisOrdem", MateriaisOrdem},
        {"Materiais", Materiais},
        {"MateriaisCodigoImportacao", MateriaisCodigoImportacao},
        {"NaturezasEntrada", NaturezasEntrada},
        {"NaturezasEntradaTodas", NaturezasEntradaTodas},
        {"SituacoesIcms", SituacoesIcms},
        {"SituacoesIpi", SituacoesIpi},
        {"SituacoesPisCofins", SituacoesPisCofins},
        {"Almoxarifados", Almoxarifados},
        {"Fornecedores", Fornecedores},
        {"UnidadesMaterial", UnidadesMaterial},
        {"ContasContabeis", ContasContabeis},
        {"ObjetosCusto", ObjetosCusto},
        {"NotasRemessa", NotasRemessa},
        {"NotaRemessaNumero", NotaRemessaNumero},
        {"RegraCFOP", RegraCFOP},
        {"FornecedorCgc", FornecedorCgc},
        {"TributacaoIcms", TributacaoIcms},
        {"TributacaoIpi", TributacaoIpi},
        {"TributacaoPisCofins", TributacaoPisCofins},
        {"AliquotasPisCofins", AliquotasPisCofins},
        {"NumeroOrdem", NumeroOrdem},
        {"OrdensDaClausula", OrdensDaClausula},
        {"CategoriasEntrada", CategoriasEntrada},
        {"FormatoST", FormatoST},
        {"ParametrosMateriais", ParametrosMateriais},
    };
    return texts;
}

} // namespace xmlimport::deparasql
