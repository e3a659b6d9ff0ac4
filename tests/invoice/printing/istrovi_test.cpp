// Istrovi's single-sheet layouts on a real database: the main form hands companies 4 and 5 to
// their branch forms; each page against its golden file.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>
#include <invoice/printing/layout.h>

#include <platform/db/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/golden.h>

#include <QFile>

namespace {

using printingtest::Document;
using printingtest::observationOf;
using printingtest::printedJob;

// Adds no data of its own: each test inserts its documents on top of the inherited fixture.
class IstroviTest : public printingtest::PrintingTest
{
};

// Chooses both how the routine is called (a normal return or a db::Abort) and what is checked
// afterwards. An abort alone does not mean failure: BranchPrints throws although its page was sent
// and marked.
enum class Outcome {
    Prints,       ///< returns, the page sent and the document marked
    BranchPrints, ///< the branch's page sent and marked, then the silent abort
    Refused,      ///< the line-limit message and the silent abort; nothing sent or marked
    Nothing,      ///< returns; nothing sent or marked
    BranchNothing ///< the silent abort; nothing sent or marked
};

// The cases run in order on one database, and some print a document that an earlier case inserted,
// so they cannot be reordered freely.
TEST_F(IstroviTest, pagesOfTheDocuments)
{
    const auto main = ImprimeNotaEntradaIstrovi;
    const auto restila = ImprimeNotaEntradaIstroviRestila;
    const auto quembro = ImprimeNotaEntradaIstroviQuembro;
    // The observation's slices count towards the line limit together with the items. On the main
    // form 20 items print, while 18 items and 3 slices make 21 and are refused. On Quembro 17
    // items and one slice make 18 and print; 18 and one make 19 and are refused.
    const struct
    {
        // Two cases may share a page: company 4 through the main form and Restila called directly
        // must both match the same golden file.
        const char *name; ///< the golden page, or the case when nothing prints
        // Empty when the key's document came from an earlier case, or when, as for 199, there is
        // none.
        std::optional<Document> document;
        // Passed to the routine and to the mark check; must equal the document's own key where one
        // is given.
        int key;
        printing::LayoutRoutine routine;
        Outcome outcome;
    } cases[] = {
        {"istrovi_empresa_7", Document{.key = 101, .company = 7, .supplier = 0}, 101, main,
         Outcome::Prints},
        {"istrovi_restila_empresa_4", Document{.key = 102, .company = 4, .supplier = 0}, 102, main,
         Outcome::BranchPrints},
        {"istrovi_restila_empresa_4", {}, 102, restila, Outcome::Prints},
        {"istrovi_quembro_empresa_5", Document{.key = 103, .company = 5, .supplier = 0}, 103, main,
         Outcome::BranchPrints},
        {"istrovi_quembro_empresa_5", {}, 103, quembro, Outcome::Prints},
        // The branches called directly do not look at the company.
        {"istrovi_restila_empresa_7", {}, 101, restila, Outcome::Prints},
        {"missing document", {}, 199, main, Outcome::Nothing},
        {"no customer", Document{.key = 104, .company = 7}, 104, main, Outcome::Nothing},
        {"no customer of company 4", Document{.key = 105, .company = 4}, 105, main,
         Outcome::BranchNothing},
        {"istrovi_extenso_duas_linhas",
         Document{.key = 106, .company = 7, .supplier = 0, .titles = 3, .total = 1234567.89}, 106,
         main, Outcome::Prints},
        {"istrovi_extenso_tres_linhas_quatro_titulos",
         Document{.key = 107, .company = 7, .supplier = 0, .titles = 4, .total = 777777777777.77},
         107, main, Outcome::Prints},
        {"istrovi_restila_seis_titulos", Document{.key = 108, .supplier = 0, .titles = 6}, 108,
         restila, Outcome::Prints},
        {"istrovi_quembro_cinco_titulos", Document{.key = 109, .supplier = 0, .titles = 5}, 109,
         quembro, Outcome::Prints},
        {"istrovi_vinte_itens", Document{.key = 110, .company = 7, .supplier = 0, .items = 20}, 110,
         main, Outcome::Prints},
        {"istrovi_restila_vinte_itens", Document{.key = 111, .supplier = 0, .items = 20}, 111,
         restila, Outcome::Prints},
        {"eighteen items and three slices",
         Document{.key = 112,
                  .company = 7,
                  .supplier = 0,
                  .items = 18,
                  .observation = observationOf(200)},
         112, main, Outcome::Refused},
        {"istrovi_quembro_dezoito_linhas",
         Document{.key = 113, .supplier = 0, .items = 17, .observation = observationOf(100)}, 113,
         quembro, Outcome::Prints},
        {"nineteen lines on Quembro",
         Document{.key = 114, .supplier = 0, .items = 18, .observation = observationOf(100)}, 114,
         quembro, Outcome::Refused},
        {"istrovi_valores_zero_negativos",
         Document{.key = 115, .company = 7, .supplier = 0, .zeroAndNegativeValues = true}, 115,
         main, Outcome::Prints},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.document)
            printingtest::insertDocument(*c.document);
        // Without this, a page left by the previous case would fail the check that no file exists.
        QFile::remove(output());
        // A fresh printer for each case, so its count of sent documents starts again and can be
        // compared with exactly 1 or 0.
        const auto printer = newPrinter();
        const bool sends = c.outcome == Outcome::Prints || c.outcome == Outcome::BranchPrints;
        switch (c.outcome) {
        // An exception here escapes and fails the test, so these cases also prove that the routine
        // returns normally.
        case Outcome::Prints:
        case Outcome::Nothing:
            c.routine(&m_owner, printer.get(), c.key);
            break;
        case Outcome::Refused:
            // Registered before the call because the message is shown during it; the case then
            // falls through to the same abort check as the branches.
            m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                     QStringLiteral("A nota possui mais itens que o permitido!"));
            [[fallthrough]];
        case Outcome::BranchPrints:
        case Outcome::BranchNothing:
            EXPECT_THROW(c.routine(&m_owner, printer.get(), c.key), db::Abort);
            break;
        }
        m_dialogs->verifyAllShown();
        if (sends) {
            EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"),
                                             QLatin1String(c.name), printedJob(output())));
            EXPECT_EQ(printer->documentsSent(), 1);
        } else {
            EXPECT_EQ(printer->documentsSent(), 0);
            EXPECT_FALSE(QFile::exists(output()));
        }
        // Also holds for the missing document 199, whose mark is expected to be empty.
        EXPECT_EQ(mark(c.key), sends ? QStringLiteral("I") : QString());
        // Clears the marks of all documents, since keys are reused: 102 is printed through the
        // main form and then by Restila, and the second "I" must come from the second print.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET uso_interno = NULL"));
    }
}

// Quembro's form tags all four of its statements with its own program number.
TEST_F(IstroviTest, quembroTagsItsFourStatements)
{
    // Company 5, so the main form called below hands the document to Quembro.
    printingtest::insertDocument({.key = 120, .company = 5, .supplier = 0});
    const auto printer = newPrinter();
    // Started after the insertion, so that it follows the print's statements.
    tests::StatementTrace trace(*m_db);
    EXPECT_THROW(ImprimeNotaEntradaIstrovi(&m_owner, printer.get(), 120), db::Abort);
    QStringList tagged;
    // Keeps only statements with this exact tag, spacing included; untagged ones do not affect the
    // count. Each is cut to 40 characters for the failure message.
    for (const QByteArray &statement : trace.statements())
        if (statement.contains("/*PRG#7921*/"))
            tagged << QString::fromUtf8(statement.simplified().left(40));
    EXPECT_EQ(tagged.size(), 4) << tagged.join(u'\n').toStdString();
}

} // namespace
