#pragma once

// Entry points of libnotaentrada.so, found by name with dlsym. Host order: load the library,
// write the session hand-over rows, DBSync, any number of opening and print calls, LibExit,
// unload. No entry point returns a value.
//
// Errors: an entry point that fails throws a C++ exception derived from std::exception
// (db::Error for the database, db::Abort for the silent abort, std::runtime_error otherwise).
// The exception crosses the C-linkage call: the host and the module are built by the same
// compiler against the same C++ runtime, and the module's own print command calls these entry
// points by name and relies on seeing what the layout raised. A caller that is not C++ cannot
// use them.

class QObject;
class QWidget;
typedef struct pg_conn PGconn;

namespace dotmatrix {
class Printer;
}

#define NOTAENTRADA_EXPORT __attribute__((visibility("default")))

extern "C" {

/// Adopts the host's open connection; the first and third arguments are not read.
NOTAENTRADA_EXPORT void DBSync(void *notRead, PGconn *hostConnection, void *alsoNotRead);
/// Opens the classic browse, modally (true) or not; the first argument is not read.
NOTAENTRADA_EXPORT void executa_nota_entrada(void *notRead, bool modal);
/// Opens the unified browse, modally (true) or not; the first argument is not read.
NOTAENTRADA_EXPORT void Ex_F_Nota_Entrada_Novo(void *notRead, bool modal);
/// Releases the module's shared instances before unload.
NOTAENTRADA_EXPORT void LibExit();
/// Opens a top form of the module on the document of number K of the session's company, as the
/// browse opens it (screen one of openScreenNames; "desk" reads no document, "mapping" the
/// destined document of that number, as the desk opens it, "certificate" the sanitary certificate
/// dialog on the outgoing invoice of that number), and calls
/// shown(window, data) while it is open; the form closes afterwards. item: the item's row in the
/// header's list (from 1) for the item forms, 0 for the others. The first argument is not read.
NOTAENTRADA_EXPORT void ex_abre_tela(void *notRead, const char *screen, double number, int item,
                                     void (*shown)(QWidget *window, void *data), void *data);

// Print entry points: one firm layout each. Owner owns the queries the layout creates; printer
// is the caller's component, whose page settings and Tag the layout changes; key is the
// SEQUENCIAL_NOTA_ENTRADA of the invoice.
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_bravonel(QObject *owner,
                                                         dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_celmira(QObject *owner, dotmatrix::Printer *printer,
                                                        double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_dantova(QObject *owner, dotmatrix::Printer *printer,
                                                        double key);
NOTAENTRADA_EXPORT void ex_ImprimeNotaEntradaErvila(QObject *owner, dotmatrix::Printer *printer,
                                                    double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_fostena(QObject *owner, dotmatrix::Printer *printer,
                                                        double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_galdrino(QObject *owner,
                                                         dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_hurteloCP(QObject *owner,
                                                          dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void
ex_imprime_nota_entrada_istrovi_pelvora(QObject *owner, dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void
ex_imprime_nota_entrada_istrovi_quembro(QObject *owner, dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void
ex_imprime_nota_entrada_istrovi_sorvane(QObject *owner, dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void
ex_imprime_nota_entrada_istrovi_restila(QObject *owner, dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void
ex_imprime_nota_entrada_istrovi_continuo(QObject *owner, dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_istrovi(QObject *owner, dotmatrix::Printer *printer,
                                                        double key);
NOTAENTRADA_EXPORT void ex_ImprimeNotaEntradaJalvenaNovo(QObject *owner,
                                                         dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_jalvena(QObject *owner, dotmatrix::Printer *printer,
                                                        double key);
NOTAENTRADA_EXPORT void
ex_ImpressaoNotaEntradaKormivaLorvalde(QObject *owner, dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void ex_imprime_nota_entrada_mestrune(QObject *owner,
                                                         dotmatrix::Printer *printer, double key);
NOTAENTRADA_EXPORT void ex_ImpressaoNotaEntradaNolvaria(QObject *owner, dotmatrix::Printer *printer,
                                                        double key);

} // extern "C"

namespace notaentrada {

// Pointer types for dlsym.
using DBSyncFunction = void (*)(void *, PGconn *, void *);
using OpenBrowseFunction = void (*)(void *, bool);
using LibExitFunction = void (*)();
using PrintEntryPoint = void (*)(QObject *, dotmatrix::Printer *, double);
using ScreenShown = void (*)(QWidget *window, void *data);
using OpenScreenFunction = void (*)(void *, const char *, double, int, ScreenShown, void *);

/// The forms ex_abre_tela opens.
inline constexpr const char *openScreenNames[] = {
    "header", "header-classic", "item", "item-classic", "title", "mapping", "desk", "certificate"};

/// Names of the print entry points, as exported.
inline constexpr const char *printEntryPointNames[] = {
    "ex_imprime_nota_entrada_bravonel",        "ex_imprime_nota_entrada_celmira",
    "ex_imprime_nota_entrada_dantova",         "ex_ImprimeNotaEntradaErvila",
    "ex_imprime_nota_entrada_fostena",         "ex_imprime_nota_entrada_galdrino",
    "ex_imprime_nota_entrada_hurteloCP",       "ex_imprime_nota_entrada_istrovi_pelvora",
    "ex_imprime_nota_entrada_istrovi_quembro", "ex_imprime_nota_entrada_istrovi_sorvane",
    "ex_imprime_nota_entrada_istrovi_restila", "ex_imprime_nota_entrada_istrovi_continuo",
    "ex_imprime_nota_entrada_istrovi",         "ex_ImprimeNotaEntradaJalvenaNovo",
    "ex_imprime_nota_entrada_jalvena",         "ex_ImpressaoNotaEntradaKormivaLorvalde",
    "ex_imprime_nota_entrada_mestrune",        "ex_ImpressaoNotaEntradaNolvaria",
};

} // namespace notaentrada
