#pragma once

// The lookups and fills of the referenced-documents editor (invoice/subforms). Every typed value is
// bound; an empty text is bound as NULL where an empty value matches every row.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace header::referenciadosql {

using Text = header::sql::Text;

/// "Nota Entrada": the party's name by its tax id (:cgc).
extern const char *const RazaoSocialPorCnpj;
/// The parties with incoming documents (the lookup list).
extern const char *const ListaPartes;
/// The incoming documents a reference may name (:cgc, Null for any; :sequencial_nota_entrada).
extern const char *const ListaNotasEntrada;
/// Q_BuscaNota: the incoming document of a party's tax id with a typed number.
extern const char *const Q_BuscaNota;
/// The details of one incoming document (:sequencial_nota_entrada_relacionada).
extern const char *const NotaEntrada;
/// "Nota Saída": the load list belongs to the supplier (:codigo_fornecedor,
/// :sequencial_romaneio).
extern const char *const RomaneioDoFornecedor;
/// The load lists of the supplier (the lookup list).
extern const char *const ListaRomaneios;
/// The outgoing invoices the supplier's load lists carry (no load list typed).
extern const char *const ListaNotasSaidaFornecedor;
/// The outgoing invoices of a load list and of those whose master it is.
extern const char *const ListaNotasSaidaRomaneio;
/// One outgoing invoice by key (:por_chave 1) or by number, of the load list when one is given,
/// else of the supplier.
extern const char *const NotaSaida;
/// "Recebimento de Gado".
extern const char *const ListaFornecedores;
extern const char *const ListaNotasProdutor;
extern const char *const NotaProdutor;
extern const char *const ListaRecebimentos;
/// "Nota Fiscal Produtor".
extern const char *const Q_modeloDocumentoFiscal;
extern const char *const ListaPecuaristas;
extern const char *const Pecuarista;
extern const char *const PropriedadeDoPecuarista;
extern const char *const ListaPropriedades;
extern const char *const DescricaoPropriedade;
/// "CT-e": the party's entity, the eligible list and one CT-e.
extern const char *const EntidadeDaParte;
extern const char *const ListaCte;
extern const char *const Cte;
/// The references of the document left without an outgoing invoice.
extern const char *const LimpaSemNotaSaida;

const std::vector<Text> &allTexts();

} // namespace header::referenciadosql
