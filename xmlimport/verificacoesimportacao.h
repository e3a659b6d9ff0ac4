#pragma once

// The checks the import save of both mapping-form generations runs on each row it writes: the
// purchase unit registered, the warehouse permitted for the material. Their refusals go through
// the form's error sink: shown to the user, or raised (the Multi-CTe batch).

#include "errorsink.h"

#include <QString>

namespace db {
class Database;
} // namespace db

namespace xmlimport {

/// The unit, upper-cased, must be a registered unit of measure; otherwise the refusal "Unidade de
/// Medida informada não existe! Por Favor verifique!" (shown: the box "Nota Entrada", then the
/// save abandoned silently). @throw db::Abort, shell::Error, db::Error
void validaUnidadeMedida(db::Database &database, const ErrorSink &sink, const QString &unidade);

/// `VerificaAlmoxarifadoMaterial`: true when the warehouse keeps the material (a stock row);
/// otherwise the warning naming both codes in their shortest decimal form, shown (then false) or
/// raised. @throw shell::Error, db::Error
bool almoxarifadoPermitido(db::Database &database, const ErrorSink &sink, double almoxarifado,
                           double material);

} // namespace xmlimport
