// The Bravonel layout on a real database: the set-up asked right after opening on every print,
// the number given at the first print and never printed, the customer and carrier of the owner's
// row, and each job against its golden file.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>

#include <platform/db/error.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/golden.h>

#include <QFile>

namespace {

using printingtest::Document;
using printingtest::FakeBrowse;

class BravonelTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, endereco, numero, bairro, cidade, cep, fone,
        inscricao_estadual)
VALUES (22, 'AÇOUGUE BRAVONEL LTDA', '45678901000256', 'MS', 'RUA DAS CAMÉLIAS', '480', 'JARDIM AMÉRICA', 'DOURADOS',
        '79824-010', '(67) 3424-7788', '283555444'),
       (23, 'FRIGORIFICO DEL ESTE SA', '80099887', 'EX', 'CALLE PALMA', '55', 'CENTRO', 'CIUDAD DEL ESTE', '7000',
        '+595 61 500', '1111');
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero,
        cidade, uf)
VALUES (2, '', '11111111000191', '283000222', 'RUA SEM NOME', '2', 'ITAPORÃ', 'MS'),
       (3, 'RODOVIARIO DO DONO LTDA', '33333333000133', '283000333', 'AVENIDA DO DONO', '3', 'MARACAJU', 'MS');
)SQL"));
    }

    /// A document of company 1, never printed, of its customer 20.
    static Document doc(int key, int items)
    {
        return Document{.key = key, .supplier = 0, .items = items};
    }
    void print(int key, QObject *owner, std::unique_ptr<dotmatrix::Printer> *keep = nullptr)
    {
        QFile::remove(output());
        auto printer = newPrinter();
        ImprimeNotaEntradaBravonel(owner, printer.get(), key);
        if (keep)
            *keep = std::move(printer);
    }
    QString ledger(int key)
    {
        return value(QStringLiteral("SELECT string_agg(coalesce(documento::text, '-'), ',' ORDER "
                                    "BY sequencial_material) FROM norva_mat.conta_corrente_estoque "
                                    "WHERE sequencial_material BETWEEN %1 AND %2")
                         .arg(key * 10)
                         .arg(key * 10 + 9));
    }
    // The document's items carry stock-ledger rows of their own.
    void withLedger(int key)
    {
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.item_entrada SET sequencial_material = %1 * 10 + (sequencial_item_entrada - %1 * 100)
 WHERE sequencial_nota_entrada = %1;
DELETE FROM norva_mat.conta_corrente_estoque WHERE sequencial_material BETWEEN %1 * 10 AND %1 * 10 + 9;
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material, documento)
SELECT %1 * 10 + g, 100, NULL FROM generate_series(1, 2) g;
)SQL")
                             .arg(key));
    }
};

// The number given at the first print goes to the document, its mark, the number table and the
// stock ledger, never to the form; a reprint writes nothing and prints the same page.
TEST_F(BravonelTest, numberedAtTheFirstPrintNotPrinted)
{
    const struct
    {
        const char *name;
        std::initializer_list<int> table;
        QString number;
    } cases[] = {
        {"next number", {4711}, "4712"},
        {"six zeros skipped", {999999}, "1000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printingtest::numbers(1, c.table);
        printingtest::insertDocument(doc(501, 2));
        withLedger(501);
        FakeBrowse browse(*m_db, 501, 22, 0);
        print(501, &browse);
        EXPECT_EQ(stored(501), c.number + QStringLiteral("/I/-"));
        EXPECT_EQ(numberTable(1), c.number);
        EXPECT_EQ(ledger(501), c.number + u',' + c.number);
        EXPECT_EQ(browse.steps, (QStringList{QStringLiteral("numero ") + c.number,
                                             QStringLiteral("envia"), QStringLiteral("aceita")}));
        const QString first = printingtest::readFile(output());
        EXPECT_FALSE(first.contains(c.number)) << first.toStdString();

        tests::StatementTrace trace(*m_db);
        print(501, &browse);
        EXPECT_EQ(trace.count("LOCK"), 0);
        EXPECT_EQ(trace.count("UPDATE"), 0);
        EXPECT_EQ(printingtest::readFile(output()), first);
        EXPECT_EQ(numberTable(1), c.number);
    }
    EXPECT_EQ(m_setups, 4);
}

// The set-up shows right after opening on every print, Tag untouched; refused, nothing is
// numbered, placed or sent and the print is left open.
TEST_F(BravonelTest, refusedSetUpLeavesTheDocumentUnnumbered)
{
    printingtest::numbers(1, {10});
    printingtest::insertDocument(doc(511, 2));
    FakeBrowse browse(*m_db, 511, 22, 0);
    m_setupAnswer = false;
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        const auto printer = newPrinter();
        printer->setTag(7);
        EXPECT_THROW(ImprimeNotaEntradaBravonel(&browse, printer.get(), 511), db::Abort);
        EXPECT_EQ(m_setups, print);
        EXPECT_EQ(printer->tag(), 7);
        EXPECT_TRUE(printer->isOpen());
        EXPECT_EQ(printer->documentsSent(), 0);
    }
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_EQ(stored(511), QStringLiteral("4511/-/-"));
    EXPECT_EQ(numberTable(1), QStringLiteral("10"));
    EXPECT_TRUE(browse.steps.isEmpty());
}

// The carrier is the document's, else the owner row's (an inner join both ways); without either
// there is no header row: the set-up still shows, nothing is numbered and nothing is sent.
TEST_F(BravonelTest, withoutCarrierNothingPrints)
{
    printingtest::numbers(1, {20});
    printingtest::insertDocument(Document{.key = 521, .supplier = 0, .carrier = false});
    for (const int carrier : {0, 9}) {
        SCOPED_TRACE(carrier);
        FakeBrowse browse(*m_db, 521, 22, 0, carrier);
        std::unique_ptr<dotmatrix::Printer> printer;
        print(521, &browse, &printer);
        EXPECT_FALSE(printer->isOpen());
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_TRUE(browse.steps.isEmpty());
    }
    EXPECT_EQ(m_setups, 2);
    EXPECT_EQ(stored(521), QStringLiteral("4521/-/-"));
}

// A company without a number row is refused; nothing is placed.
TEST_F(BravonelTest, companyWithoutNumbersIsRefused)
{
    printingtest::numbers(1, {});
    printingtest::insertDocument(doc(531, 1));
    FakeBrowse browse(*m_db, 531, 22, 0);
    const auto printer = newPrinter();
    try {
        ImprimeNotaEntradaBravonel(&browse, printer.get(), 531);
        ADD_FAILURE() << "printed";
    } catch (const shell::Error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("A empresa 1 não possui numeração de notas cadastrada."));
    }
    EXPECT_EQ(stored(531), QStringLiteral("4531/-/-"));
    EXPECT_EQ(browse.steps, QStringList{QStringLiteral("cancela")});
    EXPECT_EQ(printer->documentsSent(), 0);
}

// A refused items query after the numbering: the number stays, nothing is sent.
TEST_F(BravonelTest, refusedItemsQueryKeepsTheNumber)
{
    printingtest::numbers(1, {30});
    printingtest::insertDocument(doc(541, 2));
    FakeBrowse browse(*m_db, 541, 22, 0);
    const auto printer = newPrinter();
    QFile::remove(output());
    printingtest::withoutMaterialRights(
        [&] { EXPECT_THROW(ImprimeNotaEntradaBravonel(&browse, printer.get(), 541), db::Error); });
    EXPECT_EQ(stored(541), QStringLiteral("31/I/-"));
    EXPECT_TRUE(printer->isOpen());
    EXPECT_EQ(printer->documentsSent(), 0);
    EXPECT_FALSE(QFile::exists(output()));
}

// The host's owner (or a browse on another row) prints the document's own customer and carrier
// and numbers it on the shared connection.
TEST_F(BravonelTest, ownerOnAnotherRowFallsBackToTheDocument)
{
    printingtest::numbers(1, {40});
    printingtest::insertDocument(doc(551, 1));
    for (const bool browseElsewhere : {false, true}) {
        SCOPED_TRACE(browseElsewhere);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET uso_interno = NULL "
                                        "WHERE sequencial_nota_entrada = 551"));
        FakeBrowse elsewhere(*m_db, 999, 23, 0, 3);
        print(551, browseElsewhere ? static_cast<QObject *>(&elsewhere) : &m_owner);
        EXPECT_TRUE(elsewhere.steps.isEmpty());
        EXPECT_TRUE(jobLine(10).contains(QStringLiteral("MERCADO CENTRAL LTDA")))
            << jobLine(10).toStdString();
        EXPECT_TRUE(
            printingtest::readFile(output()).contains(QStringLiteral("TRANSPORTES PANTANAL")));
    }
    EXPECT_EQ(stored(551), QStringLiteral("42/I/-"));
}

// Each job against its golden file: one page or several, the carried totals and voiding marks,
// the observation below the items, the customer's and the carrier's boxes.
TEST_F(BravonelTest, jobsOfTheDocuments)
{
    const QString threeLines = QStringLiteral("PRIMEIRA LINHA DA OBSERVAÇÃO\n  SEGUNDA, COMO "
                                              "GRAVADA  \r\nTERCEIRA");
    const struct
    {
        const char *name;
        Document document;
        int customer = 22;
        int carrier = 0;
        const char *setUp = "";
    } cases[] = {
        {"bravonel_13_itens", doc(601, 13)},
        {"bravonel_14_itens",
         Document{.key = 602, .supplier = 0, .items = 14, .observation = threeLines}},
        {"bravonel_15_itens",
         Document{.key = 603, .supplier = 0, .items = 15, .observation = threeLines}},
        {"bravonel_28_itens", doc(604, 28)},
        {"bravonel_41_itens", doc(605, 41)},
        {"bravonel_quantidade_zero",
         Document{.key = 606, .supplier = 0, .items = 4, .zeroAndNegativeValues = true}, 22, 0,
         "UPDATE norva_mat.item_entrada SET icms = NULL WHERE sequencial_item_entrada = 60604"},
        {"bravonel_cliente_exterior", doc(607, 1), 23},
        {"bravonel_transportadora_do_dono",
         Document{.key = 608, .supplier = 0, .carrier = false, .items = 1}, 22, 3},
        {"bravonel_transportadora_sem_nome",
         Document{.key = 609, .supplier = 0, .carrier = false, .items = 1}, 22, 2},
        // The first fourteen items are worth nothing: nothing is carried onto page 2 until an
        // item made the total other than 0.
        {"bravonel_total_zero_na_quebra", doc(610, 17), 22, 0,
         "UPDATE norva_mat.item_entrada SET valor_total = 0 WHERE sequencial_nota_entrada = 610 "
         "AND sequencial_item_entrada <= 61015"},
    };
    printingtest::numbers(1, {8000});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printingtest::insertDocument(c.document);
        if (*c.setUp)
            tests::adminExec(QString::fromUtf8(c.setUp));
        FakeBrowse browse(*m_db, c.document.key, c.customer, 0, c.carrier);
        std::unique_ptr<dotmatrix::Printer> printer;
        print(c.document.key, &browse, &printer);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), QLatin1String(c.name),
                                         printingtest::readFile(output())));
        EXPECT_EQ(printer->lines(), 66);
        EXPECT_EQ(printer->columns(), 166);
        EXPECT_EQ(printer->pitch(), dotmatrix::Pitch::S12cpp);
        EXPECT_EQ(printer->lineSpacing(), dotmatrix::LineSpacing::Seis);
        EXPECT_TRUE(printer->usesSpooler());
        EXPECT_FALSE(printer->preview());
        EXPECT_EQ(printer->tag(), 0);
        EXPECT_EQ(mark(c.document.key), QStringLiteral("I"));
    }
}

} // namespace
