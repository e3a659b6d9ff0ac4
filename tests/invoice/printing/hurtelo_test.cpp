// Hurtelo's form on a real database: the number drawn from the company's highest stored number
// at the first print and stored with the mark before anything is placed, under the master save's
// lock; every later print prints the stored number. Each page against its golden file.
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

class HurteloTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        // Company 8 numbers NF up to 120 in series 1 and up to 450 in series 2; a returned
        // document, one without origin and another species never count. Company 10 has no
        // document yet, company 9 no sales parameters.
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social)
VALUES (8, 'HURTELO'), (9, 'HURTELO SEM PARAMETROS'), (10, 'HURTELO NOVA');
INSERT INTO norva_ven.parametros (codigo_empresa, controla_numeracao_nota, especie, serie)
VALUES (8, 1, 'NF', '1'), (10, 1, 'NF', '1');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, especie, serie, origem)
VALUES (801, 8, 119, 'NF', '1', 'M'), (802, 8, 120, 'NF', '1', 'M'), (803, 8, 450, 'NF', '2', 'M'),
       (804, 8, 900, 'NF', '1', 'D'), (805, 8, 901, 'NF', '2', ''), (806, 8, 902, 'NFE', '1', 'M'),
       (807, 10, 903, 'NFE', '1', 'M');
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero,
        cidade, uf, placa_veiculo)
VALUES (52, 'TRANSPORTES SÃO JOÃO AÇAÍ', '34567890000112', '283555444', 'RUA DA ESTAÇÃO', '9', 'CORUMBÁ', 'MS', 'JKL1C23');
)SQL"));
    }

    /// An unmarked document of company whose species and series count, printed by no one yet.
    static Document doc(int key, int company = 8, int items = 2)
    {
        return Document{.key = key, .company = company, .items = items};
    }
    static void insert(const Document &d, const QString &more = {})
    {
        printingtest::insertDocument(d);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET especie = 'NF', serie = "
                                        "'1', origem = 'M', nota_entrada = NULL %1 WHERE "
                                        "sequencial_nota_entrada = %2")
                             .arg(more)
                             .arg(d.key));
    }
    QString value(const QString &sql) { return m_db->value(sql).toString(); }
    /// NOTA_ENTRADA and USO_INTERNO of the document.
    QString stored(int key)
    {
        return value(QStringLiteral("SELECT concat_ws('/', coalesce(nota_entrada::text, '-'), "
                                    "coalesce(uso_interno, '-')) FROM norva_mat.nota_entrada "
                                    "WHERE sequencial_nota_entrada = %1")
                         .arg(key));
    }
    /// The numbers at the head (line 4) and the foot (line 62), from column 144.
    QString printedNumbers()
    {
        const QStringList lines = printingtest::readFile(output()).split(u'\n');
        return lines.value(3).mid(143) + u'/' + lines.value(61).mid(143);
    }
    void print(int key)
    {
        QFile::remove(output());
        const auto printer = newPrinter();
        ImprimeNotaEntradaHurteloCP(&m_owner, printer.get(), key);
    }
};

// The number of the first print, stored with the mark; the reprint prints the stored number and
// neither locks nor draws.
TEST_F(HurteloTest, numberDrawnAndStoredAtTheFirstPrint)
{
    const struct
    {
        const char *name;
        Document document;
        const char *setUp;
        QString printed; // at the head and at the foot
        QString stored;  // afterwards
    } cases[] = {
        {"own species and series", doc(701), "", "000121/000121", "121/I"},
        {"species NF of any series", doc(702),
         "UPDATE norva_ven.parametros SET "
         "controla_numeracao_nota = 0 WHERE codigo_empresa = 8",
         "000451/000451", "451/I"},
        {"no earlier document", doc(703, 10), "", "000001/000001", "1/I"},
        {"marked before", doc(704),
         "UPDATE norva_mat.nota_entrada SET uso_interno = 'I', nota_entrada = 77 WHERE "
         "sequencial_nota_entrada = 704",
         "000077/000077", "77/I"},
        {"another mark is no print", doc(705),
         "UPDATE norva_mat.nota_entrada SET uso_interno = 'X' WHERE sequencial_nota_entrada = 705",
         "000451/000451", "451/I"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        insert(c.document);
        if (*c.setUp)
            tests::adminExec(QString::fromUtf8(c.setUp));
        print(c.document.key);
        EXPECT_EQ(printedNumbers(), c.printed);
        EXPECT_EQ(stored(c.document.key), c.stored);
        EXPECT_FALSE(m_db->inTransaction());

        // The same document again: the stored number, no lock, no draw.
        tests::StatementTrace trace(*m_db);
        print(c.document.key);
        EXPECT_EQ(trace.count("LOCK"), 0);
        EXPECT_EQ(trace.count("PARAMETROS"), 0);
        EXPECT_EQ(printedNumbers(), c.printed);
        EXPECT_EQ(stored(c.document.key), c.stored);
        // Out of the counted species: the next case starts from the same highest numbers.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET especie = 'OUT' WHERE "
                                        "sequencial_nota_entrada = %1")
                             .arg(c.document.key));
    }
    tests::adminExec(QStringLiteral(
        "UPDATE norva_ven.parametros SET controla_numeracao_nota = 1 WHERE codigo_empresa = 8"));
}

// Two unmarked documents of the company get consecutive numbers.
TEST_F(HurteloTest, secondDocumentGetsTheNextNumber)
{
    insert(doc(711));
    insert(doc(712));
    print(711);
    print(712);
    EXPECT_EQ(printedNumbers(), QStringLiteral("000122/000122"));
    EXPECT_EQ(stored(711), QStringLiteral("121/I"));
    EXPECT_EQ(stored(712), QStringLiteral("122/I"));
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET especie = 'OUT' WHERE "
                                    "sequencial_nota_entrada IN (711, 712)"));
}

// Refused before anything is placed: a company without sales parameters (rolled back), and more
// than 13 items (observations never count), which draw no number.
TEST_F(HurteloTest, refusedPrintsDrawNothing)
{
    const QString observation = printingtest::observationOf(240);
    const struct
    {
        const char *name;
        Document document;
        const char *error; // or the line-limit message
    } cases[] = {
        {"no sales parameters", doc(721, 9),
         "A empresa 9 não possui numeração de notas cadastrada."},
        {"fourteen items", doc(722, 8, 14), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        insert(c.document);
        const auto printer = newPrinter();
        QFile::remove(output());
        tests::StatementTrace trace(*m_db);
        if (c.error) {
            try {
                ImprimeNotaEntradaHurteloCP(&m_owner, printer.get(), c.document.key);
                ADD_FAILURE() << "printed";
            } catch (const shell::Error &error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), QString::fromUtf8(c.error));
            }
        } else {
            m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                     QStringLiteral("A nota possui mais itens que o permitido!"));
            EXPECT_THROW(ImprimeNotaEntradaHurteloCP(&m_owner, printer.get(), c.document.key),
                         db::Abort);
            EXPECT_EQ(trace.count("LOCK"), 0);
        }
        m_dialogs->verifyAllShown();
        EXPECT_EQ(stored(c.document.key), QStringLiteral("-/-"));
        EXPECT_FALSE(m_db->inTransaction());
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_FALSE(QFile::exists(output()));
    }
}

// A second numbering of the company waits for the first one's lock (the master save's too), and
// then draws the number after the first one's.
TEST_F(HurteloTest, secondNumberingWaitsForTheLock)
{
    insert(doc(731));
    insert(doc(732));
    const auto first = tests::openDatabase({}, QStringLiteral("Outra"));
    first->startTransaction();
    first->exec(QStringLiteral(
        "lock table norva_mat.nota_saida, norva_mat.nota_entrada in exclusive mode"));
    first->exec(QStringLiteral("UPDATE norva_mat.nota_entrada SET nota_entrada = 121, uso_interno "
                               "= 'I' WHERE sequencial_nota_entrada = 731"));

    m_db->exec(QStringLiteral("SET statement_timeout = '300ms'"));
    try {
        print(732);
        ADD_FAILURE() << "printed while the documents were locked";
    } catch (const db::Error &error) {
        EXPECT_EQ(error.sqlState(), QStringLiteral("57014")) << error.message().toStdString();
    }
    EXPECT_EQ(stored(732), QStringLiteral("-/-"));
    EXPECT_FALSE(QFile::exists(output()));

    first->commit();
    print(732);
    m_db->exec(QStringLiteral("SET statement_timeout = 0"));
    EXPECT_EQ(stored(732), QStringLiteral("122/I"));
    EXPECT_EQ(printedNumbers(), QStringLiteral("000122/000122"));
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET especie = 'OUT' WHERE "
                                    "sequencial_nota_entrada IN (731, 732)"));
}

// A database error after the number was drawn (here the mark, after the page was sent) keeps
// the number.
TEST_F(HurteloTest, errorAfterTheNumberKeepsIt)
{
    insert(doc(741));
    tests::adminExec(QStringLiteral(R"SQL(
CREATE FUNCTION norva_mat.recusa_marca_741() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.sequencial_nota_entrada = 741 AND OLD.uso_interno = 'I' THEN
    RAISE EXCEPTION 'marca recusada';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER recusa_marca_741 BEFORE UPDATE ON norva_mat.nota_entrada
  FOR EACH ROW EXECUTE FUNCTION norva_mat.recusa_marca_741();
)SQL"));
    const auto printer = newPrinter();
    EXPECT_THROW(ImprimeNotaEntradaHurteloCP(&m_owner, printer.get(), 741), db::Error);
    tests::adminExec(QStringLiteral("DROP TRIGGER recusa_marca_741 ON norva_mat.nota_entrada; "
                                    "DROP FUNCTION norva_mat.recusa_marca_741()"));
    EXPECT_EQ(stored(741), QStringLiteral("121/I"));
    EXPECT_EQ(printer->documentsSent(), 1);
    EXPECT_EQ(printedNumbers(), QStringLiteral("000121/000121"));
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET especie = 'OUT' WHERE sequencial_nota_entrada = 741"));
}

// Each page against its golden file: 13 items on lines 19 to 31, the observation of several lines
// joined on lines 33 to 35 (240 characters at most, the third slice trimmed), the carrier without
// its accents and the supplier with his.
TEST_F(HurteloTest, pagesOfTheDocuments)
{
    const QString lines = printingtest::observationOf(115) + u'\n' +
                          printingtest::observationOf(100) + QStringLiteral("\n  ") +
                          printingtest::observationOf(90);
    const struct
    {
        const char *name;
        Document document;
        const char *more;
    } cases[] = {
        {"hurtelo_13_itens",
         Document{.key = 751, .company = 8, .supplier = 11, .items = 13, .observation = lines},
         ", sequencial_transportadora = 52"},
        {"hurtelo_sem_observacao", Document{.key = 752, .company = 8, .carrier = false}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        insert(c.document, QString::fromUtf8(c.more));
        print(c.document.key);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), QLatin1String(c.name),
                                         printingtest::readFile(output())));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET especie = 'OUT' WHERE "
                                        "sequencial_nota_entrada = %1")
                             .arg(c.document.key));
    }
    const auto printer = newPrinter();
    insert(doc(753));
    ImprimeNotaEntradaHurteloCP(&m_owner, printer.get(), 753);
    EXPECT_EQ(printer->columns(), 96);
    EXPECT_EQ(printer->lines(), 66);
    EXPECT_EQ(printer->lineSpacing(), dotmatrix::LineSpacing::Seis);
    EXPECT_EQ(printer->pitch(), dotmatrix::Pitch::S20cpp);
    EXPECT_FALSE(printer->usesSpooler());
    EXPECT_EQ(printer->tag(), 1);
}

} // namespace
