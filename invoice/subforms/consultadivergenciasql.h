#pragma once

#include <QString>

namespace subforms::sql {

/// Q_Compra: the open divergences and warnings of :SEQUENCIAL_NOTA_ENTRADA that no item
/// occurrence points at.
extern const QString divergenciasAbertas;

} // namespace subforms::sql
