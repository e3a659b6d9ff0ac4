// The Mestrune layout on a real database: products and services in their two areas over as many
// pages as they need, each with its carried total, the preview shown before anything is sent,
// and each job against its golden file.
#include "fixture.h"

#include <invoice/printing/U_ImpressaoNotaEntrada.h>

#include <platform/db/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>

#include <QFile>

namespace {

using printingtest::Document;

class MestruneTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        // The test materials are products; forty services besides, one with a product row of
        // its own classification.
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.material SET tipo_material = CASE WHEN codigo_material = 129 THEN 'M' ELSE 'P' END
 WHERE codigo_material BETWEEN 100 AND 129;
INSERT INTO norva_mat.material (codigo_material, nome, tipo_material)
SELECT 300 + g, 'SERVIÇO DE TESTE ' || lpad(CAST(g AS varchar), 2, '0'), 'S' FROM generate_series(1, 40) g;
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm)
VALUES (90, '02', '0201.30.00');
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, id_classificacao_fiscal) VALUES (90, 101, 90);
)SQL"));
    }

    /// A supplier's document of products and services.
    static void insert(int key, int products, int services, const QString &observation = {})
    {
        printingtest::insertDocument(
            Document{.key = key, .items = products, .observation = observation});
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao)
SELECT %1 * 100 + 50 + g, %1, 300 + g, 'UN', g, 10.5 * g, 10.5 * g * g, 0, 1101 FROM generate_series(1, %2) g;
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
        imposto_creditado)
SELECT %1 * 10 + g, %1, 11, CASE g WHEN 1 THEN 12.34 ELSE NULL END FROM generate_series(1, least(%2, 2)) g;
)SQL")
                             .arg(key)
                             .arg(services));
    }
    std::unique_ptr<dotmatrix::Printer> print(int key)
    {
        QFile::remove(output());
        auto printer = newPrinter();
        ImprimeNotaEntradaMestrune(&m_owner, printer.get(), key);
        return printer;
    }
};

// Each job against its golden file: where the products and the services go, when the pages
// break, the carried lines of each area (only above 0), the voiding marks and the number.
TEST_F(MestruneTest, jobsOfTheDocuments)
{
    const QString threeLines =
        QStringLiteral("PRIMEIRA LINHA\n   SEGUNDA LINHA COMO GRAVADA   \nTERCEIRA LINHA");
    const struct
    {
        const char *name;
        int key, products, services;
        QString observation = {};
        const char *setUp = "";
    } cases[] = {
        {"mestrune_3_produtos_2_servicos", 701, 3, 2, threeLines},
        {"mestrune_12_produtos", 702, 12, 0},
        {"mestrune_12_produtos_20_servicos", 703, 12, 20},
        {"mestrune_11_produtos_14_servicos", 704, 11, 14},
        {"mestrune_14_servicos", 705, 0, 14, threeLines},
        {"mestrune_1_produto_12_servicos", 706, 1, 12},
        // The last product waits for the page of the last services: 13 services a page meanwhile.
        {"mestrune_1_produto_13_servicos", 707, 1, 13},
        {"mestrune_1_produto_30_servicos", 708, 1, 30},
        {"mestrune_servico_zerado",
         709,
         2,
         3,
         {},
         "UPDATE norva_mat.item_entrada SET quantidade_und = 0, valor_unitario_item = 0, "
         "valor_total = 0 "
         "WHERE sequencial_item_entrada = 70952"},
        {"mestrune_total_de_produtos_zero",
         710,
         12,
         0,
         {},
         "UPDATE norva_mat.item_entrada SET valor_total = 0 WHERE sequencial_nota_entrada = 710"},
        {"mestrune_numero_123",
         711,
         12,
         0,
         {},
         "UPDATE norva_mat.nota_entrada SET nota_entrada = 123 WHERE sequencial_nota_entrada = "
         "711"},
        {"mestrune_numero_1234567",
         712,
         12,
         0,
         {},
         "UPDATE norva_mat.nota_entrada SET nota_entrada = 1234567 WHERE sequencial_nota_entrada = "
         "712"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        insert(c.key, c.products, c.services, c.observation);
        if (*c.setUp)
            tests::adminExec(QString::fromUtf8(c.setUp));
        m_previews.clear();
        const auto printer = print(c.key);
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), QLatin1String(c.name),
                                         printingtest::readFile(output())));
        EXPECT_EQ(m_previews, QList<int>{int(printer->pages().size())});
        EXPECT_EQ(printer->lines(), 88);
        EXPECT_EQ(printer->columns(), 166);
        EXPECT_EQ(printer->pitch(), dotmatrix::Pitch::S12cpp);
        EXPECT_EQ(printer->lineSpacing(), dotmatrix::LineSpacing::Oito);
        EXPECT_TRUE(printer->preview());
        EXPECT_EQ(printer->tag(), 0);
        EXPECT_EQ(m_setups, 0);
        EXPECT_EQ(mark(c.key), QStringLiteral("I"));
    }
}

// The preview shows every page once; printed, the job goes out; closed, nothing is sent and the
// document is marked all the same.
TEST_F(MestruneTest, previewPrintsOrSendsNothing)
{
    for (const bool printed : {true, false}) {
        SCOPED_TRACE(printed);
        insert(721, 12, 20);
        m_previews.clear();
        m_previewAnswer = printed;
        const auto printer = print(721);
        EXPECT_EQ(m_previews, QList<int>{2});
        EXPECT_EQ(QFile::exists(output()), printed);
        EXPECT_EQ(printer->documentsSent(), printed ? 1 : 0);
        EXPECT_FALSE(printer->isOpen());
        EXPECT_EQ(mark(721), QStringLiteral("I"));
    }
}

// A refused items query: no preview, nothing sent, nothing marked. A key without document closes
// the empty document: no preview either.
TEST_F(MestruneTest, errorsAndMissingDocumentsSendNothing)
{
    insert(731, 2, 2);
    const auto refused = newPrinter();
    printingtest::withoutMaterialRights(
        [&] { EXPECT_THROW(ImprimeNotaEntradaMestrune(&m_owner, refused.get(), 731), db::Error); });
    EXPECT_TRUE(refused->isOpen());
    EXPECT_EQ(refused->documentsSent(), 0);
    EXPECT_EQ(mark(731), QString());

    const auto missing = print(739);
    EXPECT_FALSE(missing->isOpen());
    EXPECT_EQ(missing->documentsSent(), 0);
    EXPECT_TRUE(m_previews.isEmpty());
    EXPECT_FALSE(QFile::exists(output()));
}

} // namespace
