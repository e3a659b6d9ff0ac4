#pragma once

// SQL texts of the header core beside the child datasets' (headersql.h).

namespace header::coresql {

/// The next NF-e number of a company for a kind of note (:CODIGO_EMPRESA, :TIPO_NOTA).
extern const char *const Q_NumeroNFe;
/// `SITUACAO` of the NF-e linked to a document (:sequencial_nota_entrada).
extern const char *const SituacaoNfe;
/// `validar_emissao_ordem_compra` of a category (:sequencial_categoria_entrada).
extern const char *const ValidarEmissaoCompra;

/// The configuration columns the header's showing reads, in one row.
extern const char *const ConfiguracaoCabecalho;

} // namespace header::coresql
