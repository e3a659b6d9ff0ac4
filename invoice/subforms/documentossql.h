#pragma once

// The statements of the related-documents sub-form. Every typed value (party, numbers, series,
// species, load list) is a bound parameter; an empty text binds as NULL.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace subforms::documentossql {

using Text = header::sql::Text;

/// Incoming documents of customers and suppliers by :nota_entrada, :serie, :especie and, when
/// :cgc is not NULL, the party's tax id; each row with the number of rows found.
extern const char *const LocalizaEntrada;
/// Outgoing documents by :nota_saida, the load list, series and species: an empty filter compares
/// the column with itself, so it matches only rows where the column is not null (the text key is
/// cast for the server's typing of a parameter used twice). Each row with the number found.
extern const char *const LocalizaSaida;
/// Whether :sequencial_nota_entrada already relates the incoming :chave / the outgoing :chave.
extern const char *const EntradaRelacionada;
extern const char *const SaidaRelacionada;
/// The category's permite_relacionar_romaneio (:sequencial_categoria_entrada).
extern const char *const PermiteRelacionarRomaneio;
/// Numbers of the incoming documents that relate an available outgoing document of the load list
/// :sequencial_romaneio (available: not cancelled or denied, not related to
/// :sequencial_nota_entrada yet) / that relate the outgoing :sequencial_nota_saida.
extern const char *const RomaneioLancado;
extern const char *const SaidaLancada;
/// The available outgoing documents of the load list :sequencial_romaneio.
extern const char *const SaidasDoRomaneio;
/// One related document (a 0 key stores NULL).
extern const char *const InsereDocumento;
/// The lookups: parties with incoming documents; incoming documents (of :cgc when not NULL);
/// load lists; outgoing documents (of :sequencial_romaneio when not NULL).
extern const char *const PesquisaParte;
extern const char *const PesquisaEntrada;
extern const char *const PesquisaRomaneio;
extern const char *const PesquisaSaida;
/// The name of the customer or supplier of :cgc (the first row).
extern const char *const NomeDaParte;
/// The party's tax id and name, number, series and species of incoming :sequencial_nota_entrada.
extern const char *const DadosEntrada;
/// Load list, number, series, species and customer name of outgoing :sequencial_nota_saida.
extern const char *const DadosSaida;

const std::vector<Text> &allTexts();

} // namespace subforms::documentossql
