#pragma once

// The SQL texts of the close, reopen and save of a document on the unified header. Parameters are
// bound by name; blocks run through db::Database::runBlock.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::fechamentosql {

/// The stored situation of the document, its row locked (:sequencial_nota_entrada).
extern const char *const SituacaoGravada;
/// Tax authority's reply "code|SITUACAO" for a key (:pn_cod_empresa, :pv_tipo_consulta, :pv_chave).
extern const char *const SituacaoChave;
/// 1 when the key already has a confirmation event (:chave_acesso).
extern const char *const ExisteConfirmacao;
/// Block: the confirmation manifest of a key; the import run's text carries no COMMIT.
extern const char *const ManifestoConfirmacao;
extern const char *const ManifestoConfirmacaoSemCommit;
/// Reception-difference check: the occurrence report's flags (:sequencial_nota_entrada), then a
/// difference adjusted by hand (:sequencial_nota).
extern const char *const BoletimRecepcao;
extern const char *const DiferencaRecepcao;
/// `NFE.SITUACAO` of the return linked to the document (:sequencial_nota_entrada).
extern const char *const DevolucaoVinculada;
/// The return lots of the document's occurrence reports (:sequencial_nota_entrada).
extern const char *const LotesDevolucao;
/// The lots staged under 80 marked as processed, or unmarked.
extern const char *const MarcaLotesDevolucao;
extern const char *const DesmarcaLotesDevolucao;
/// Block: the item notes copied into, or removed from, the payables (:sequencial_nota).
extern const char *const ConcatenaObsTitulo;
extern const char *const ApagaObsTitulo;
/// Block: the document's own receptions back to unprocessed (:NOTA_ENTRADA, :SERIE,
/// :CODIGO_EMPRESA, :CODIGO_FORNECEDOR).
extern const char *const ReabreRecepcao;
/// Block: the server's validation of the document, no COMMIT (:SEQUENCIAL_NOTA).
extern const char *const ValidarNota;
/// Open divergences and warnings of a document (:sequencial_nota_entrada).
extern const char *const ContaDivergencias;
/// Finished inventories blocking a close or a reopen (:sequencial_nota_entrada, :acao "Fechar"
/// or "Reabrir"), the first one first.
extern const char *const InventarioFechado;
/// Items of the document in closed ICMS/IPI and PIS/COFINS apurações (:SEQUENCIAL_NOTA_ENTRADA).
extern const char *const ApuracaoFechada;
/// The document's payables for the approval guard (:sequencial_nota_entrada).
extern const char *const TitulosAprovacao;
/// 1 when a staged title (under 10) was approved.
extern const char *const TituloAprovado;
/// 1 when the database user is in the approval hierarchy of the staged titles.
extern const char *const UsuarioNaAlcada;
/// 1 when the document has composed items (:sequencial_nota_entrada).
extern const char *const ItensEntradaComposto;
/// The database user.
extern const char *const UsuarioBanco;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::fechamentosql
