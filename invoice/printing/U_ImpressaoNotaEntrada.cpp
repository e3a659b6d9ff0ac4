#include "U_ImpressaoNotaEntrada.h"

#include <shell/error.h>

namespace {

// The firm layouts this build does not hold: a print says so instead of printing nothing.
[[noreturn]] void naoDisponivel(const char *layout)
{
    throw shell::Error(
        QStringLiteral("Layout de impressão \"%1\" não disponível nesta versão do módulo.")
            .arg(QLatin1String(layout)));
}

} // namespace

void ImprimeNotaEntradaCelmira(QObject *, dotmatrix::Printer *, double)
{
    naoDisponivel("ImprimeNotaEntradaCelmira");
}

void ImprimeNotaEntradaDantova(QObject *, dotmatrix::Printer *, double)
{
    naoDisponivel("ImprimeNotaEntradaDantova");
}

void ImprimeNotaEntradaFostena(QObject *, dotmatrix::Printer *, double)
{
    naoDisponivel("ImprimeNotaEntradaFostena");
}
