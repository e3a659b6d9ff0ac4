#pragma once

// The SQL texts of the document loader of the mapping forms: the emitter's entity and the
// supplier's open advances. Every value the document gives is bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace xmlimport::carganfesql {

/// The emitter's entity with its supplier and customer (outer) and the unified form's
/// classifications; followed by one of the two conditions below.
extern const char *const Entidade;
/// ... of the supplier :codigo_fornecedor.
extern const char *const EntidadePorFornecedor;
/// ... whose tax id is :cpf_cnpj.
extern const char *const EntidadePorCnpj;

/// `Q_Titulo_Adiantamento`: the open advance and contract titles of the supplier with the tax id
/// :CGC_FORNECEDOR, of its head office and branches, in the company :CODIGO_EMPRESA, its branches
/// and head office, not staged under `CLAUSULA_IN` key 1, with their open value.
extern const char *const TituloAdiantamento;

/// Every text above (the entity with each condition), for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::carganfesql
