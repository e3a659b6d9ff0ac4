#include "notaentrada.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void notAvailable(const char *entryPoint)
{
    throw std::runtime_error(std::string("Impressão \"") + entryPoint
                             + "\" não disponível nesta versão do módulo.");
}

} // namespace

extern "C" {

void DBSync(void *, PGconn *, void *) {}

void executa_nota_entrada(void *, bool) {}

void Ex_F_Nota_Entrada_Novo(void *, bool) {}

void LibExit() {}

// The firm layouts are not in this build yet: each print says so instead of printing nothing.
#define NOT_AVAILABLE_PRINT(name) \
    void name(QObject *, dotmatrix::Printer *, double) { notAvailable(#name); }

NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_bravonel)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_celmira)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_dantova)
NOT_AVAILABLE_PRINT(ex_ImprimeNotaEntradaErvila)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_fostena)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_galdrino)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_hurteloCP)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_istrovi_pelvora)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_istrovi_quembro)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_istrovi_sorvane)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_istrovi_restila)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_istrovi_continuo)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_istrovi)
NOT_AVAILABLE_PRINT(ex_ImprimeNotaEntradaJalvenaNovo)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_jalvena)
NOT_AVAILABLE_PRINT(ex_ImpressaoNotaEntradaKormivaLorvalde)
NOT_AVAILABLE_PRINT(ex_imprime_nota_entrada_mestrune)
NOT_AVAILABLE_PRINT(ex_ImpressaoNotaEntradaNolvaria)

#undef NOT_AVAILABLE_PRINT

} // extern "C"
