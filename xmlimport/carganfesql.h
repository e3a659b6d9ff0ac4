#pragma once

// The SQL texts of the document loader of the mapping forms: the emitter's entity, the
// supplier's open advances, and for a CT-e the carrier's instalment rule and the company's own
// NF-e of a referenced key. Every value the document gives is bound by name.

#include <invoice/header/context/headersql.h>

#include <string>
#include <vector>

namespace xmlimport::carganfesql {

/// The emitter's entity with its supplier and customer (outer) and the unified form's
/// classifications; followed by one of the two conditions below.
extern const char *const Entidade;
/// ... of the supplier :codigo_fornecedor.
extern const char *const EntidadePorFornecedor;
/// ... whose tax id is :cpf_cnpj.
extern const char *const EntidadePorCnpj;
/// The unified loader's read of the entity under condicao (one of the two above), in the one
/// round trip that also empties the session's staged advances (`CLAUSULA_IN` key 1, before the
/// advances are asked) and reads the state `UF_EMPRESA` of the company :codigo_empresa and
/// `TEM_ADIANTAMENTO`: whether the family of the supplier of tax id :cgc_fornecedor has any title
/// the advances' query could offer (false: it offers none).
std::string entidadeUnificada(const char *condicao);

/// `Q_VerificaTransportadora`: the instalment rule of the carrier of supplier
/// :codigo_fornecedor under the category :sequencial_categoria_entrada, one row per instalment by
/// `numero` (one row without a rule): `GERA_TITULO_FRETE_AUTO` (1 when the category's `FRETE`
/// is 1, the carrier has a rule and `CONFIG_NORVA.UTILIZA_FECHAMENTO_FIN_FRETE` is 1),
/// `NUMERO`, `PERCENTUAL`, `DIAS_VENCIMENTO`, `RAZAO_SOCIAL`, `CRITERIO_APROVACAO_PARCELAS`
/// ('T' when null), `ULTIMA_PARCELA`.
extern const char *const VerificaTransportadora;

/// `Q_BuscaNfe`: the company's (:codigo_empresa) electronic document of the access key
/// :chave_acesso, issued or received: `DATA_EMISSAO`, `SERIE`, `NUMERO_DOCUMENTO`,
/// `TIPO_DOCUMENTO`, `SEQUENCIAL_NOTA` (the save links the key to it). The loader
/// reads it for all the keys of a CT-e at once (`LeiturasMotor::antecipa`).
extern const char *const BuscaNfe;

/// Every text above (the entity with each condition), for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::carganfesql
