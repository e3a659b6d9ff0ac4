#pragma once

#include <QString>

namespace subforms::sql {

/// Q_Compra of the unified list: the divergences of :SEQUENCIAL_NOTA_ENTRADA not resolved ("R")
/// that no item occurrence points at.
extern const QString divergenciasAbertas;
/// Q_Compra of the classic list: every divergence of :SEQUENCIAL_NOTA_ENTRADA.
extern const QString divergenciasDoDocumento;

} // namespace subforms::sql
