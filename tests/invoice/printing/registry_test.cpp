// The print exports' registry: the module's eighteen names and nothing else leads to a layout.
#include <invoice/printing/U_ImpressaoNotaEntrada.h>
#include <invoice/printing/printexports.h>
#include <module/notaentrada.h>

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(PrintExportRegistry, holdsExactlyTheExportedNames)
{
    QStringList registered, exported;
    for (const printing::PrintExport &e : printing::printExports())
        registered << QLatin1String(e.exportName);
    for (const char *name : notaentrada::printEntryPointNames)
        exported << QLatin1String(name);
    EXPECT_EQ(registered, exported);
}

TEST(PrintExportRegistry, lookupByTrimmedName)
{
    const struct
    {
        const char *name;
        printing::LayoutRoutine routine;
    } cases[] = {
        {"ex_ImpressaoNotaEntradaNolvaria", ImprimeNotaEntradaNolvaria},
        {"  ex_imprime_nota_entrada_bravonel \t", ImprimeNotaEntradaBravonel},
        {"ex_imprime_nota_entrada_istrovi", ImprimeNotaEntradaIstrovi},
        {"", nullptr},
        {"   ", nullptr},
        {"EX_IMPRESSAONOTAENTRADANOLVARIA", nullptr},
        {"ImprimeNotaEntradaNolvaria", nullptr},
        {"ex_imprime_nota_entrada_istrovi_", nullptr},
        {"LibExit", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printing::findPrintRoutine(QString::fromLatin1(c.name)), c.routine);
    }
}

// Every layout but those of this version still says it is not in this version.
// Every layout of the module is available: without a printer each one says so before reading
// anything.
TEST(PrintExportRegistry, everyLayoutAskedWithoutPrinterRefuses)
{
    QObject owner;
    for (const printing::PrintExport &e : printing::printExports()) {
        SCOPED_TRACE(e.exportName);
        try {
            e.routine(&owner, nullptr, 1);
            ADD_FAILURE() << "the print succeeded";
        } catch (const std::exception &error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("Nenhuma impressora matricial foi informada para a impressão "
                                     "da nota."));
        }
    }
}

} // namespace
