#pragma once

// The one text of the supplier's open advances, shared by the header's advance picker and the
// mapping form of the current layouts. The mapping form's list keeps two named blocks switched
// on; the header's picker switches them off (`AlternaBlocosSQL`).

#include <invoice/header/context/headersql.h>

#include <QStringList>

#include <vector>

namespace header::tituloadiantamentosql {

/// `Q_Titulo_Adiantamento`: the advance ("A") and contract ("T") titles of the supplier family of
/// :CGC_FORNECEDOR in the company :CODIGO_EMPRESA, the company it is a branch of, its branches
/// and its head office's branches, with an open value above 0: `CODIGO_EMPRESA`,
/// `SEQUENCIAL_TITULO_PAGAR`, `DATA_EMISSAO`, `NUMERO_TITULO`, `DESCRICAO_ORIGEM`,
/// `DATA_VENCIMENTO`, `VALOR`, `VALOR_ABERTO`, `RESSARCIMENTO_ABERTO`, `DATA_BAIXA`,
/// `CODIGO_FORNECEDOR`, `RAZAO_SOCIAL_FORNECEDOR`; with the blocks on also
/// `SITUACAO_APROVACAO` (1 when approved) and without the titles staged under `CLAUSULA_IN` key 1.
extern const char *const Q_Titulo_Adiantamento;

/// The blocks only the mapping form's list has on: the approval column and the staged titles
/// left out.
QStringList blocosMapeamento();

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace header::tituloadiantamentosql
