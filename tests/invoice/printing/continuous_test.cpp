// The continuous forms on a real database: each job (every page of it) against its golden file,
// the carried totals, the hand-over of companies 4 and 5, and what a print stopped half-way sends.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>
#include <invoice/printing/layout.h>

#include <platform/db/error.h>
#include <platform/dotmatrix/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/golden.h>

#include <QFile>

namespace {

using printingtest::Document;
using printingtest::observationOf;
using printingtest::printedJob;

class ContinuousTest : public printingtest::PrintingTest
{
};

TEST_F(ContinuousTest, jobsOfTheDocuments)
{
    const auto continuo = ImprimeNotaEntradaIstroviContinuo;
    // A customer's document of company 7.
    const auto doc = [](int key, int items, QString observation = {}) {
        return Document{.key = key,
                        .company = 7,
                        .supplier = 0,
                        .items = items,
                        .observation = std::move(observation)};
    };
    const struct
    {
        const char *name;
        Document document;
        printing::LayoutRoutine routine;
    } cases[] = {
        {"continuo_25_itens", doc(201, 25), continuo},
        {"continuo_26_itens", doc(202, 26), continuo},
        {"continuo_50_itens", doc(203, 50), continuo},
        {"continuo_24_itens_260_caracteres", doc(204, 24, observationOf(260)), continuo},
        {"continuo_130_caracteres", doc(205, 3, observationOf(130)), continuo},
        {"continuo_131_caracteres", doc(206, 3, observationOf(131)), continuo},
        {"continuo_observacao_maior_que_a_pagina", doc(207, 1, observationOf(25 * 130)), continuo},
        {"continuo_sem_itens", doc(208, 0, observationOf(40)), continuo},
        {"continuo_valores_zero_negativos",
         Document{.key = 209,
                  .company = 7,
                  .supplier = 0,
                  .items = 27,
                  .zeroAndNegativeValues = true,
                  .total = -10},
         continuo},
        {"sorvane_25_itens", doc(210, 25), ImprimeNotaEntradaIstroviSorvane},
        {"pelvora_26_itens", doc(211, 26, observationOf(20)), ImprimeNotaEntradaIstroviPelvora},
        {"kormiva_lorvalde_33_itens", doc(212, 33), ImprimeNotaEntradaKormivaLorvalde},
        // Kormiva Lorvalde prints the companies Istrovi hands over.
        {"kormiva_lorvalde_empresa_4",
         Document{.key = 213, .company = 4, .supplier = 0, .items = 2},
         ImprimeNotaEntradaKormivaLorvalde},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printingtest::insertDocument(c.document);
        QFile::remove(output());
        const auto printer = newPrinter();
        c.routine(&m_owner, printer.get(), c.document.key);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), QLatin1String(c.name),
                                         printedJob(output())));
        EXPECT_EQ(printer->documentsSent(), 1);
        EXPECT_EQ(printer->lines(), 88);
        EXPECT_EQ(mark(c.document.key), QStringLiteral("I"));
        EXPECT_EQ(m_setups, 1);
        m_setups = 0;
    }
}

// Companies 4 and 5 come out on the branch's single sheet, and the call ends with the abort.
TEST_F(ContinuousTest, companiesFourAndFiveGoToTheirBranches)
{
    const struct
    {
        const char *golden;
        Document document;
        printing::LayoutRoutine routine;
    } cases[] = {
        {"istrovi_restila_empresa_4",
         {.key = 102, .company = 4, .supplier = 0},
         ImprimeNotaEntradaIstroviContinuo},
        {"istrovi_quembro_empresa_5",
         {.key = 103, .company = 5, .supplier = 0},
         ImprimeNotaEntradaIstroviPelvora},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        printingtest::insertDocument(c.document);
        QFile::remove(output());
        const auto printer = newPrinter();
        EXPECT_THROW(c.routine(&m_owner, printer.get(), c.document.key), db::Abort);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"),
                                         QLatin1String(c.golden), printedJob(output())));
        EXPECT_EQ(printer->lines(), 96);
    }
}

// The company lookup, the header, the items and the mark, each with the family's program number.
TEST_F(ContinuousTest, fourStatementsTagged)
{
    printingtest::insertDocument({.key = 220, .company = 7, .supplier = 0, .items = 26});
    const auto printer = newPrinter();
    tests::StatementTrace trace(*m_db);
    ImprimeNotaEntradaIstroviSorvane(&m_owner, printer.get(), 220);
    QStringList tagged;
    for (const QByteArray &statement : trace.statements())
        if (statement.contains("/*PRG #7955*/"))
            tagged << QString::fromUtf8(statement.simplified().left(60));
    EXPECT_EQ(tagged.size(), 4) << tagged.join(u'\n').toStdString();
    // Each read whole: the items' count and the customer's join stand on later lines.
    EXPECT_EQ(trace.count("COUNT(1) OVER() QTD_ITENS"), 1);
    EXPECT_EQ(trace.count("JOIN NORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = N.CODIGO_CLIENTE"), 1);
}

// No document or no customer: the set-up is shown once, and the empty document sends nothing.
TEST_F(ContinuousTest, emptyDocumentSendsNothing)
{
    printingtest::insertDocument({.key = 230, .company = 7});
    const auto printer = newPrinter();
    for (const int key : {299, 230}) {
        SCOPED_TRACE(key);
        ImprimeNotaEntradaIstroviContinuo(&m_owner, printer.get(), key);
        EXPECT_FALSE(printer->isOpen());
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_FALSE(QFile::exists(output()));
        EXPECT_EQ(mark(key), QString());
    }
    EXPECT_EQ(m_setups, 1);
    EXPECT_EQ(printer->tag(), 1);
}

// An error on the items of a two-page document sends none of its pages and shows no set-up;
// the next print through the printer sends only its own pages.
TEST_F(ContinuousTest, printStoppedByAnErrorSendsNothing)
{
    printingtest::insertDocument({.key = 202, .company = 7, .supplier = 0, .items = 26});
    printingtest::insertDocument({.key = 240, .company = 7, .supplier = 0, .items = 40});
    const auto printer = newPrinter();
    // The items are read after the first page's header was placed.
    tests::adminExec(
        QStringLiteral("REVOKE SELECT ON norva_mat.material FROM norva_user, norva_consulta"));
    EXPECT_THROW(ImprimeNotaEntradaIstroviContinuo(&m_owner, printer.get(), 240), db::Error);
    tests::adminExec(
        QStringLiteral("GRANT SELECT ON norva_mat.material TO norva_user, norva_consulta"));
    EXPECT_TRUE(printer->isOpen());
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_EQ(m_setups, 0);
    EXPECT_EQ(mark(240), QString());

    ImprimeNotaEntradaIstroviContinuo(&m_owner, printer.get(), 202);
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"),
                                     QStringLiteral("continuo_26_itens"), printedJob(output())));
    EXPECT_EQ(printer->documentsSent(), 1);
}

// The mark comes before the close: a job the printer refuses leaves the document marked, and
// still open.
TEST_F(ContinuousTest, refusedJobStaysMarked)
{
    printingtest::insertDocument({.key = 260, .company = 7, .supplier = 0});
    const auto printer = newPrinter();
    printer->setOutputFile(m_dir.filePath(QStringLiteral("missing/job.txt")));
    EXPECT_THROW(ImprimeNotaEntradaIstroviContinuo(&m_owner, printer.get(), 260), dotmatrix::Error);
    EXPECT_EQ(mark(260), QStringLiteral("I"));
    EXPECT_TRUE(printer->isOpen());
    EXPECT_EQ(printer->documentsSent(), 0);
}

// Any error of the company lookup is a warning, and the print goes on as for company 0.
TEST_F(ContinuousTest, failedCompanyLookupWarnsAndGoesOn)
{
    printingtest::insertDocument({.key = 250, .company = 4, .supplier = 0});
    const auto printer = newPrinter();
    // The lookup and the header read the document: the header fails after the warning.
    tests::adminExec(
        QStringLiteral("REVOKE SELECT ON norva_mat.nota_entrada FROM norva_user, norva_consulta"));
    m_dialogs->expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                             QStringLiteral("Nota Fiscal não encontrada para impressão."));
    EXPECT_THROW(ImprimeNotaEntradaKormivaLorvalde(&m_owner, printer.get(), 250), db::Error);
    tests::adminExec(
        QStringLiteral("GRANT SELECT ON norva_mat.nota_entrada TO norva_user, norva_consulta"));
    m_dialogs->verifyAllShown();
    ASSERT_EQ(m_dialogs->shown().size(), 1u);
    EXPECT_EQ(m_dialogs->shown().front().title, QStringLiteral(".:: Advertência ::."));
    // The header query failed before the page was touched.
    EXPECT_EQ(printer->lines(), 66);
    EXPECT_FALSE(printer->isOpen());
}

// The printer's own codes of a two-page job: 8 lines per inch, a form of 88 lines.
TEST_F(ContinuousTest, rawJobOfTwoPages)
{
    printingtest::insertDocument({.key = 202, .company = 7, .supplier = 0, .items = 26});
    const auto printer = newPrinter();
    printer->setOutputFile(output("job.prn"), dotmatrix::Printer::FileFormat::Raw);
    ImprimeNotaEntradaIstroviContinuo(&m_owner, printer.get(), 202);
    QFile file(output("job.prn"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(tests::matchesGolden(
        QStringLiteral("invoice/printing"), QStringLiteral("continuo_26_itens_codigos"),
        printingtest::withoutTime(tests::readableBytes(file.readAll()))));
}

} // namespace
