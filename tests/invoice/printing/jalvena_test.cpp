// The Jalvena note layouts on a real database: the note numbered at its first print under the
// number table's lock (one unit with the work the session had pending), the owner's row and its
// fallback, and each job against its golden file.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>
#include <invoice/printing/layout.h>
#include <invoice/printing/numbering.h>
#include <invoice/printing/printowner.h>

#include <platform/db/error.h>
#include <platform/db/query.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/golden.h>

#include <QFile>

#include <optional>

namespace {

using printingtest::Document;

using printingtest::FakeBrowse;

class JalvenaTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_fin.cliente
   SET cgc = '45678901000175', uf = 'MS', endereco = 'RUA DO MERCADO', numero = '1', bairro = 'CENTRO',
       cidade = 'DOURADOS', cep = '79800001', fone = '(67) 3422-1000', inscricao_estadual = '283111222'
 WHERE codigo_cliente = 20;
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, endereco, numero, bairro, cidade, cep, fone,
        inscricao_estadual)
VALUES (21, 'IMPORTADORA DEL SUR SA', '80012345', 'EX', 'AVENIDA MARISCAL LOPEZ', '1234', 'CENTRO', 'ASUNCION',
        '1209', '+595 21 400', '9999');
INSERT INTO norva_coop.propriedade_rural (id_propriedade_rural, endereco, bairro, cidade, cep, uf, inscricao_estadual,
        inscricao_produtor, cnpj)
VALUES (1, 'FAZENDA SANTA RITA KM 12', 'DISTRITO NORTE', 'PONTA PORA', '79900000', 'MS', '283444555', '999', '11222333000144'),
       (2, 'SITIO SEM DADOS', NULL, NULL, '79900000', NULL, '', '555666', NULL);
INSERT INTO norva_mat.estado (uf, nome) VALUES ('MS', 'MATO GROSSO DO SUL');
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (0, 'MATERIAL SEM CODIGO');
)SQL"));
    }

    /// A customer's document of company 1, never printed.
    static Document doc(int key, int items)
    {
        return Document{.key = key, .supplier = 0, .items = items};
    }
    void print(printing::LayoutRoutine routine, int key, QObject *owner = nullptr)
    {
        QFile::remove(output());
        const auto printer = newPrinter();
        routine(owner ? owner : &m_owner, printer.get(), key);
    }
};

// The number given at the first print: the number table, the document (mark and number) and its
// stock-ledger rows, all or nothing.
TEST_F(JalvenaTest, numberingAtTheFirstPrint)
{
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.conta_corrente_estoque WHERE sequencial_material IN (901, 902, 903);
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material, documento)
VALUES (901, 101, NULL), (902, 102, NULL), (903, 103, 77);
)SQL"));
    const struct
    {
        const char *name;
        std::initializer_list<int> table;
        QString document;    // stored afterwards
        QString numberTable; // afterwards
        QString printed;     // at line 3, column 130
    } cases[] = {
        {"next number", {40, 41}, "42/I/-", "42,42", "42"},
        {"six zeros skipped", {999999}, "1000001/I/-", "1000001", "000001"},
        {"seven digits not ending in zeros", {1234566}, "1234567/I/-", "1234567", "234567"},
        {"shorter numbers never skipped", {99999}, "100000/I/-", "100000", "100000"},
        {"zero is a number", {-1}, "0/I/-", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printingtest::insertDocument(doc(301, 2));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET sequencial_material = "
                                        "900 + (sequencial_item_entrada - 30100) "
                                        "WHERE sequencial_nota_entrada = 301"));
        printingtest::numbers(1, c.table);
        print(ImprimeNotaEntradaJalvena, 301);
        EXPECT_EQ(stored(301), c.document);
        EXPECT_EQ(numberTable(1), c.numberTable);
        EXPECT_EQ(jobLine(3).mid(129), c.printed);
        const QString number = c.document.section(u'/', 0, 0);
        EXPECT_EQ(value(QStringLiteral("SELECT string_agg(coalesce(documento::text, '-'), ',' "
                                       "ORDER BY sequencial_material) FROM "
                                       "norva_mat.conta_corrente_estoque WHERE sequencial_material "
                                       "IN (901, 902, 903)")),
                  number + u',' + number + QStringLiteral(",77"));
    }
}

// Two documents one after the other get consecutive numbers; a reprint locks nothing, writes
// nothing and prints the stored number (none as 0).
TEST_F(JalvenaTest, consecutiveNumbersAndReprints)
{
    printingtest::numbers(1, {500});
    printingtest::insertDocument(doc(311, 1));
    printingtest::insertDocument(doc(312, 1));
    print(ImprimeNotaEntradaJalvena, 311);
    print(ImprimeNotaEntradaJalvenaNovo, 312);
    EXPECT_EQ(stored(311), QStringLiteral("501/I/-"));
    EXPECT_EQ(stored(312), QStringLiteral("502/I/-"));
    EXPECT_EQ(numberTable(1), QStringLiteral("502"));

    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET nota_entrada = NULL WHERE "
                                    "sequencial_nota_entrada = 312"));
    for (const int key : {311, 312}) {
        SCOPED_TRACE(key);
        tests::StatementTrace trace(*m_db);
        print(ImprimeNotaEntradaJalvena, key);
        EXPECT_EQ(trace.count("LOCK"), 0);
        EXPECT_EQ(trace.count("UPDATE"), 0);
        EXPECT_EQ(jobLine(3).mid(129), key == 311 ? QStringLiteral("501") : QStringLiteral("0"));
    }
    EXPECT_EQ(numberTable(1), QStringLiteral("502"));
}

// The owner's row: with a property its code is written with the number; the browse row is
// numbered, its pending rows sent inside the unit and accepted after the commit. A refused post
// leaves everything as it was and cancels the browse's pending rows.
TEST_F(JalvenaTest, browseRowAndProperty)
{
    printingtest::numbers(1, {10});
    printingtest::insertDocument(doc(321, 1));
    FakeBrowse withProperty(*m_db, 321, 20, 1);
    print(ImprimeNotaEntradaJalvena, 321, &withProperty);
    EXPECT_EQ(stored(321), QStringLiteral("11/I/1"));
    EXPECT_EQ(withProperty.steps, (QStringList{QStringLiteral("numero 11"), QStringLiteral("envia"),
                                               QStringLiteral("aceita")}));

    // A property id the cooperative does not hold reads as no property.
    printingtest::insertDocument(doc(322, 1));
    FakeBrowse unknownProperty(*m_db, 322, 20, 77);
    print(ImprimeNotaEntradaJalvena, 322, &unknownProperty);
    EXPECT_EQ(stored(322), QStringLiteral("12/I/-"));

    printingtest::insertDocument(doc(323, 1));
    tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.item_entrada SET sequencial_material = 923 WHERE sequencial_nota_entrada = 323;
DELETE FROM norva_mat.conta_corrente_estoque WHERE sequencial_material = 923;
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material, documento) VALUES (923, 100, 55);
)SQL"));
    FakeBrowse refusing(*m_db, 323, 20, 1);
    refusing.refusePost = true;
    QFile::remove(output());
    const auto printer = newPrinter();
    EXPECT_THROW(ImprimeNotaEntradaJalvena(&refusing, printer.get(), 323), db::Abort);
    EXPECT_EQ(refusing.steps,
              (QStringList{QStringLiteral("numero 13"), QStringLiteral("cancela")}));
    EXPECT_EQ(stored(323), QStringLiteral("4323/-/-"));
    EXPECT_EQ(numberTable(1), QStringLiteral("12"));
    EXPECT_EQ(value(QStringLiteral("SELECT documento FROM norva_mat.conta_corrente_estoque WHERE "
                                   "sequencial_material = 923")),
              QStringLiteral("55"));
    // Nothing was placed, and the print document stays open.
    EXPECT_TRUE(printer->isOpen());
    EXPECT_FALSE(QFile::exists(output()));
}

// A company without a number row is refused: nothing numbered, marked or placed.
TEST_F(JalvenaTest, companyWithoutNumbersIsRefused)
{
    printingtest::numbers(1, {});
    printingtest::insertDocument(doc(331, 1));
    FakeBrowse browse(*m_db, 331, 20, 0);
    const auto printer = newPrinter();
    try {
        ImprimeNotaEntradaJalvena(&browse, printer.get(), 331);
        ADD_FAILURE() << "printed";
    } catch (const shell::Error &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("A empresa 1 não possui numeração de notas cadastrada."));
    }
    EXPECT_EQ(stored(331), QStringLiteral("4331/-/-"));
    EXPECT_EQ(browse.steps, QStringList{QStringLiteral("cancela")});
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_FALSE(QFile::exists(output()));
}

// A plain transaction opened before the print is committed with the numbering.
TEST_F(JalvenaTest, pendingWorkCommittedWithTheNumbering)
{
    printingtest::numbers(1, {70});
    printingtest::insertDocument(doc(341, 1));
    m_db->startTransaction();
    m_db->exec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET especie = 'NFP' WHERE sequencial_nota_entrada = 341"));
    print(ImprimeNotaEntradaJalvena, 341);
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT concat(especie, '/', nota_entrada) FROM "
                                 "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 341"))
                  .toString(),
              QStringLiteral("NFP/71"));
}

// A database error after the numbering keeps the number committed and leaves the print open:
// nothing is sent.
TEST_F(JalvenaTest, errorAfterTheNumberingKeepsTheNumber)
{
    printingtest::numbers(1, {60});
    printingtest::insertDocument(doc(345, 2));
    const auto printer = newPrinter();
    QFile::remove(output());
    printingtest::withoutMaterialRights(
        [&] { EXPECT_THROW(ImprimeNotaEntradaJalvena(&m_owner, printer.get(), 345), db::Error); });
    EXPECT_EQ(stored(345), QStringLiteral("61/I/-"));
    EXPECT_TRUE(printer->isOpen());
    EXPECT_EQ(printer->documentsSent(), 0);
    EXPECT_FALSE(QFile::exists(output()));
}

// A second numbering waits for the lock of the first; once the first commits it goes on.
TEST_F(JalvenaTest, secondNumberingWaitsForTheLock)
{
    printingtest::numbers(1, {80});
    printingtest::insertDocument(doc(351, 1));
    const auto first = tests::openDatabase({}, QStringLiteral("Outra"));
    first->startTransaction();
    first->exec(QStringLiteral("LOCK TABLE norva_mat.nota_saida_sequencia IN EXCLUSIVE MODE"));

    m_db->exec(QStringLiteral("SET statement_timeout = '300ms'"));
    try {
        print(ImprimeNotaEntradaJalvena, 351);
        ADD_FAILURE() << "printed while the table was locked";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.sqlState(), QStringLiteral("57014")) << error.message().toStdString();
    }
    EXPECT_EQ(stored(351), QStringLiteral("4351/-/-"));

    first->commit();
    print(ImprimeNotaEntradaJalvena, 351);
    m_db->exec(QStringLiteral("SET statement_timeout = 0"));
    EXPECT_EQ(stored(351), QStringLiteral("81/I/-"));
}

// The owner is the browse only when it stands on the document: otherwise the document's own
// customer prints, without property and without touching the browse.
TEST_F(JalvenaTest, ownerOnAnotherRowFallsBackToTheDocument)
{
    printingtest::numbers(1, {90});
    printingtest::insertDocument(doc(361, 1));
    FakeBrowse elsewhere(*m_db, 999, 21, 1);
    print(ImprimeNotaEntradaJalvena, 361, &elsewhere);
    EXPECT_TRUE(elsewhere.steps.isEmpty());
    EXPECT_EQ(stored(361), QStringLiteral("91/I/-"));
    EXPECT_TRUE(jobLine(11).contains(QStringLiteral("20- MERCADO CENTRAL LTDA")))
        << jobLine(11).toStdString();
}

// Each job against its golden file: every page, the carried totals, the boxes of the customer or
// of the property.
TEST_F(JalvenaTest, jobsOfTheDocuments)
{
    const auto jalvena = ImprimeNotaEntradaJalvena;
    const auto novo = ImprimeNotaEntradaJalvenaNovo;
    const QString longObservation = printingtest::observationOf(250);
    const struct
    {
        const char *name;
        Document document;
        printing::LayoutRoutine routine = ImprimeNotaEntradaJalvena;
        const char *setUp = "";
        double property = 0;
        int customer = 20;
    } cases[] = {
        {"jalvena_sem_itens", doc(401, 0)},
        {"jalvena_19_itens",
         Document{.key = 402, .supplier = 0, .items = 19, .observation = longObservation}},
        {"jalvena_20_itens", doc(403, 20)},
        {"jalvena_21_itens", doc(404, 21)},
        {"jalvena_37_itens", doc(405, 37)},
        {"jalvena_55_itens", doc(406, 55)},
        {"jalvena_200_itens", doc(480, 200)},
        // The first nineteen items are worth nothing: no total is carried onto page 2 until an
        // item made it other than 0.
        {"jalvena_total_zero_na_quebra", doc(408, 25), jalvena,
         "UPDATE norva_mat.item_entrada SET valor_total = 0 WHERE sequencial_nota_entrada = 408 "
         "AND sequencial_item_entrada <= 40819"},
        {"jalvena_propriedade", doc(409, 2), jalvena, "", 1},
        {"jalvena_propriedade_sem_dados", doc(410, 2), jalvena, "", 2},
        {"jalvena_cliente_estrangeiro", doc(411, 2), jalvena,
         "UPDATE norva_mat.nota_entrada SET codigo_cliente = 21 WHERE sequencial_nota_entrada = "
         "411",
         0, 21},
        {"jalvena_aliquotas_e_codigos", doc(412, 4), jalvena,
         "UPDATE norva_mat.item_entrada SET icms = CASE sequencial_item_entrada WHEN 41202 THEN "
         "NULL "
         "WHEN 41203 THEN 0 WHEN 41204 THEN 7.5 ELSE icms END, codigo_material = CASE "
         "sequencial_item_entrada WHEN 41202 THEN 0 ELSE codigo_material END, "
         "codigo_situacao_tributaria = '000' WHERE sequencial_nota_entrada = 412"},
        {"jalvena_numero_1234567", doc(413, 1), jalvena,
         "UPDATE norva_mat.nota_entrada SET uso_interno = 'I', nota_entrada = 1234567 WHERE "
         "sequencial_nota_entrada = 413"},
        {"jalvena_numero_999999", doc(414, 1), jalvena,
         "UPDATE norva_mat.nota_entrada SET uso_interno = 'I', nota_entrada = 999999 WHERE "
         "sequencial_nota_entrada = 414"},
        {"jalvena_novo_ipi", doc(415, 3), novo,
         "UPDATE norva_mat.item_entrada SET ipi = CASE sequencial_item_entrada WHEN 41501 THEN "
         "NULL "
         "ELSE 10 END, valor_ipi = CASE sequencial_item_entrada WHEN 41502 THEN 0 ELSE valor_ipi "
         "END, codigo_situacao_tributaria = '090', icms = 18 WHERE sequencial_nota_entrada = 415"},
        {"jalvena_novo_21_itens", doc(416, 21), novo},
        // The entry's time of day on line 15; no carrier: "O Mesmo".
        {"jalvena_hora_de_entrada_sem_transportadora",
         Document{.key = 417, .supplier = 0, .carrier = false, .items = 1}, jalvena,
         "UPDATE norva_mat.nota_entrada SET data_entrada = TIMESTAMP '2026-12-03 14:25:10' WHERE "
         "sequencial_nota_entrada = 417"},
    };
    printingtest::numbers(1, {7000});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printingtest::insertDocument(c.document);
        if (*c.setUp)
            tests::adminExec(QString::fromUtf8(c.setUp));
        FakeBrowse browse(*m_db, c.document.key, c.customer, c.property);
        QFile::remove(output());
        const auto printer = newPrinter();
        printer->setUseSpooler(false);
        printer->setTag(5);
        c.routine(&browse, printer.get(), c.document.key);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), QLatin1String(c.name),
                                         printingtest::readFile(output())));
        EXPECT_EQ(printer->lines(), 68);
        EXPECT_EQ(printer->columns(), 80);
        EXPECT_FALSE(printer->usesSpooler());
        EXPECT_EQ(printer->tag(), 5);
        EXPECT_EQ(m_setups, 0);
        EXPECT_EQ(mark(c.document.key), QStringLiteral("I"));
    }
}

// No customer for the browse row's code, or no document: nothing numbered or placed, and the
// empty document closes sending nothing.
TEST_F(JalvenaTest, noHeaderRowSendsNothing)
{
    printingtest::numbers(1, {100});
    printingtest::insertDocument(doc(371, 2));
    FakeBrowse noCustomer(*m_db, 371, 0, 0);
    for (const int key : {371, 379}) {
        SCOPED_TRACE(key);
        const auto printer = newPrinter();
        ImprimeNotaEntradaJalvena(&noCustomer, printer.get(), key);
        EXPECT_FALSE(printer->isOpen());
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_FALSE(QFile::exists(output()));
    }
    EXPECT_EQ(stored(371), QStringLiteral("4371/-/-"));
    EXPECT_EQ(numberTable(1), QStringLiteral("100"));
}

// The six-digit rule alone.
TEST(JalvenaNumbering, sixZerosSkipped)
{
    const struct
    {
        double in, out;
    } cases[] = {{0, 0},
                 {1, 1},
                 {999999, 999999},
                 {1000000, 1000001},
                 {1000001, 1000001},
                 {2000000, 2000001},
                 {12000000, 12000001},
                 {1234567, 1234567}};
    for (const auto &c : cases)
        EXPECT_EQ(printing::skipSixZeros(c.in), c.out) << c.in;
}

} // namespace
