#pragma once

// The statements of the related documents of a document.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::relacionadossql {

using Text = header::sql::Text;

/// How many incoming documents have the typed number, series and species of a party's tax id
/// (Null matches any), their first key and its situation.
extern const char *const NotaEntradaDigitada;
/// The same over the outgoing notes, by load list too.
extern const char *const NotaSaidaDigitada;
/// A reference of the document to an incoming (:nota_entrada) or outgoing (:nota_saida) note.
extern const char *const NotaJaRelacionada;
/// The free, valid outgoing notes of a load list and of its child load lists, each with the load
/// list it is recorded under.
extern const char *const NotasDoRomaneio;
/// The load list's transshipment flag and the category's permission to relate load lists.
extern const char *const RomaneioRelacionado;
/// The document's total and the sum of its references' apportionment, other than :id.
extern const char *const ValorRateio;
/// The rural property of a producer (:codigo_entidade, :id_propriedade_rural).
extern const char *const PropriedadeDoPecuarista;
/// The state code and tax id of a property or its producer.
extern const char *const CnpjPropriedade;
extern const char *const ExcluiDocumento;

const std::vector<Text> &allTexts();

} // namespace header::relacionadossql
