#pragma once

// The one way from the configured name of a sanitary-certificate or transit-guide routine to
// code: routines registered by name. The module registers none; a name read from the database
// selects a registered routine and nothing else (no symbol lookup).

#include <QString>

#include <functional>

class TF_Rel_Nota_Avulsa_Certificado_Inspecao;

namespace printing {

/// Prints the document body into the dialog's open print document.
using FirmRoutine = std::function<void(TF_Rel_Nota_Avulsa_Certificado_Inspecao &)>;

/// Registers routine under name (surrounding blanks ignored), replacing one of that name.
void registerFirmRoutine(const QString &name, FirmRoutine routine);
void unregisterFirmRoutine(const QString &name);
/// The routine of that name (trimmed, letter case kept); nothing for an empty or unknown name.
FirmRoutine findFirmRoutine(const QString &name);

} // namespace printing
