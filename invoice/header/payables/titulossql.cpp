/*
 * Supplies the SQL for a document's payables as constant strings, with parameters written as
 * `:name`, and lists them by name in `allTexts()`. The document and its titles meet in two places,
 * the title's own SEQUENCIAL_NOTA_ENTRADA and the allotment rows of VENCIMENTOS_NOTA, and the
 * texts that total or unlink titles have to respect both. Nothing is executed here; a caller picks
 * a text, binds its names and reads the column named in the SELECT. A new text needs its
 * definition, its `extern` in the header and its entry in `allTexts()`, because the list is
 * written by hand.
 */
#include "titulossql.h"

namespace header::titulossql {

// An aggregate without GROUP BY returns one row even when nothing is linked, and VALOR is then
// null, not 0.
const char *const ValorVinculado = R"sql(SELECT /*PRG #1754*/ SUM(VN.VALOR_PAGO) VALOR
  FROM NORVA_MAT.VENCIMENTOS_NOTA VN
 WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

// A title with SEQUENCIAL_TRIBUTACAO_ENTRADA filled came from a withheld tax and is left out. With
// allotments of 100 for a plain title and 15 for a tax title, `ValorVinculado` gives 115 and this
// gives 100. NVL turns "nothing linked" into 0, unlike the text above.
const char *const ValorVinculadoSemImpostoRetido =
    R"sql(SELECT /*PRG #1754*/ NVL(SUM(VN.VALOR_PAGO),0) VALOR
  FROM NORVA_MAT.VENCIMENTOS_NOTA VN, NORVA_FIN.TITULO_PAGAR TP
 WHERE TP.SEQUENCIAL_TITULO_PAGAR = VN.SEQUENCIAL_TITULO_PAGAR
   AND TP.SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL
   AND VN.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada)sql";

// A withheld tax counts in two cases: it generates no title of its own, or it generates one and is
// also flagged as a financial value. One that generates a title without that flag is left out.
// VALOR is null when no tax qualifies.
const char *const ImpostoRetido = R"sql(SELECT /*PRG #1754*/ SUM(T.IMPOSTO_CREDITADO) VALOR
  FROM NORVA_MAT.TRIBUTACAO_ENTRADA T, NORVA_FIS.TIPO_IMPOSTO I
 WHERE I.CODIGO_TIPO_IMPOSTO = T.CODIGO_TIPO_IMPOSTO
   AND I.RETENCAO_FONTE = 1
   AND T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND (((I.GERA_TITULO_PAGAR = 1) AND (I.CONSIDERA_VALOR_FINANCEIRO = 1)) OR (I.GERA_TITULO_PAGAR = 0)))sql";

const char *const EmpresaLocalParametros =
    R"sql(SELECT /*PRG #1754*/ P.CODIGO_EMPRESA_LOCAL_TIT_PAGAR
  FROM NORVA_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = :codigo_empresa)sql";

// The user is the database session's own (`USER`), not a bound parameter as in `EspecieCategoria`
// and `EspecieDefault`, so the result depends on which login the connection uses.
const char *const EmpresaLocalCobranca = R"sql(SELECT /*PRG #1754*/ p.codigo_empresa_local
  FROM NORVA_FIN.parametro_local_cobranca p
 WHERE p.usuario = TRIM(USER)
   AND p.codigo_empresa = :codigo_empresa)sql";

// The answer is whether a row comes back, not its value. DISTINCT folds repeated relationships of
// the entity into a single row.
const char *const ClienteFornecedor = R"sql(SELECT /*PRG #1754*/ DISTINCT 1 FORNECEDOR
  FROM NORVA_FIN.cliente c, NORVA_VEN.entidade e, NORVA_VEN.relacionamento_entidade r,
       NORVA_VEN.tipo_entidade t
 WHERE c.codigo_cliente = :codigo_cliente
   AND e.id_entidade = c.id_entidade
   AND r.id_entidade = e.id_entidade
   AND t.codigo_tipo_entidade = r.codigo_tipo_entidade
   AND t.codigo_tipo_entidade = 3)sql";

// The join to ESPECIE_TITULO_USUARIO is the permission check. No row means either that the
// category has no species or that the user may not use it; the two cases look the same to the
// caller.
const char *const EspecieCategoria = R"sql(SELECT /*PRG #1754*/ CN.SEQUENCIAL_ESPECIE_TITULO
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA CN, NORVA_FIN.ESPECIE_TITULO_USUARIO E
 WHERE CN.SEQUENCIAL_ESPECIE_TITULO = E.ID_ESPECIE_TITULO
   AND E.USUARIO = :usuario
   AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada)sql";

// Same permission join as `EspecieCategoria`, applied to the company's default species.
const char *const EspecieDefault = R"sql(SELECT /*PRG #1754*/ t.sequencial_especie_default
  FROM norva_mat.parametro_materiais t, norva_fin.especie_titulo_usuario u
 WHERE u.id_especie_titulo = t.sequencial_especie_default
   AND u.usuario = :usuario
   AND t.codigo_empresa = :codigo_empresa)sql";

// MAX guarantees one row: a company without sales parameters yields null instead of an empty
// result.
const char *const GeraDescontoAcordo =
    R"sql(SELECT /*PRG #1754*/ MAX(P.GERA_DESC_TIT_ACORDO_COMERCIAL) GERA_DESC_TIT_ACORDO_COMERCIAL
  FROM NORVA_VEN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = :codigo_empresa)sql";

const char *const ComplementoTitulo =
    R"sql(Select /*PRG #1754*/ COMPLEMENTO_TITULO FROM NORVA_MAT.PARAMETRO_MATERIAIS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

// The casts fix each argument's type, so the call matches the procedure's signature whatever type
// the bound values arrive with.
const char *const SP_ComplementoTitulo =
    R"sql(CALL NORVA_FIN.COMPLEMENTO_TITULO(CAST(:P_SEQUENCIAL_NOTA_ENTRADA AS NUMERIC), CAST(:P_COMPLEMENTO_TITULO AS VARCHAR), CAST(:p_numero_complemento AS NUMERIC), CAST(:P_COMPLEMENTO_TITULO_NUMERO AS VARCHAR)))sql";

// `GeraCustoTituloAprovando` opens with this same call, so a change in the procedure's arguments
// has to be made in both texts.
const char *const GeraCustoTitulo =
    R"sql(CALL pkg_nota_entrada_custo.gera_custo_titulo_pagar(CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC), CAST(:SEQUENCIAL_TITULO_PAGAR AS NUMERIC)))sql";

// The first instalment of a rule of several approved at once, replication mode on around it; a
// new instalment has no approval state yet, which counts as not approved.
const char *const GeraCustoTituloAprovando =
    R"sql(CALL pkg_nota_entrada_custo.gera_custo_titulo_pagar(CAST(:SEQUENCIAL_NOTA_ENTRADA AS NUMERIC), CAST(:SEQUENCIAL_TITULO_PAGAR AS NUMERIC));
CALL pkg_rpl.enable_replication_mode();
UPDATE NORVA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A' WHERE SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS NUMERIC) AND NVL(SITUACAO_APROVACAO, 'N') <> 'A';
CALL pkg_rpl.disable_replication_mode())sql";

// The title itself stays and only loses its document. `DesvinculaVencimento` has to go with it:
// the allotment row alone still brings the title into `TotalVencimentos`, and with only that row
// deleted the title would count there at its full value.
const char *const DesvinculaTitulo =
    R"sql(Update /*PRG #1754*/ Norva_Fin.Titulo_Pagar set sequencial_nota_entrada = null
 WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

// Both keys are needed: the title may also be allotted to other documents, and those rows must
// survive.
const char *const DesvinculaVencimento = R"sql(delete /*PRG #1754*/ from norva_mat.vencimentos_nota
 WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

const char *const AtualizaImpostoTitulo =
    R"sql(CALL pkg_titulo_pagar.atualizaimpostotitulodatapgto(CAST(:p_sequencial_nota_entrada AS NUMERIC), CAST(:p_seq_tributacao_entrada AS NUMERIC), CAST(:p_codigo_empresa AS NUMERIC)))sql";

const char *const LinhasCustoTitulo = R"sql(SELECT /*PRG #1754*/ COUNT(*) QTDE
  FROM NORVA_FIN.CUSTO_TITULO_PAGAR C
 WHERE C.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

// Gives the title its share of the purchase order: order total times index rate, divided by the
// document total, times the title value, rounded to cents. An order of 1000 without a rate, a
// document of 2000 and a title of 500 give 1000 * 1 / 2000 * 500 = 250.00. A rate of 0 or null
// counts as 1. Only the delivered order with the lowest SEQUENCIAL_ORDEM_COMPRA is used. Without a
// cost object on the company or a CODIGO_EMPENHO on that order, the statement succeeds and inserts
// nothing.
const char *const InsereCustoTitulo =
    R"sql(INSERT /*PRG #1754*/ INTO NORVA_FIN.CUSTO_TITULO_PAGAR(id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_objeto_custo, origem, codigo_empenho, valor)
SELECT nextval('norva_fin.sq_custo_titulo_pagar'), ti.sequencial_titulo_pagar, e.codigo_objeto_custo, 'M', oc.codigo_empenho,
       ROUND( (((oc.valor_total * nvl(decode(norva_fin.valor_indice(id.codigo_indice, nf.data_emissao),0,1,norva_fin.valor_indice(id.codigo_indice, nf.data_emissao)),1)) / nf.valor_total) * ti.valor) ,2)
  FROM norva_fin.titulo_pagar ti, norva_mat.nota_entrada nf, norva_fin.indice id, norva_mat.ordem_compra oc,
       norva_fis.empresa e
 WHERE ti.sequencial_titulo_pagar = :sequencial_titulo_pagar
   AND nf.sequencial_nota_entrada = :sequencial_nota_entrada
   AND id.codigo_indice = NVL(oc.codigo_indice, nf.codigo_indice)
   AND e.codigo_empresa = ti.codigo_empresa
   AND e.codigo_objeto_custo IS NOT NULL
   AND oc.codigo_empenho IS NOT NULL
   AND (oc.ano_ordem_compra, oc.numero_ordem_compra) =
       (SELECT o.ano_ordem_compra, o.numero_ordem_compra
          FROM norva_mat.ordem_compra_entregue o
         WHERE o.sequencial_nota_entrada = nf.sequencial_nota_entrada
         ORDER BY o.sequencial_ordem_compra
         LIMIT 1))sql";

// Belongs before `ExcluiTitulo`, since these rows refer to the title by its key.
const char *const ExcluiCustoTitulo = R"sql(DELETE /*PRG #1754*/ FROM NORVA_FIN.CUSTO_TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

const char *const ExcluiTitulo = R"sql(DELETE /*PRG #1754*/ FROM NORVA_FIN.TITULO_PAGAR
 WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar)sql";

// Adds each payment form's days to the bound base date: 10 March with 30 days gives 9 April. The
// comparison with the base date drops forms with negative or null days. Rows are ordered by the
// order's own scheduled date, not by the computed one, so the first row is the earliest scheduled
// payment.
const char *const VencimentoOrdens =
    R"sql(SELECT /*PRG #1754*/ (CAST(:data_vencimento AS DATE)+ fp.dias * INTERVAL '1 day') data_vencimento
  FROM NORVA_MAT.pagamento_compra pc, NORVA_MAT.ordem_compra oc, NORVA_MAT.ordem_compra_entregue o,
       NORVA_MAT.forma_pagamento fp
 WHERE o.sequencial_nota_entrada = :sequencial_nota_entrada
   AND oc.ano_ordem_compra = o.ano_ordem_compra
   AND oc.numero_ordem_compra = o.numero_ordem_compra
   AND pc.codigo_fornecedor = oc.codigo_fornecedor
   AND pc.ano_processo = oc.ano_processo
   AND pc.numero_processo = oc.numero_processo
   AND fp.codigo_forma_pagamento = pc.codigo_forma_pagamento
   AND (CAST(:data_vencimento AS DATE)+ fp.dias * INTERVAL '1 day') >= CAST(:data_vencimento AS DATE)
 ORDER BY pc.data_vencimento asc)sql";

// Returns a row only when the company's minimum is above zero, so an empty result means that no
// minimum applies.
const char *const VencimentoDiasMinimos =
    R"sql(SELECT /*PRG #1754*/ (CAST(:data_vencimento AS DATE) + nvl(p.dias_minimo_vencimento, 0) * INTERVAL '1 day') data_vencimento
  FROM NORVA_FIN.parametros p
 WHERE p.dias_minimo_vencimento  > 0
   AND p.codigo_empresa = :codigo_empresa)sql";

// The sales order keys are read from NORVA.clausula_in, so they must be stored there under key 70
// before this runs. Ordering by days puts the shortest instalment first: terms of 30, 60 and 90
// days suggest the base date plus 30.
const char *const VencimentoPedidos =
    R"sql(SELECT /*PRG #1754*/ (CAST(:data_vencimento AS DATE)+pc.quantidade_dias * INTERVAL '1 day') data_vencimento
  FROM NORVA_VEN.pedido p, NORVA_VEN.condicao_pagamento cp, NORVA_VEN.parcela_condicao pc
 WHERE p.sequencial_pedido IN (SELECT c.numero FROM NORVA.clausula_in c WHERE c.chave = 70)
   AND cp.codigo_condicao_pagamento = p.codigo_condicao_pagamento
   AND pc.codigo_condicao_pagamento = cp.codigo_condicao_pagamento
 ORDER BY pc.quantidade_dias asc)sql";

// Selecting from DUAL always gives one row. A missing row and a null value both fall through to
// the next choice, and so does a category whose species no longer exists in ESPECIE_TITULO. No
// user permission is checked here, unlike in `EspecieCategoria`.
const char *const EspecieNovoTitulo = R"sql(SELECT /*PRG #1754*/ COALESCE(
         (SELECT E.SEQUENCIAL_ESPECIE_TITULO
            FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA CN
            JOIN NORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = CN.SEQUENCIAL_ESPECIE_TITULO
           WHERE CN.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada),
         (SELECT PM.SEQUENCIAL_ESPECIE_DEFAULT FROM NORVA_MAT.PARAMETRO_MATERIAIS PM
           WHERE PM.CODIGO_EMPRESA = :codigo_empresa),
         1) SEQUENCIAL_ESPECIE_TITULO FROM DUAL)sql";

const char *const EmpenhoSolicitacao =
    R"sql(SELECT /*PRG #1754*/ NORVA_MAT.F_EMPENHO_SOLICITACAO(:numero_ordem, :ano_ordem) CODIGO_EMPENHO
  FROM DUAL)sql";

// The window sum repeats the total on each row, which is why one row is enough. The first branch
// takes titles that point at the document and have no allotment row; the second takes allotted
// titles and caps the amount. A single linked title of 1000 with 400 allotted gives 400; one of
// 300 with 400 allotted gives 300. A document with neither kind of title gives no row at all.
const char *const TotalVencimentos = R"sql(SELECT /*PRG #1754*/ VALOR_TOTAL FROM (
SELECT SUM(T.VALOR) OVER() VALOR_TOTAL
  FROM NORVA_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.VENCIMENTOS_NOTA VN
                    WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)
UNION ALL
SELECT CASE WHEN (SUM(T.VALOR) OVER()) > VN.VALOR_PAGO THEN VN.VALOR_PAGO
            ELSE (SUM(T.VALOR) OVER()) END VALOR_TOTAL
  FROM NORVA_FIN.TITULO_PAGAR T
  JOIN NORVA_MAT.VENCIMENTOS_NOTA VN ON VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR
 WHERE VN.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada) TOTAIS
 LIMIT 1)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<header::sql::Text> texts = {
        {"ValorVinculado", ValorVinculado},
        {"EspecieNovoTitulo", EspecieNovoTitulo},
        {"EmpenhoSolicitacao", EmpenhoSolicitacao},
        {"TotalVencimentos", TotalVencimentos},
        {"ValorVinculadoSemImpostoRetido", ValorVinculadoSemImpostoRetido},
        {"ImpostoRetido", ImpostoRetido},
        {"EmpresaLocalParametros", EmpresaLocalParametros},
        {"EmpresaLocalCobranca", EmpresaLocalCobranca},
        {"ClienteFornecedor", ClienteFornecedor},
        {"EspecieCategoria", EspecieCategoria},
        {"EspecieDefault", EspecieDefault},
        {"GeraDescontoAcordo", GeraDescontoAcordo},
        {"ComplementoTitulo", ComplementoTitulo},
        {"SP_ComplementoTitulo", SP_ComplementoTitulo},
        {"GeraCustoTitulo", GeraCustoTitulo},
        {"GeraCustoTituloAprovando", GeraCustoTituloAprovando},
        {"DesvinculaTitulo", DesvinculaTitulo},
        {"DesvinculaVencimento", DesvinculaVencimento},
        {"AtualizaImpostoTitulo", AtualizaImpostoTitulo},
        {"LinhasCustoTitulo", LinhasCustoTitulo},
        {"InsereCustoTitulo", InsereCustoTitulo},
        {"ExcluiCustoTitulo", ExcluiCustoTitulo},
        {"ExcluiTitulo", ExcluiTitulo},
        {"VencimentoOrdens", VencimentoOrdens},
        {"VencimentoDiasMinimos", VencimentoDiasMinimos},
        {"VencimentoPedidos", VencimentoPedidos},
    };
    return texts;
}

} // namespace header::titulossql
