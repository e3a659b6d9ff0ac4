#pragma once

#include <shell/U_Library.h>

class QObject;

// The module's shared instances until the framework's own forms take their places.
extern QObject *F_PesquisaGlobal;
extern QObject *F_PesquisaGlobal2;
extern QObject *F_PesquisaGlobal5;
extern QObject *F_PesquisaGlobal5Report;
extern QObject *F_Erro;

namespace notaentrada {
/// The registration list of the start-up block and the browses the entry points open.
shell::LibraryParts libraryParts();
} // namespace notaentrada
