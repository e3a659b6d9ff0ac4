/*
 * Supplies the database side of closing and reopening an entry document: reading and locking its
 * situation, asking the tax authority, marking return lots, and the guards on inventories, tax
 * periods and payables. Texts that work on a set of ids take no list parameter; they read
 * NORVA.CLAUSULA_IN under a fixed CHAVE, 80 for return lots and 10 for payables, so the caller
 * stages the ids there before running them. Several guards wrap an EXISTS in a CASE over DUAL and
 * so give one row holding 1 or 0, while others signal "nothing found" by giving no row, and the
 * caller has to know which kind it reads. allTexts pairs the constants with their names so that
 * they can be walked as a list.
 */
#include "fechamentosql.h"

namespace header::fechamentosql {

// No row means that the document is not stored. Because of FOR UPDATE a second session asking for
// the same document waits until the first one's transaction ends, so the situation compared before
// a close cannot change between this read and the save.
const char *const SituacaoGravada = R"sql(SELECT /*PRG #1754*/ N.SITUACAO
  FROM NORVA_MAT.NOTA_ENTRADA N
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   FOR UPDATE)sql";

// A function call over DUAL, so it gives one row with the reply in vv_retorno. The casts give each
// parameter an explicit type instead of leaving it to be inferred from the bound value.
const char *const SituacaoChave =
    R"sql(SELECT /*PRG #1754*/ pkg_mde.fn_situacao_chave(CAST(:pn_cod_empresa AS VARCHAR),
                                 CAST(:pv_tipo_consulta AS VARCHAR),
                                 CAST(:pv_chave AS VARCHAR)) vv_retorno
  FROM DUAL)sql";

// Only events with evento '1' count; a key with other events alone still reads 0. EXISTS keeps the
// answer at one row even when the key has several such events.
const char *const ExisteConfirmacao =
    R"sql(SELECT /*PRG #1754*/ CASE WHEN EXISTS (SELECT 1 FROM NORVA_NFE.historico_manifesto h
                                    WHERE h.evento = '1'
                                      AND h.chave_acesso = CAST(:chave_acesso AS VARCHAR))
            THEN 1 ELSE 0 END existe
  FROM DUAL)sql";

// Ends with its own COMMIT, so the manifest, and whatever else is pending in the same transaction,
// stays even when a later step of the close fails. The COMMIT also ends row locks taken before it,
// such as the one of SituacaoGravada.
const char *const ManifestoConfirmacao =
    R"sql(CALL pkg_mde.manifesto_mde_individual(CAST(:pv_manifesto_tipo AS VARCHAR),
                                      CAST(:pv_tipo_consulta AS VARCHAR),
                                      CAST(:pv_chave AS VARCHAR),
                                      CAST(:pv_codigo_empresa AS NUMERIC),
                                      CAST(:pv_justificativa AS VARCHAR));
COMMIT;)sql";

// Takes the same five parameters as ManifestoConfirmacao, so one set of bindings serves either
// text. Without the COMMIT the call stays part of the caller's transaction, which decides whether
// it is kept.
const char *const ManifestoConfirmacaoSemCommit =
    R"sql(CALL pkg_mde.manifesto_mde_individual(CAST(:pv_manifesto_tipo AS VARCHAR),
                                      CAST(:pv_tipo_consulta AS VARCHAR),
                                      CAST(:pv_chave AS VARCHAR),
                                      CAST(:pv_codigo_empresa AS NUMERIC),
                                      CAST(:pv_justificativa AS VARCHAR)))sql";

// A document may have several occurrence reports; the ORDER BY makes LIMIT 1 pick the one with the
// lowest id instead of an arbitrary one. The inner join leaves out a report without a matching
// return reason, so no row can mean no report or no reason.
const char *const BoletimRecepcao =
    R"sql(SELECT /*PRG #1754*/ B.GERA_RECEPCAO_FISICA, M.QUEBRA_PESO
  FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV B
  JOIN NORVA_VEN.MOTIVO_DEVOLUCAO_VENDA M
    ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA
 WHERE B.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 ORDER BY B.ID_BOLETIM_OCORRENCIA_DEV
 LIMIT 1)sql";

// The package function is queried like a table, one row per difference. Only a manual difference
// of 1 or more counts: 0.5 and -3 both read 0, while 1 reads 1.
const char *const DiferencaRecepcao =
    R"sql(SELECT /*PRG #1754*/ CASE WHEN EXISTS (
           SELECT 1 FROM pkg_nota_entrada.ppl_divergencia_nota(CAST(:sequencial_nota AS NUMERIC)) D
            WHERE D.DIFERENCA_AJUSTE_MANUAL >= 1) THEN 1 ELSE 0 END existe
  FROM DUAL)sql";

// The inner joins need the whole chain from the entry to the electronic document: a linked return
// whose outgoing note has no NOTA_FISCAL row gives no row, just like a document without a return.
// With several returns, the lowest ID_NOTA_DEVOLUCAO answers.
const char *const DevolucaoVinculada = R"sql(SELECT /*PRG #1754*/ NFE.SITUACAO
  FROM NORVA_MAT.ENTRADA_NOTA_DEVOLUCAO E
  JOIN NORVA_MAT.NOTA_DEVOLUCAO D ON D.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO
  JOIN NORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
  JOIN NORVA_NFE.NOTA_FISCAL NFE ON NFE.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
 WHERE E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 ORDER BY E.ID_NOTA_DEVOLUCAO
 LIMIT 1)sql";

// The join to NOTA_SAIDA repeats a lot for each outgoing note of the order, hence the DISTINCT:
// one report with 3 lots and an order with 2 notes makes 6 joined rows but returns 3. The same
// join drops reports whose order has no outgoing note.
const char *const LotesDevolucao = R"sql(SELECT /*PRG #1754*/ DISTINCT L.ID_LOTE_DEVOLUCAO
  FROM NORVA_VEN.BOLETIM_OCORRENCIA_DEV B
  JOIN NORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
  JOIN NORVA_VEN.LOTE_DEVOLUCAO L ON L.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
 WHERE B.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
 ORDER BY L.ID_LOTE_DEVOLUCAO)sql";

// Touches nothing when no lot is staged under 80. A lot that was already marked gets the new time
// and user, as there is no condition on DATA_FIM_PROCESSO.
const char *const MarcaLotesDevolucao = R"sql(UPDATE /*PRG #1754*/ NORVA_VEN.LOTE_DEVOLUCAO
   SET DATA_FIM_PROCESSO = SYSDATE(), USUARIO_FIM_PROCESSO = upper(session_user)
 WHERE ID_LOTE_DEVOLUCAO IN (SELECT C.NUMERO FROM NORVA.CLAUSULA_IN C WHERE C.CHAVE = 80))sql";

// Must run with the same lots staged as the marking. It clears time and user whoever marked the
// lot, so the earlier values are lost.
const char *const DesmarcaLotesDevolucao = R"sql(UPDATE /*PRG #1754*/ NORVA_VEN.LOTE_DEVOLUCAO
   SET DATA_FIM_PROCESSO = NULL, USUARIO_FIM_PROCESSO = NULL
 WHERE ID_LOTE_DEVOLUCAO IN (SELECT C.NUMERO FROM NORVA.CLAUSULA_IN C WHERE C.CHAVE = 80))sql";

// The package call has to stay between the enable and the disable; a statement added after the
// last line would run outside that pair.
const char *const ConcatenaObsTitulo = R"sql(CALL pkg_rpl.enable_replication_mode();
CALL pkg_titulo_pagar.concatena_itens_obs_titulo(CAST(:sequencial_nota AS NUMERIC));
CALL pkg_rpl.disable_replication_mode())sql";

// Undoes ConcatenaObsTitulo for a reopen and keeps the same bracketing around its call.
const char *const ApagaObsTitulo = R"sql(CALL pkg_rpl.enable_replication_mode();
CALL pkg_titulo_pagar.apagar_itens_obs_titulo(CAST(:sequencial_nota AS NUMERIC));
CALL pkg_rpl.disable_replication_mode())sql";

// Only the document's own receptions: its company and its supplier's entity.
const char *const ReabreRecepcao = R"sql(UPDATE /*PRG #1754*/ NORVA_VEN.RECEPCAO_PRODUTO
   SET DATA_FIM_PROCESSO = NULL, USUARIO_FIM_PROCESSO = NULL
 WHERE NUMERO_NOTA_ENTRADA = CAST(:NOTA_ENTRADA AS NUMERIC)
   AND SERIE = CAST(:SERIE AS VARCHAR)
   AND CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS NUMERIC)
   AND ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM NORVA_MAT.FORNECEDOR F
                       WHERE F.CODIGO_FORNECEDOR = CAST(:CODIGO_FORNECEDOR AS NUMERIC));
CALL pkg_rpl.disable_replication_mode())sql";

// A CALL hands back no rows, so the outcome of a close is read afterwards through
// ContaDivergencias.
const char *const ValidarNota =
    R"sql(CALL pkg_nota_entrada.validar_nota(CAST(:SEQUENCIAL_NOTA AS NUMERIC)))sql";

// An aggregate without GROUP BY gives one row even for a document without divergences; SUM is then
// null and NVL turns it into 0. Rows with SITUACAO 'R' are left out, and so are rows where it is
// null, since null <> 'R' is not true. Two open 'O', one open 'A' and one 'O' in 'R' give 2 and 1.
const char *const ContaDivergencias = R"sql(SELECT /*PRG #1754*/
       NVL(SUM(CASE WHEN D.TIPO = 'O' THEN 1 ELSE 0 END), 0) divergencias,
       NVL(SUM(CASE WHEN D.TIPO = 'A' THEN 1 ELSE 0 END), 0) advertencias
  FROM NORVA_MAT.NOTA_ENTRADA_DIVERGENCIA D
 WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND D.SITUACAO <> 'R')sql";

// :acao "Fechar" or "Reabrir": each action has its own date condition.
const char *const InventarioFechado = R"sql(SELECT /*PRG #1754*/ DISTINCT IP.ID_INVENTARIO
  FROM NORVA_MAT.NOTA_ENTRADA NE
  JOIN NORVA_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
  JOIN NORVA_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
  JOIN NORVA_MAT.MATERIAL MA ON MA.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
  JOIN NORVA_PCP.INVENTARIO_PRODUTO IP ON IP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
  JOIN NORVA_PCP.INVENTARIO I ON I.ID_INVENTARIO = IP.ID_INVENTARIO
  JOIN NORVA_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO
  JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA CN
    ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
  JOIN NORVA_PCP.PARAMETROS P ON P.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
 WHERE NE.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada
   AND AL.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
   AND CN.ATUALIZA_ESTOQUE_ENTRADA = 'N'
   AND I.SITUACAO = 2
   AND ((CAST(:acao AS VARCHAR) = 'Fechar'
         AND ((P.UTILIZA_DATA_BASE_INVENTARIO = 1 AND NE.DATA_ENTRADA < TRUNC(I.DATA_BASE_ESTOQUE))
           OR (P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM))))
     OR (CAST(:acao AS VARCHAR) = 'Reabrir'
         AND ((P.UTILIZA_DATA_BASE_INVENTARIO = 1 AND NE.DATA_ENTRADA <= I.DATA_BASE_ESTOQUE)
           OR (P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM))
           OR (P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA = TRUNC(NE.DATA_CRIACAO)
               AND NE.DATA_CRIACAO <= I.DATA_FIM_CONTAGEM))))
 ORDER BY IP.ID_INVENTARIO)sql";

// Gives one row with two counts, both 0 when nothing blocks. BETWEEN includes the first and the
// last day of the period. An item that falls in two closed periods is counted twice, so a count
// tells whether there is a block, not how many items are affected.
const char *const ApuracaoFechada = R"sql(SELECT /*PRG #1754*/
       (SELECT COUNT(N.ID_ITEM_NOTA)
          FROM NORVA_FIS.V_NOTA_ENTRADA_ICMS N
          JOIN NORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
          JOIN NORVA_FIS.APURACAO_ICMS A ON A.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
         WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
           AND A.DATA_FECHAMENTO IS NOT NULL
           AND N.DATA_ENTRADA BETWEEN A.DATA_INICIAL AND A.DATA_FINAL) APURACAO_ICMS_IPI,
       (SELECT COUNT(N.ID_ITEM_NOTA)
          FROM NORVA_FIS.V_NOTA_ENTRADA_PIS_COFINS N
          JOIN NORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
          JOIN NORVA_FIS.APURACAO_PIS_COFINS A ON A.CODIGO_EMPRESA = NE.CODIGO_EMPRESA
         WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
           AND A.DATA_FECHAMENTO IS NOT NULL
           AND N.DATA_ENTRADA BETWEEN A.DATA_INICIAL AND A.DATA_FINAL) APURACAO_PIS_COFINS
  FROM DUAL)sql";

// The first half finds payables through the document's instalments; the second goes by the
// payable's own document number and only applies when the document has no instalments at all, so
// one half at most gives rows. Cancelled payables ('C') and origins 'A' and 'T' are left out, as
// are rows where either column is null. A payable without a kind, or whose kind leaves the flag
// null, reads as needing no approval.
const char *const TitulosAprovacao = R"sql(SELECT /*PRG #1754*/ t.sequencial_titulo_pagar,
       t.sequencial_especie_titulo, nvl(e.Necessita_Aprovacao, 0) necessita_aprovacao
  FROM NORVA_FIN.TITULO_PAGAR t
  LEFT JOIN NORVA_FIN.ESPECIE_TITULO e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE t.sequencial_titulo_pagar IN (SELECT v.sequencial_titulo_pagar
                                       FROM NORVA_MAT.VENCIMENTOS_NOTA v
                                      WHERE v.sequencial_nota_entrada = :sequencial_nota_entrada)
   AND t.situacao_aprovacao <> 'C'
   AND t.origem NOT IN ('A', 'T')
UNION
SELECT t.sequencial_titulo_pagar, t.sequencial_especie_titulo, nvl(e.Necessita_Aprovacao, 0)
  FROM NORVA_FIN.TITULO_PAGAR t
  LEFT JOIN NORVA_FIN.ESPECIE_TITULO e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
 WHERE t.sequencial_nota_entrada = :sequencial_nota_entrada
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.VENCIMENTOS_NOTA v
                    WHERE v.sequencial_nota_entrada = :sequencial_nota_entrada)
   AND t.situacao_aprovacao <> 'C'
   AND t.origem NOT IN ('A', 'T')
 ORDER BY 1)sql";

// One payable in 'V' or 'A' is enough for 1, however many are staged. With nothing staged under 10
// the answer is 0, the same as "none approved".
const char *const TituloAprovado =
    R"sql(SELECT /*PRG #1754*/ CASE WHEN EXISTS (SELECT 1 FROM NORVA_FIN.TITULO_PAGAR t
                                    WHERE t.sequencial_titulo_pagar IN
                                          (SELECT C.NUMERO FROM NORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)
                                      AND t.situacao_aprovacao IN ('V', 'A'))
            THEN 1 ELSE 0 END aprovado
  FROM DUAL)sql";

// Being in the hierarchy of a single staged payable gives 1 for the whole set. The user name is
// compared in upper case on the session's side only, so FUNCIONARIO.username has to be stored in
// upper case to match.
const char *const UsuarioNaAlcada =
    R"sql(SELECT /*PRG #1754*/ CASE WHEN EXISTS (SELECT h.tipo
  FROM NORVA_FIN.TITULO_PAGAR t
  JOIN NORVA_FIN.ESPECIE_TITULO e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
  JOIN NORVA_GER.TIPO_ALCADA ta ON ta.id_tipo_alcada = e.id_tipo_alcada
  JOIN NORVA_GER.ALCADA a ON a.id_tipo_alcada = ta.id_tipo_alcada
  JOIN NORVA_GER.ALCADA_HIERARQUIA h ON h.id_alcada = a.id_alcada
  JOIN NORVA_RH.FUNCIONARIO f ON f.codigo_funcionario = h.codigo_funcionario
 WHERE f.username = upper(session_user)
   AND h.tipo IN ('V', 'A')
   AND t.sequencial_titulo_pagar IN (SELECT C.NUMERO FROM NORVA.CLAUSULA_IN C WHERE C.CHAVE = 10))
            THEN 1 ELSE 0 END na_alcada
  FROM DUAL)sql";

// Unlike the CASE texts, this one answers "no" with an empty result, not with 0. The joins also
// narrow what counts: both the item's material and the composed one need a product row, and the
// composed one an EFD item type.
const char *const ItensEntradaComposto = R"sql(select /*PRG #1754*/ 1
  from NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_MAT.ITEM_ENTRADA_COMPOSTO i ON i.sequencial_nota_entrada = ne.sequencial_nota_entrada
  JOIN NORVA_MAT.ITEM_ENTRADA ie ON ie.sequencial_item_entrada = i.sequencial_item_entrada
  JOIN NORVA_MAT.MATERIAL m ON m.codigo_material = ie.codigo_material
  JOIN NORVA_MAT.CONTA_CORRENTE_ESTOQUE cc ON cc.sequencial_material = i.sequencial_estoque
  JOIN NORVA_MAT.MATERIAL mc ON mc.codigo_material = cc.codigo_material
  JOIN NORVA_FIS.TIPO_ITEM_EFD tie ON tie.id_tipo_item_efd = mc.id_tipo_item_efd
  JOIN NORVA_VEN.PRODUTO p ON p.codigo_material = m.codigo_material
  JOIN NORVA_VEN.PRODUTO pc ON pc.codigo_material = mc.codigo_material
 where ne.sequencial_nota_entrada = :sequencial_nota_entrada
 LIMIT 1)sql";

// USER is a reserved word, so the alias needs its quotes; they also fix the column name in upper
// case.
const char *const UsuarioBanco =
    R"sql(SELECT /*PRG #1754*/ upper(session_user) "USER" FROM DUAL)sql";

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid and later calls cost nothing.
const std::vector<header::sql::Text> &allTexts()
{
    // Names and constants are paired by hand. A text added above needs its entry here too, since
    // the compiler does not notice one that is left out.
    static const std::vector<header::sql::Text> texts = {
        {"SituacaoGravada", SituacaoGravada},
        {"SituacaoChave", SituacaoChave},
        {"ExisteConfirmacao", ExisteConfirmacao},
        {"ManifestoConfirmacao", ManifestoConfirmacao},
        {"ManifestoConfirmacaoSemCommit", ManifestoConfirmacaoSemCommit},
        {"BoletimRecepcao", BoletimRecepcao},
        {"DiferencaRecepcao", DiferencaRecepcao},
        {"DevolucaoVinculada", DevolucaoVinculada},
        {"LotesDevolucao", LotesDevolucao},
        {"MarcaLotesDevolucao", MarcaLotesDevolucao},
        {"DesmarcaLotesDevolucao", DesmarcaLotesDevolucao},
        {"ConcatenaObsTitulo", ConcatenaObsTitulo},
        {"ApagaObsTitulo", ApagaObsTitulo},
        {"ReabreRecepcao", ReabreRecepcao},
        {"ValidarNota", ValidarNota},
        {"ContaDivergencias", ContaDivergencias},
        {"InventarioFechado", InventarioFechado},
        {"ApuracaoFechada", ApuracaoFechada},
        {"TitulosAprovacao", TitulosAprovacao},
        {"TituloAprovado", TituloAprovado},
        {"UsuarioNaAlcada", UsuarioNaAlcada},
        {"ItensEntradaComposto", ItensEntradaComposto},
        {"UsuarioBanco", UsuarioBanco},
    };
    return texts;
}

} // namespace header::fechamentosql
