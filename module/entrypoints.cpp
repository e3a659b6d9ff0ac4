#include "notaentrada.h"
#include "sharedinstances.h"

#include <invoice/items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h>
#include <invoice/printing/U_ImpressaoNotaEntrada.h>
#include <shell/U_Library.h>

#include <QApplication>

namespace {

// The start-up block runs when the library is loaded (the host made its QApplication first);
// a host that loads the module before making one gets it at the first call instead.
void ensureLoaded()
{
    if (!shell::isLoaded() && QApplication::instance())
        shell::libraryLoad(notaentrada::libraryParts());
}

__attribute__((constructor)) void onLoad()
{
    ensureLoaded();
}

// The application object goes before dlclose returns, taking what it still owns with it.
__attribute__((destructor)) void onUnload()
{
    // The tax-rule view has no owner: it must not outlive the code of its class.
    items::liberaRegrasImposto();
    // At the process's exit the host's application object is gone, and so are the module's
    // statics the unload reads: nothing is left to release.
    if (QCoreApplication::instance() && shell::isLoaded())
        shell::libraryUnload();
}

} // namespace

extern "C" {

void DBSync(void *, PGconn *hostConnection, void *)
{
    ensureLoaded();
    shell::DBSync(hostConnection);
}

void executa_nota_entrada(void *, bool modal)
{
    ensureLoaded();
    shell::executa_nota_entrada(modal);
}

void Ex_F_Nota_Entrada_Novo(void *, bool modal)
{
    ensureLoaded();
    shell::Ex_F_Nota_Entrada_Novo(modal);
}

void LibExit()
{
    shell::LibExit();
}

#define PRINT_ENTRY(exportName, layout)                                                            \
    void exportName(QObject *owner, dotmatrix::Printer *printer, double key)                       \
    {                                                                                              \
        layout(owner, printer, key);                                                               \
    }

PRINT_ENTRY(ex_imprime_nota_entrada_bravonel, ImprimeNotaEntradaBravonel)
PRINT_ENTRY(ex_imprime_nota_entrada_celmira, ImprimeNotaEntradaCelmira)
PRINT_ENTRY(ex_imprime_nota_entrada_dantova, ImprimeNotaEntradaDantova)
PRINT_ENTRY(ex_ImprimeNotaEntradaErvila, ImprimeNotaEntradaErvila)
PRINT_ENTRY(ex_imprime_nota_entrada_fostena, ImprimeNotaEntradaFostena)
PRINT_ENTRY(ex_imprime_nota_entrada_galdrino, ImprimeNotaEntradaGaldrino)
PRINT_ENTRY(ex_imprime_nota_entrada_hurteloCP, ImprimeNotaEntradaHurteloCP)
PRINT_ENTRY(ex_imprime_nota_entrada_istrovi_pelvora, ImprimeNotaEntradaIstroviPelvora)
PRINT_ENTRY(ex_imprime_nota_entrada_istrovi_quembro, ImprimeNotaEntradaIstroviQuembro)
PRINT_ENTRY(ex_imprime_nota_entrada_istrovi_sorvane, ImprimeNotaEntradaIstroviSorvane)
PRINT_ENTRY(ex_imprime_nota_entrada_istrovi_restila, ImprimeNotaEntradaIstroviRestila)
PRINT_ENTRY(ex_imprime_nota_entrada_istrovi_continuo, ImprimeNotaEntradaIstroviContinuo)
PRINT_ENTRY(ex_imprime_nota_entrada_istrovi, ImprimeNotaEntradaIstrovi)
PRINT_ENTRY(ex_ImprimeNotaEntradaJalvenaNovo, ImprimeNotaEntradaJalvenaNovo)
PRINT_ENTRY(ex_imprime_nota_entrada_jalvena, ImprimeNotaEntradaJalvena)
PRINT_ENTRY(ex_ImpressaoNotaEntradaKormivaLorvalde, ImprimeNotaEntradaKormivaLorvalde)
PRINT_ENTRY(ex_imprime_nota_entrada_mestrune, ImprimeNotaEntradaMestrune)
PRINT_ENTRY(ex_ImpressaoNotaEntradaNolvaria, ImprimeNotaEntradaNolvaria)

#undef PRINT_ENTRY

} // extern "C"
