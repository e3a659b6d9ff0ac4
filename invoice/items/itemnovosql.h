#pragma once

#include <QString>

namespace items::sql {

/// The discounts of a document's stored items other than one (:sequencial_item_entrada).
extern const QString somaDescontoOutrosItens;

} // namespace items::sql
