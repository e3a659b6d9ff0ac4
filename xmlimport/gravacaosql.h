#pragma once

// The SQL texts of the unified import save's core: the entity, the header row with its lookups,
// the guard against a second entry of one access key, the side rows (cattle orders, occurrence
// reports, financial rule, cost objects, purchase orders), the XML and the box quantities. Every
// value is bound by name; each text is built once, so the layer prepares it once per session.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::gravacaosql {

/// The supplier, or for a return the customer, of the entity :ID_ENTIDADE.
extern const char *const Fornecedor;
extern const char *const Cliente;

/// Serialises the saves of one access key in one company until the transaction ends
/// (:CODIGO_EMPRESA, :CHAVE_ACESSO_NFE); one row.
extern const char *const TravaChave;
/// The first invoice of the company with that access key (`NOTA_ENTRADA`, `DATA_ENTRADA`).
extern const char *const ChaveCadastrada;

/// `Q_ModeloDocumento`: the document model of the code :CODIGO.
extern const char *const ModeloDocumento;
/// `ATIVA` of the entity :ID_ENTIDADE (no row when none).
extern const char *const AtivaDaEntidade;
/// The city of the IBGE code :CODIGO_MUNICIPIO_IBGE (NULL when none).
extern const char *const CidadeIbge;
/// `Q_InsereNotaEntrada`: the header row, column by column; its key `SEQUENCIAL_NOTA_ENTRADA`
/// and `SENHA` each from its sequence, `USUARIO` the session's user in capitals. Returns the key.
extern const char *const InsereNotaEntrada;

/// The cattle purchase order :ID_ORDEM_COMPRA_GADO linked to the invoice.
extern const char *const InsereOrdemCompraGado;
/// The occurrence report :ID_BOLETIM_OCORRENCIA_DEV tied to (or untied from) the invoice; the
/// `...Marca` forms also set (clear) its `NOTA_ENTRADA` mark.
extern const char *const VinculaBoletim;
extern const char *const VinculaBoletimMarca;
extern const char *const DesvinculaBoletim;
extern const char *const DesvinculaBoletimMarca;
/// A return paid by card: refunded.
extern const char *const RegraFinanceiraReembolso;

/// `Q_InsereDistribuicaoCusto`: one cost-object row of the invoice.
extern const char *const InsereDistribuicaoCusto;
/// The purchase orders whose "year/number" is one of the bound lines (`:ordem_0` stands for the
/// list, `deparasql::comOrdens`).
extern const char *const OrdensDoMemo;
/// `Q_InsereOrdemCompra`: the order delivered by the invoice; then, for an entry date before
/// `INICIO_BAIXA_OC_FECHAMENTO` (or without that date), the order settlement.
extern const char *const InsereOrdemCompra;
extern const char *const InicioBaixaOrdemCompra;
extern const char *const AtualizaOrdemCompra;

/// A CT-e component learned: its name (upper-cased) in the category with the written item's
/// material, unit and tax codes; a name the category already holds is left as it is.
extern const char *const InsereParametroCte;

/// `Q_BuscaNFP`: the producer notes without key of that day, species, number and series; of
/// that total too when :VALOR_TOTAL is not null.
extern const char *const BuscaNFP;
/// `Q_insereDocReferenciado`: one related document of the invoice.
extern const char *const InsereDocReferenciado;

/// The document's XML stored in the invoice.
extern const char *const GravaXML;
/// The box quantities of the transfer orders the invoice receives.
extern const char *const AtualizaQtdeCaixas;

const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::gravacaosql
