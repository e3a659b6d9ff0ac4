/*
 * Turns a configured export name into the layout routine to call, by a linear search of a fixed
 * table. printExports hands out the same table that findPrintRoutine searches, so a new entry
 * shows up in both.
 */
#include "printexports.h"

#include "U_ImpressaoNotaEntrada.h"

namespace printing {

namespace {

// The names are lookup keys and do not all follow one pattern, so one cannot be built from the
// routine's name: ex_ImpressaoNotaEntradaNolvaria leads to ImprimeNotaEntradaNolvaria.
constexpr PrintExport kExports[] = {
    {"ex_imprime_nota_entrada_bravonel", ImprimeNotaEntradaBravonel},
    {"ex_imprime_nota_entrada_celmira", ImprimeNotaEntradaCelmira},
    {"ex_imprime_nota_entrada_dantova", ImprimeNotaEntradaDantova},
    {"ex_ImprimeNotaEntradaErvila", ImprimeNotaEntradaErvila},
    {"ex_imprime_nota_entrada_fostena", ImprimeNotaEntradaFostena},
    {"ex_imprime_nota_entrada_galdrino", ImprimeNotaEntradaGaldrino},
    {"ex_imprime_nota_entrada_hurteloCP", ImprimeNotaEntradaHurteloCP},
    {"ex_imprime_nota_entrada_istrovi_pelvora", ImprimeNotaEntradaIstroviPelvora},
    {"ex_imprime_nota_entrada_istrovi_quembro", ImprimeNotaEntradaIstroviQuembro},
    {"ex_imprime_nota_entrada_istrovi_sorvane", ImprimeNotaEntradaIstroviSorvane},
    {"ex_imprime_nota_entrada_istrovi_restila", ImprimeNotaEntradaIstroviRestila},
    {"ex_imprime_nota_entrada_istrovi_continuo", ImprimeNotaEntradaIstroviContinuo},
    {"ex_imprime_nota_entrada_istrovi", ImprimeNotaEntradaIstrovi},
    {"ex_ImprimeNotaEntradaJalvenaNovo", ImprimeNotaEntradaJalvenaNovo},
    {"ex_imprime_nota_entrada_jalvena", ImprimeNotaEntradaJalvena},
    {"ex_ImpressaoNotaEntradaKormivaLorvalde", ImprimeNotaEntradaKormivaLorvalde},
    {"ex_imprime_nota_entrada_mestrune", ImprimeNotaEntradaMestrune},
    {"ex_ImpressaoNotaEntradaNolvaria", ImprimeNotaEntradaNolvaria},
};

} // namespace

std::span<const PrintExport> printExports()
{
    // The span views a static array, so it stays valid for the whole run.
    return kExports;
}

LayoutRoutine findPrintRoutine(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    // Whole names are compared. ex_imprime_nota_entrada_istrovi is also the beginning of five
    // other names, and a prefix match would pick one of those by table order.
    for (const PrintExport &e : kExports)
        if (trimmed == QLatin1String(e.exportName))
            return e.routine;
    return nullptr;
}

} // namespace printing
