#pragma once

#include <shell/U_Library.h>

class QObject;

// The module's shared instances the start-up block creates (the error dialog, the lookups).
// The lookup dialogs' globals are the framework's (F_PesquisaGlobal... in
// framework/C_PesquisaGlobal*.h).
extern QObject *F_Erro;

namespace notaentrada {
/// The registration list of the start-up block and the browses the entry points open.
shell::LibraryParts libraryParts();
} // namespace notaentrada
