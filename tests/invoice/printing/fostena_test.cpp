// The Fostena and Dantova forms on a real database: the customer and carrier of the owner's row
// (the document's own carrier first, the document's own party for an owner that is no browse on
// it), the item limits, the observation's stored lines below the items, blank item numbers at 0
// and below, the preview after the set-up, and no query left under the owner. Each page against
// its golden file.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>

#include <platform/db/error.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/golden.h>

#include <QFile>

namespace {

using printingtest::Document;
using printingtest::FakeBrowse;

using Routine = void (*)(QObject *, dotmatrix::Printer *, double);

class FostenaTest : public printingtest::PrintingTest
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
VALUES (84, 'DISTRIBUIDORA DE CARNES E DERIVADOS FOSTENA DO CENTRO-OESTE BRASILEIRO LIMITADA - MATRIZ DOURADOS',
        '45678901000256', 'MS', 'AVENIDA JOAQUIM TEIXEIRA ALVES, ESQUINA COM A RUA MONTE ALEGRE, SALA 12 DO BLOCO B', '1480',
        'JARDIM AMÉRICA', 'DOURADOS', '79824-010', '(67) 3424-7788', '283555444'),
       (85, 'FRIGORIFICO DEL ESTE SA', '80099887', 'EX', 'CALLE PALMA', '55', 'CENTRO', 'CIUDAD DEL ESTE', '7000',
        '+595 61 500', '1111');
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero,
        cidade, uf)
VALUES (85, 'RODOVIARIO DO DONO LTDA', '33333333000133', '283000333', 'AVENIDA DO DONO', '3', 'MARACAJU', 'MS');
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm)
VALUES (84, '02013000', '0201.30.00');
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, id_classificacao_fiscal)
SELECT 8400 + g, 100 + g, 84 FROM generate_series(2, 4) g;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (8401, 'MATERIAL DE TESTE 01');
)SQL"));
    }

    /// The document, its items of material 101 (whose products another suite gives) on a
    /// material of the same name without product.
    static void insert(const Document &d)
    {
        printingtest::insertDocument(d);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET codigo_material = 8401 "
                                        "WHERE sequencial_nota_entrada = %1 AND codigo_material = "
                                        "101")
                             .arg(d.key));
    }

    /// A document of company 1 and customer 20 (its own party), never printed.
    static Document doc(int key, int items)
    {
        return Document{.key = key, .supplier = 0, .items = items};
    }
    void print(Routine routine, int key, QObject *owner, dotmatrix::Printer *printer)
    {
        QFile::remove(output());
        routine(owner, printer, key);
    }
};

const struct Form
{
    const char *name;
    Routine routine;
    int limit;
    int firstItemLine;
    int observationColumn;
} kForms[] = {
    {"fostena", ImprimeNotaEntradaFostena, 11, 25, 8},
    {"dantova", ImprimeNotaEntradaDantova, 20, 32, 2},
};

// Each page against its golden file: an "EX" customer, the name and address cut (Fostena) or
// whole with the district (Dantova), the limit's own count of items, the observation below them
// running over the totals, blank numbers at 0 and below, the owner row's carrier only without one
// of the document's.
TEST_F(FostenaTest, pagesOfTheDocuments)
{
    QString longObservation;
    for (int i = 1; i <= 16; ++i)
        longObservation += QStringLiteral("LINHA %1 DA OBSERVAÇÃO\n").arg(i);
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        const struct
        {
            const char *name;
            Document document;
            int customer = 84;
            int carrier = 85;
        } cases[] = {
            {"cliente_longo", doc(8411, 3)},
            {"cliente_exterior", doc(8412, 1), 85},
            {"limite_de_itens",
             Document{
                 .key = 8413, .supplier = 0, .items = form.limit, .observation = longObservation}},
            {"valores_zero_negativos",
             Document{.key = 8414, .supplier = 0, .items = 4, .zeroAndNegativeValues = true}},
            {"transportadora_do_dono",
             Document{.key = 8415, .supplier = 0, .carrier = false, .items = 1}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            insert(c.document);
            FakeBrowse browse(*m_db, c.document.key, c.customer, 0, c.carrier);
            const auto printer = newPrinter();
            print(form.routine, c.document.key, &browse, printer.get());
            EXPECT_TRUE(tests::matchesGolden(
                QStringLiteral("invoice/printing"),
                QStringLiteral("%1_%2").arg(QLatin1String(form.name), QLatin1String(c.name)),
                printingtest::readFile(output())));
            EXPECT_EQ(mark(c.document.key), QStringLiteral("I"));
            EXPECT_TRUE(printer->usesSpooler());
            EXPECT_TRUE(printer->preview());
            EXPECT_TRUE(browse.findChildren<db::Query *>().isEmpty());
        }
    }
}

// One item past the limit shows the message: nothing sent, no mark, no set-up.
TEST_F(FostenaTest, oneItemPastTheLimit)
{
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        insert(doc(8416, form.limit + 1));
        const auto printer = newPrinter();
        m_dialogs->expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                 QStringLiteral("A nota possui mais itens que o permitido!"));
        EXPECT_THROW(print(form.routine, 8416, &m_owner, printer.get()), db::Abort);
        EXPECT_FALSE(QFile::exists(output()));
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_EQ(mark(8416), QString());
        EXPECT_TRUE(m_owner.findChildren<db::Query *>().isEmpty());
    }
    EXPECT_EQ(m_setups, 0);
    EXPECT_TRUE(m_previews.isEmpty());
}

// The set-up first on the printer's first use, then the preview, on every print; the document is
// marked whatever the preview's answer. The owner that is no browse on the document prints the
// document's own customer and carrier, its statements tagged.
TEST_F(FostenaTest, previewAfterTheSetUpAndTheDocumentsOwnParty)
{
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        m_setups = 0;
        m_previews.clear();
        insert(doc(8417, 2));
        const auto printer = newPrinter();
        m_previewAnswer = false;
        tests::StatementTrace trace(*m_db);
        FakeBrowse elsewhere(*m_db, 999, 85, 0, 85);
        print(form.routine, 8417, &elsewhere, printer.get());
        EXPECT_EQ(m_setups, 1);
        EXPECT_EQ(m_previews, QList<int>{1});
        EXPECT_EQ(printer->documentsSent(), 0);
        EXPECT_EQ(mark(8417), QStringLiteral("I"));
        EXPECT_TRUE(printer->documentText().contains(QStringLiteral("MERCADO CENTRAL LTDA")));
        EXPECT_TRUE(printer->documentText().contains(QStringLiteral("TRANSPORTES PANTANAL")));
        EXPECT_EQ(trace.count("/*PRG #7653*/"), 3);

        m_previewAnswer = true;
        print(form.routine, 8417, &m_owner, printer.get());
        EXPECT_EQ(m_setups, 1);
        EXPECT_EQ(m_previews, (QList<int>{1, 1}));
        EXPECT_EQ(printer->documentsSent(), 1);
        EXPECT_TRUE(printingtest::readFile(output()).contains(QStringLiteral("MERCADO CENTRAL")));
        EXPECT_TRUE(m_owner.findChildren<db::Query *>().isEmpty());
        EXPECT_TRUE(elsewhere.findChildren<db::Query *>().isEmpty());
    }
}

// No header row (no customer of the owner's code, or no carrier either way): the print stays
// open, nothing is shown, sent or marked.
TEST_F(FostenaTest, withoutHeaderRowThePrintStaysOpen)
{
    insert(Document{.key = 8418, .supplier = 0, .carrier = false});
    const struct
    {
        const char *name;
        int customer;
        int carrier;
    } cases[] = {{"no customer", 99, 85}, {"no carrier", 84, 0}, {"unknown carrier", 84, 98}};
    for (const Form &form : kForms) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(form.name) + " " + c.name);
            FakeBrowse browse(*m_db, 8418, c.customer, 0, c.carrier);
            const auto printer = newPrinter();
            print(form.routine, 8418, &browse, printer.get());
            EXPECT_TRUE(printer->isOpen());
            EXPECT_EQ(printer->documentsSent(), 0);
            EXPECT_TRUE(browse.findChildren<db::Query *>().isEmpty());
        }
    }
    EXPECT_EQ(m_setups, 0);
    EXPECT_TRUE(m_previews.isEmpty());
    EXPECT_EQ(mark(8418), QString());
}

} // namespace
