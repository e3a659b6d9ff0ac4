// The Nolvaria layout through its routine on a real database: each document's page against its
// golden file, the line limit, the set-up once per printer, the print mark and what a print that
// stops half-way leaves behind.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/dotmatrix/printer.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using printingtest::Document;
using printingtest::readFile;

// Drives ImprimeNotaEntradaNolvaria against a real database and checks what a call leaves behind:
// the output file, the printer's state, the dialogs shown and the mark stored on the document. The
// tests insert documents under fixed keys, take a printer from the fixture and pass it to the
// routine with m_owner and a key. Accepted pages are compared with golden files, while refused or
// failed prints must leave neither file nor mark. The last test borrows a golden file from the
// first, so their documents with key 1 must stay alike.
const QString kLimitMessage = QStringLiteral("A nota possui mais itens que o permitido!");

class NolvariaTest : public printingtest::PrintingTest
{
};

// One case per document; a refused one shows the message and sends and marks nothing.
TEST_F(NolvariaTest, pagesOfTheDocuments)
{
    // Mixes line endings, leading and trailing blanks, an empty line and an accented letter, so
    // the golden page also fixes how these are laid out. It counts as three lines against the
    // limit: 10 items + 3 = 13 is accepted, 11 + 3 = 14 is refused, just as 13 items pass alone
    // but not with one slice.
    const QString joinedThreeSlices = QStringLiteral(
        "MERCADORIA ENTREGUE NA PLATAFORMA 3 CONFORME PEDIDO DE COMPRA 4471.\n"
        "   CONFERIDA POR JOÃO NA PRESENÇA DO MOTORISTA; SEM AVARIAS APARENTES.  \r\n"
        "\n"
        "PAGAMENTO EM DUAS PARCELAS, BOLETO ENVIADO POR E-MAIL AO SETOR FINANCEIRO.");
    // Seven lines of 51 characters plus a newline give 364 characters. With a single item the
    // document must still print rather than be refused.
    QString overLong;
    for (int i = 1; i <= 7; ++i)
        overLong += QStringLiteral("LINHA %1 DA OBSERVAÇÃO COM TEXTO QUE PASSA DO LIMITE\n").arg(i);
    const struct
    {
        // Labels the trace and, for accepted documents, names the golden file, so renaming such a
        // case means renaming its file too.
        const char *name;
        Document document;
        bool refused = false;
    } cases[] = {
        {"nolvaria_treze_itens_sem_observacao", {.key = 1, .items = 13}},
        {"nolvaria_treze_itens_uma_fatia",
         {.key = 2, .items = 13, .observation = QStringLiteral("UMA FATIA")},
         true},
        {"nolvaria_dez_itens_tres_fatias",
         {.key = 3, .items = 10, .observation = joinedThreeSlices}},
        {"nolvaria_onze_itens_tres_fatias",
         {.key = 4, .items = 11, .observation = joinedThreeSlices},
         true},
        {"nolvaria_quatro_titulos", {.key = 5, .titles = 4}},
        {"nolvaria_sem_titulos", {.key = 6, .titles = 0}},
        {"nolvaria_sem_transportadora_placa_da_nota",
         {.key = 7, .carrier = false, .plate = "MTZ0A12"}},
        {"nolvaria_sem_transportadora_sem_placa", {.key = 8, .carrier = false}},
        {"nolvaria_cpf_propriedade_rural", {.key = 9, .supplier = 11, .ruralProperty = true}},
        {"nolvaria_doze_digitos", {.key = 10, .supplier = 12}},
        {"nolvaria_valores_zero_negativos", {.key = 11, .zeroAndNegativeValues = true}},
        {"nolvaria_sem_numero", {.key = 12, .number = false}},
        {"nolvaria_observacao_longa", {.key = 13, .items = 1, .observation = overLong}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printingtest::insertDocument(c.document);
        // All cases write to the same path; without the removal, a refused case would find the
        // page of the case before it.
        QFile::remove(output());
        const auto printer = newPrinter();
        if (c.refused) {
            // Queued before the call, because the dialog comes up while the routine is running.
            m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                     kLimitMessage);
            EXPECT_THROW(ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), c.document.key),
                         db::Abort);
            EXPECT_EQ(readFile(output()), QStringLiteral("<no file>"));
            EXPECT_EQ(printer->documentsSent(), 0);
            // QString() compares equal to a null or an empty string, so this holds as long as no
            // mark was stored.
            EXPECT_EQ(mark(c.document.key), QString());
        } else {
            ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), c.document.key);
            EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"),
                                             QLatin1String(c.name), readFile(output())));
            EXPECT_EQ(mark(c.document.key), QStringLiteral("I"));
        }
        m_dialogs->verifyAllShown();
    }
}

// The text grid holds no font: the number goes expanded and the plate condensed.
TEST_F(NolvariaTest, numberExpandedAndPlateCondensed)
{
    printingtest::insertDocument({.key = 20});
    const auto printer = newPrinter();
    ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), 20);
    QStringList attributed;
    // The placements stay readable after the job was sent. Those with attributes 0 are dropped, so
    // the list below also fails if any other text on the first page gains an attribute.
    for (const dotmatrix::Placement &p : printer->pages().constFirst().placements())
        if (p.attributes.toInt() != 0)
            attributed << QStringLiteral("%1,%2 %3 %4")
                              .arg(p.line)
                              .arg(p.column)
                              .arg(p.attributes.toInt())
                              .arg(p.text);
    EXPECT_EQ(attributed,
              QStringList({QStringLiteral("4,128 8 004020"), QStringLiteral("46,79 32 HRT4B21")}));
}

// Shown on the first print through a printer only; cancelling it still prints and marks.
TEST_F(NolvariaTest, setupOncePerPrinterEvenWhenCancelled)
{
    printingtest::insertDocument({.key = 30});
    m_setupAnswer = false;
    // Separate files let the two printers' results be compared at the end.
    const auto first = newPrinter("first.txt");
    const auto second = newPrinter("second.txt");
    ImprimeNotaEntradaNolvaria(&m_owner, first.get(), 30);
    EXPECT_EQ(m_setups, 1);
    // The tag goes from 0 to 1 with the first print, even though the set-up was cancelled; a
    // printer that printed nothing keeps 0.
    EXPECT_EQ(first->tag(), 1);
    EXPECT_EQ(mark(30), QStringLiteral("I"));
    ImprimeNotaEntradaNolvaria(&m_owner, first.get(), 30);
    EXPECT_EQ(m_setups, 1);
    ImprimeNotaEntradaNolvaria(&m_owner, second.get(), 30);
    EXPECT_EQ(m_setups, 2);
    EXPECT_EQ(first->documentsSent(), 2);
    EXPECT_EQ(second->documentsSent(), 1);
    // The first printer sent two documents and the second one, yet the files are equal: a new job
    // replaces the file's content instead of being appended.
    EXPECT_EQ(readFile(output("first.txt")), readFile(output("second.txt")));
}

// Nothing placed, shown, sent or marked; the page settings are Nolvaria's all the same.
TEST_F(NolvariaTest, keyWithoutDocumentOrSupplierPrintsNothing)
{
    printingtest::insertDocument({.key = 40, .supplier = 0});
    // 999 has no document at all, while 40 exists but was inserted without a supplier; both must
    // end the same way, without an exception.
    for (const int key : {999, 40}) {
        SCOPED_TRACE(key);
        const auto printer = newPrinter();
        // Starting values differ from the expected ones (80 against 160 columns, 72 against 66
        // lines), so the checks pass only if the routine sets them itself.
        printer->setColumns(80);
        printer->setLines(72);
        printer->setLineSpacing(dotmatrix::LineSpacing::Oito);
        printer->setUseSpooler(false);
        ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), key);
        EXPECT_EQ(printer->pitch(), dotmatrix::Pitch::S20cpp);
        EXPECT_EQ(printer->columns(), 160);
        EXPECT_EQ(printer->lines(), 66);
        EXPECT_EQ(printer->lineSpacing(), dotmatrix::LineSpacing::Seis);
        EXPECT_TRUE(printer->usesSpooler());
        EXPECT_EQ(printer->tag(), 0);
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_EQ(readFile(output()), QStringLiteral("<no file>"));
    }
    EXPECT_EQ(m_setups, 0);
    EXPECT_EQ(mark(40), QString());
}

// The mark's own COMMIT: another session sees it, and with it what this session had pending.
TEST_F(NolvariaTest, printMarkCommitsWhatTheSessionHasPending)
{
    printingtest::insertDocument({.key = 50});
    printingtest::insertDocument({.key = 51});
    m_db->startTransaction();
    // Changes document 51 while the print below is for 50, so its arrival in another session can't
    // come from the print's own update.
    m_db->exec(QStringLiteral("UPDATE norva_mat.nota_entrada SET especie_volumes = 'PENDENTE' "
                              "WHERE sequencial_nota_entrada = 51"));
    const auto printer = newPrinter();
    ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), 50);
    // The routine ended a transaction that its caller had opened, so a caller can't roll back
    // earlier work after printing.
    EXPECT_FALSE(m_db->inTransaction());
    // Read from another session because this one would see its own changes even before a commit.
    EXPECT_EQ(
        tests::valueInOtherSession(QStringLiteral(
            "SELECT uso_interno FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 50")),
        QVariant(QStringLiteral("I")));
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT especie_volumes FROM norva_mat.nota_entrada WHERE "
                                 "sequencial_nota_entrada = 51")),
              QVariant(QStringLiteral("PENDENTE")));
}

// A print stopped by the line limit or a database error leaves its page unsent; the next print
// through the same printer sends only its own page.
TEST_F(NolvariaTest, documentLeftOpenIsNeverSent)
{
    printingtest::insertDocument({.key = 1, .items = 13});
    printingtest::insertDocument({.key = 60, .items = 13, .observation = QStringLiteral("A MAIS")});
    printingtest::insertDocument({.key = 61});
    const struct
    {
        const char *name;
        int key;
        // Either may be empty; calling an empty std::function throws, hence the check on after in
        // the loop.
        std::function<void()> before, after;
    } cases[] = {
        {"line limit",
         60,
         [this] {
             m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                      kLimitMessage);
         },
         {}},
        // The items are read after the page was opened.
        {"database error", 61,
         [] {
             tests::adminExec(QStringLiteral(
                 "REVOKE SELECT ON norva_mat.material FROM norva_user, norva_consulta"));
         },
         [] {
             // Must run before the second print, which reads the materials again through the same
             // printer.
             tests::adminExec(QStringLiteral(
                 "GRANT SELECT ON norva_mat.material TO norva_user, norva_consulta"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(output());
        const auto printer = newPrinter();
        c.before();
        // Accepts any exception because the two cases fail differently: the line limit throws
        // db::Abort, the revoked right a database error.
        EXPECT_ANY_THROW(ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), c.key));
        if (c.after)
            c.after();
        // The exception leaves the document open on the printer, which is the state the next print
        // has to cope with.
        EXPECT_TRUE(printer->isOpen());
        EXPECT_EQ(readFile(output()), QStringLiteral("<no file>"));
        EXPECT_EQ(mark(c.key), QString());
        ImprimeNotaEntradaNolvaria(&m_owner, printer.get(), 1);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"),
                                         QStringLiteral("nolvaria_treze_itens_sem_observacao"),
                                         readFile(output())));
        // Counts the second print alone; 2 would mean that the abandoned page had gone out as
        // well.
        EXPECT_EQ(printer->documentsSent(), 1);
    }
}

} // namespace
