#pragma once

// The SQL texts of the unified mapping form's routines its import save calls: the purchase
// orders' checks and the ratio queries of the cost distribution.
// The listed orders reach the statements as bound values, one per order (:ordem_0 ...).

#include <invoice/header/context/headersql.h>

#include <platform/db/database.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace xmlimport::rotinasv3novosql {

/// `DIRETA` of the first listed order found, the orders in the order they are listed
/// (:ordem_0 ...; `deparasql::comOrdens`).
extern const char *const OrdemCompraDireta;
/// `OBRIGATORIO_ORDEM_COMPRA` of the category :sequencial_categoria_entrada.
extern const char *const ObrigatorioOrdemCompra;
/// Ratio of the material :codigo_material over the items of the listed orders, by the commitment
/// and cost object of each item's purchase request (an item without request in a group of its
/// own).
extern const char *const RateioItensOrdem;
/// The same over the cost lines (`ITEM_COMPRA_CUSTO`) of the items of the listed direct orders.
extern const char *const RateioOrdensDiretas;

/// `DESCRICAO` of the account :conta of the company :codigo_empresa or of a company it is a
/// branch of (`FILIAL`).
extern const char *const DescricaoContaContabil;
/// `DESCRICAO` of the cost object :codigo_objeto_custo.
extern const char *const DescricaoObjetoCusto;

/// Which ratio query: over the orders' items and their requests, or over the cost lines of
/// direct orders.
enum class Rateio { ItensOrdem, OrdensDiretas };

/// The ratio query's text with one bound value per order of ordens, added to binds; the caller
/// binds :codigo_material. Both give, per commitment and cost object, `codigo_material`,
/// `codigo_empenho`, `desc_empenho`, `codigo_objeto_custo`, `desc_objeto_custo`, `valor_total`
/// and `rateio` (the group's share of the material's total; null when that total is 0).
/// ordens must not be empty.
QString rateio(Rateio variante, const QStringList &ordens, db::Binds &binds);

/// Every text above, for the check that every text prepares.
const std::vector<header::sql::Text> &allTexts();

} // namespace xmlimport::rotinasv3novosql
