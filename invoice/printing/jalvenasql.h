#pragma once

// The statements of the Jalvena note layouts, each with the layouts' program tag.

#include <QString>

namespace printing::jalvenasql {

/// The program tag of every statement of the layouts.
inline constexpr const char *kTag = "/*PRG# 1688*/";

/// The cooperative's rural property :propriedade (its missing district, city and state as the
/// text "null").
QString property();
/// The document :SEQUENCIAL_NOTA_ENTRADA with the customer :CODIGO_CLIENTE (no customer, no row);
/// the address columns are the property's texts bound under their own names when
/// withProperty, the customer's otherwise.
QString header(bool withProperty);
/// The items of :sequencial_nota_entrada ordered by the material's name, the state :UF outer
/// joined; with the IPI rate and amount when withIpi.
QString items(bool withIpi);

} // namespace printing::jalvenasql
