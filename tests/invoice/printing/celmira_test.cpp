// Celmira's form on a real database: the entry mark of the company's sales parameters, the
// titles chained on one line, every number of an item placed whatever its value, the stored
// observation on three fixed lines, at most 13 items, and the set-up after every open plus once
// per printer. Each page against its golden file.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>

#include <platform/db/error.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>

#include <QFile>

namespace {

using printingtest::Document;

class CelmiraTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (84, 'CELMIRA');
INSERT INTO norva_ven.parametros (codigo_empresa, imprime_tipo_nota) VALUES (84, 2);
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero,
        cidade, uf, placa_veiculo)
VALUES (84, 'TRANSPORTES SÃO JOSÉ AÇAÍ', '34567890000112', '283555444', 'RUA DA ESTAÇÃO', '9', 'CORUMBÁ', 'MS', 'JKL1C23');
)SQL"));
    }

    /// A document of company 84 whose items carry a unit price of their own (half the item's).
    static void insert(Document d)
    {
        d.company = 84;
        printingtest::insertDocument(d);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET valor_unitario = "
                                        "valor_unitario_item / 2 WHERE sequencial_nota_entrada = "
                                        "%1")
                             .arg(d.key));
    }
    static void noteType(const QString &value)
    {
        tests::adminExec(
            value.isEmpty()
                ? QStringLiteral("DELETE FROM norva_ven.parametros WHERE codigo_empresa = 84")
                : QStringLiteral("DELETE FROM norva_ven.parametros WHERE codigo_empresa = 84; "
                                 "INSERT INTO norva_ven.parametros (codigo_empresa, "
                                 "imprime_tipo_nota) VALUES (84, %1)")
                      .arg(value));
    }
    void print(int key, dotmatrix::Printer *printer = nullptr)
    {
        QFile::remove(output());
        std::unique_ptr<dotmatrix::Printer> own;
        if (!printer) {
            own = newPrinter();
            printer = own.get();
        }
        ImprimeNotaEntradaCelmira(&m_owner, printer, key);
    }
};

// "XX" at line 8, column 119 for note types 2 and 3 only.
TEST_F(CelmiraTest, entryMarkOfTheSalesParameters)
{
    const struct
    {
        const char *name;
        QString type;
        bool mark;
    } cases[] = {
        {"type 2", "2", true},
        {"type 3", "3", true},
        {"type 1", "1", false},
        {"empty", "NULL", false},
        {"no parameters row", "", false},
    };
    insert(Document{.key = 8401, .items = 1});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        noteType(c.type);
        print(8401);
        EXPECT_EQ(jobLine(8), c.mark ? QString(118, u' ') + QStringLiteral("XX") : QString());
        EXPECT_EQ(mark(8401), QStringLiteral("I"));
    }
    noteType(QStringLiteral("2"));
}

// The titles one after another on line 24 from column 9, nothing between them; none leaves the
// line empty.
TEST_F(CelmiraTest, titlesChainedOnOneLine)
{
    const QString first = QStringLiteral("NE8402/1 - 31/12/2026 - 1.234,56");
    const QString second = QStringLiteral("NE8402/2 - 30/01/2027 - 1.234,56");
    const struct
    {
        int titles;
        QString line;
    } cases[] = {
        {1, QString(8, u' ') + first},
        {2, QString(8, u' ') + first + second},
        {0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titles);
        insert(Document{.key = 8402, .items = 1, .titles = c.titles});
        print(8402);
        EXPECT_EQ(jobLine(24), c.line);
    }
}

// Observation lines as stored: a line break inside the first slice (a blank on the grid), the
// first 240 of 300 characters, the third slice trimmed.
TEST_F(CelmiraTest, storedObservationOnFixedLines)
{
    const QString longText = printingtest::observationOf(300);
    const struct
    {
        const char *name;
        QString observation;
        QStringList lines; // 41 to 43
    } cases[] = {
        {"line break",
         QStringLiteral("PRIMEIRA LINHA\nSEGUNDA  LINHA"),
         {QStringLiteral("      PRIMEIRA LINHA SEGUNDA  LINHA"), QString(), QString()}},
        {"300 characters",
         longText,
         {QString(6, u' ') + longText.mid(0, 80), QString(6, u' ') + longText.mid(80, 80).trimmed(),
          QString(6, u' ') + longText.mid(160, 80).trimmed()}},
        {"none", QString(), {QString(), QString(), QString()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        insert(Document{.key = 8403, .items = 1, .observation = c.observation});
        print(8403);
        EXPECT_EQ((QStringList{jobLine(41), jobLine(42), jobLine(43)}), c.lines);
    }
}

// Thirteen items fill lines 28 to 40; a fourteenth shows the message: nothing sent, no mark, the
// set-up shown once, after the open.
TEST_F(CelmiraTest, thirteenItemsAtMost)
{
    insert(Document{.key = 8404, .items = 14});
    const auto printer = newPrinter();
    m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                             QStringLiteral("A nota possui mais itens que o permitido!"));
    QFile::remove(output());
    EXPECT_THROW(ImprimeNotaEntradaCelmira(&m_owner, printer.get(), 8404), db::Abort);
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_EQ(printer->documentsSent(), 0);
    EXPECT_EQ(mark(8404), QString());
    EXPECT_EQ(m_setups, 1);
    EXPECT_EQ(printer->tag(), 0);
}

// The set-up right after every open, and once more before the first close of a printer; a
// cancelled one still prints. A key without document shows the first one only and sends nothing.
TEST_F(CelmiraTest, setUpAfterEveryOpenAndOncePerPrinter)
{
    insert(Document{.key = 8405, .items = 1});
    m_setupAnswer = false;
    const auto printer = newPrinter();
    printer->setUseSpooler(false);
    print(8405, printer.get());
    EXPECT_EQ(m_setups, 2);
    EXPECT_EQ(printer->tag(), 1);
    EXPECT_EQ(printer->documentsSent(), 1);
    print(8405, printer.get());
    EXPECT_EQ(m_setups, 3);
    EXPECT_EQ(printer->documentsSent(), 2);
    EXPECT_FALSE(printer->usesSpooler());

    const auto fresh = newPrinter();
    print(8499, fresh.get());
    EXPECT_EQ(m_setups, 4);
    EXPECT_EQ(fresh->tag(), 0);
    EXPECT_TRUE(fresh->isOpen());
    EXPECT_EQ(fresh->documentsSent(), 0);
    EXPECT_TRUE(m_owner.findChildren<db::Query *>().isEmpty());
}

// Each page against its golden file: the item's own unit price, every box of an item placed
// whatever its value, the carrier's accents kept.
TEST_F(CelmiraTest, pagesOfTheDocuments)
{
    const struct
    {
        const char *name;
        Document document;
        const char *setUp = "";
    } cases[] = {
        {"celmira_13_itens",
         Document{.key = 8406,
                  .items = 13,
                  .titles = 3,
                  .observation = QStringLiteral("MERCADORIA CONFERIDA.\nLACRE 4471.")}},
        {"celmira_zeros", Document{.key = 8407, .items = 4, .zeroAndNegativeValues = true},
         "UPDATE norva_mat.item_entrada SET quantidade_und = 0, valor_unitario = 0, valor_total = "
         "0, "
         "icms = 0 WHERE sequencial_item_entrada = 840701; "
         "UPDATE norva_mat.item_entrada SET valor_unitario = NULL WHERE sequencial_item_entrada = "
         "840702"},
        {"celmira_transportadora_acentos", Document{.key = 8408, .items = 1, .titles = 0},
         "UPDATE norva_mat.nota_entrada SET sequencial_transportadora = 84 WHERE "
         "sequencial_nota_entrada = 8408"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        insert(c.document);
        if (*c.setUp)
            tests::adminExec(QString::fromUtf8(c.setUp));
        const auto printer = newPrinter();
        print(c.document.key, printer.get());
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), QLatin1String(c.name),
                                         printingtest::readFile(output())));
        EXPECT_EQ(printer->pitch(), dotmatrix::Pitch::S20cpp);
        EXPECT_EQ(printer->columns(), 170);
        EXPECT_EQ(printer->lines(), 72);
        EXPECT_EQ(printer->lineSpacing(), dotmatrix::LineSpacing::Seis);
        EXPECT_FALSE(printer->preview());
        EXPECT_EQ(mark(c.document.key), QStringLiteral("I"));
    }
}

} // namespace
