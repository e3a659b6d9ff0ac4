// The Galdrino and Ervila forms on a real database, with company 3's documents on the Opravel
// form (then the silent abort); each page against its golden file.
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

class OpravelTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        // Every material is classified but the one of each document's third item.
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (3, 'OPRAVEL');
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, descricao)
VALUES (1, 'A1', 'CARNES');
UPDATE norva_mat.material SET id_classificacao_fiscal = 1 WHERE codigo_material <> 102;
)SQL"));
    }
};

enum class Ending {
    Prints,       ///< returns, the page sent and the document marked
    BranchPrints, ///< the Opravel page sent and marked, then the silent abort
    Refused,      ///< the line-limit message and the silent abort; nothing sent or marked
    Nothing,      ///< returns; nothing sent or marked
};

TEST_F(OpravelTest, pagesOfTheDocuments)
{
    const auto galdrino = ImprimeNotaEntradaGaldrino;
    const auto ervila = ImprimeNotaEntradaErvila;
    const auto opravel = ImprimeNotaEntradaOpravel;
    // Its words pass 80 characters; three titles.
    const Document company3{.key = 601, .company = 3, .titles = 3, .total = 777777777777.77};
    const Document company1{.key = 602, .titles = 3};
    const QString obs300 = observationOf(300);
    const struct
    {
        const char *name; ///< the golden page, or the case when nothing prints
        std::optional<Document> document;
        int key;
        printing::LayoutRoutine routine;
        Ending outcome;
        const char *setUp = "";
    } cases[] = {
        {"opravel_empresa_3", company3, 601, galdrino, Ending::BranchPrints,
         "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '0' || (30 + "
         "sequencial_item_entrada - 60100) WHERE sequencial_nota_entrada = 601"},
        {"opravel_empresa_3", {}, 601, ervila, Ending::BranchPrints},
        // The Opravel form never looks at the company.
        {"opravel_empresa_1", company1, 602, opravel, Ending::Prints},
        {"galdrino_empresa_1", {}, 602, galdrino, Ending::Prints},
        {"ervila_empresa_1", {}, 602, ervila, Ending::Prints},
        {"missing document", {}, 699, galdrino, Ending::Nothing},
        {"galdrino_vinte_itens", Document{.key = 603, .items = 20}, 603, galdrino, Ending::Prints},
        {"galdrino_dezoito_itens_uma_fatia",
         Document{.key = 604, .items = 18, .observation = observationOf(100)}, 604, galdrino,
         Ending::Prints},
        {"twenty items and one slice on Galdrino",
         Document{.key = 605, .items = 20, .observation = observationOf(100)}, 605, galdrino,
         Ending::Refused},
        // Opravel's own limit, reached through Ervila, still ends in the silent abort.
        {"twenty items and one slice of company 3",
         Document{.key = 606, .company = 3, .items = 20, .observation = observationOf(100)}, 606,
         ervila, Ending::Refused},
        {"galdrino_observacao_300", Document{.key = 607, .items = 1, .observation = obs300}, 607,
         galdrino, Ending::Prints},
        {"ervila_observacao_300", {}, 607, ervila, Ending::Prints},
        {"opravel_observacao_300", {}, 607, opravel, Ending::Prints},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.document)
            printingtest::insertDocument(*c.document);
        if (*c.setUp)
            tests::adminExec(QString::fromUtf8(c.setUp));
        QFile::remove(output());
        const auto printer = newPrinter();
        const bool sends = c.outcome == Ending::Prints || c.outcome == Ending::BranchPrints;
        switch (c.outcome) {
        case Ending::Prints:
        case Ending::Nothing:
            c.routine(&m_owner, printer.get(), c.key);
            break;
        case Ending::Refused:
            m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                     QStringLiteral("A nota possui mais itens que o permitido!"));
            [[fallthrough]];
        case Ending::BranchPrints:
            EXPECT_THROW(c.routine(&m_owner, printer.get(), c.key), db::Abort);
            break;
        }
        m_dialogs->verifyAllShown();
        if (sends) {
            EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"),
                                             QLatin1String(c.name),
                                             printingtest::readFile(output())));
            EXPECT_EQ(printer->documentsSent(), 1);
            EXPECT_EQ(printer->lines(),
                      c.routine == ervila && c.outcome == Ending::Prints ? 100 : 86);
            EXPECT_EQ(printer->columns(), 160);
            EXPECT_EQ(printer->lineSpacing(), dotmatrix::LineSpacing::Oito);
            EXPECT_EQ(m_setups, 1);
        } else {
            EXPECT_EQ(printer->documentsSent(), 0);
            EXPECT_FALSE(QFile::exists(output()));
        }
        EXPECT_EQ(mark(c.key), sends ? QStringLiteral("I") : QString());
        m_setups = 0;
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET uso_interno = NULL"));
    }
}

// Galdrino and Ervila tag their header and mark with their own program number and the items with
// Opravel's, and never read the payables; the Opravel form tags all three and reads them.
TEST_F(OpravelTest, programTagsAndPayables)
{
    printingtest::insertDocument({.key = 611});
    printingtest::insertDocument({.key = 612, .company = 3});
    const struct
    {
        printing::LayoutRoutine routine;
        int key;
        int own, opravel, payables;
    } cases[] = {
        {ImprimeNotaEntradaGaldrino, 611, 2, 1, 0},
        {ImprimeNotaEntradaErvila, 611, 2, 1, 0},
        {ImprimeNotaEntradaGaldrino, 612, 0, 3, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const auto printer = newPrinter();
        tests::StatementTrace trace(*m_db);
        try {
            c.routine(&m_owner, printer.get(), c.key);
        } catch (const db::Abort &) {
            EXPECT_EQ(c.key, 612);
        }
        EXPECT_EQ(trace.count("/*PRG#7873*/"), c.own);
        EXPECT_EQ(trace.count("/*PRG#7783*/"), c.opravel);
        EXPECT_EQ(trace.count("TITULO_PAGAR"), c.payables);
    }
}

} // namespace
