#pragma once

// SQL texts of the header core beside the child datasets' (headersql.h).

namespace header::coresql {

/// The next NF-e number of a company for a kind of note (:CODIGO_EMPRESA, :TIPO_NOTA).
extern const char *const Q_NumeroNFe;

/// The configuration columns the header's showing reads, in one row.
extern const char *const ConfiguracaoCabecalho;

} // namespace header::coresql
