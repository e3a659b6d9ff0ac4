// The database functions an item of a document reads: the average cost of a material, the
// quantity in its stock unit, the purchase unit and its factor; and the warehouse view the
// warehouse check reads.
#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <QString>
#include <QVariant>

#include <cstddef>
#include <memory>

namespace {

class ItemFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_mat.item_entrada; DELETE FROM norva_mat.tributacao_entrada;"
            "DELETE FROM norva_mat.nota_entrada; DELETE FROM norva_mat.conversao_unidade;"
            "DELETE FROM norva_mat.material WHERE codigo_material IN (71, 72);"
            "DELETE FROM norva_mat.estoque; DELETE FROM norva_mat.almoxarifado;"
            "INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida)"
            "  VALUES (71, 'Parafuso', 'UN'), (72, 'Farinha', 'KG');"
            "INSERT INTO norva_mat.conversao_unidade VALUES (71, 'CX', 12), (71, 'PC', NULL);"));
        database = tests::openDatabase();
    }
    void TearDown() override { database.reset(); }

    QString text(const QString &sql) { return database->value(sql).toString(); }

    struct Caso
    {
        const char *args;
        const char *result;
    };
    /// call (a select with %1 for the arguments) for each case, its result as a plain number
    template <std::size_t N> void expectResults(const char *call, const Caso (&casos)[N])
    {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.args);
            EXPECT_EQ(text(QString::fromUtf8(call).arg(QString::fromUtf8(c.args))),
                      QString::fromUtf8(c.result));
        }
    }

    std::unique_ptr<db::Database> database;
};

TEST_F(ItemFunctionsTest, quantityInTheStockUnit)
{
    const Caso casos[] = {
        {"71, 5, 'UN'", "5"},    // the stock unit itself
        {"71, 5, NULL", "5"},    // no unit given: taken as the stock unit
        {"71, 2.5, 'CX'", "30"}, // by the unit's factor
        {"71, 5, 'KG'", "0"},    // no conversion for this unit
        {"71, 5, 'PC'", "0"},    // a conversion row without factor
        {"71, NULL, 'UN'", "0"}, // no quantity
        {"99, 5, NULL", "0"},    // unknown material
        {"72, 3, 'CX'", "0"},    // another material's conversion does not serve
    };
    expectResults("SELECT CAST(round(pkg_conta_corrente_estoque.quantidade_convertida(%1), 4) "
                  "AS float8)",
                  casos);
}

// How many stock units one purchase unit is, and the unit a document's item is bought in: the
// line of an order the document delivers, the oldest order first, else the material's unit.
TEST_F(ItemFunctionsTest, purchaseUnitAndItsConversionFactor)
{
    const Caso fatores[] = {
        {"71, 'UN'", "1"},  // the stock unit itself
        {"71, NULL", "1"},  // no unit given
        {"71, 'CX'", "12"}, // the unit's row
        {"71, 'PC'", "0"},  // a row without factor
        {"71, 'KG'", "0"},  // no row: no conversion guessed
        {"72, 'CX'", "0"},  // another material's row does not serve
        {"99, 'UN'", "0"},  // unknown material
    };
    expectResults("SELECT CAST(norva_mat.f_fator_conversao_compra(%1) AS float8)", fatores);

    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.ordem_compra_entregue; DELETE FROM norva_mat.item_compra;"
        "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra,"
        "  numero_ordem_compra) VALUES (5, 2026, 2), (5, 2025, 9), (6, 2026, 3);"
        "INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
        "  codigo_material, codigo_unidade_medida) VALUES (2026, 2, 71, 'CX'), (2025, 9, 71, 'PC'),"
        "  (2026, 2, 72, NULL), (2026, 3, 72, 'SC');"));
    const Caso unidades[] = {
        {"5, 71", "PC"},                  // two orders: the oldest one's line
        {"5, 72", "KG"},                  // a line without unit: the material's
        {"6, 72", "SC"}, {"6, 71", "UN"}, // no line of the material in the document's orders
        {"7, 71", "UN"},                  // a document without orders
        {"7, 99", ""},                    // unknown material, no line
    };
    expectResults("SELECT norva_mat.f_unidade_compra(%1)", unidades);
}

TEST_F(ItemFunctionsTest, averageCostWeighsTheCompanysItemsEnteredUpToTheDate)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
        "data_entrada, situacao) VALUES"
        " (801, 1, '2026-03-01', 'A'), (802, 1, '2026-03-10', NULL), (803, 1, '2026-03-20', 'A'),"
        " (804, 2, '2026-03-05', 'A'), (805, 1, '2026-03-06', 'C'), (806, 1, '2026-03-07', 'R');"
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
        "codigo_material, quantidade, valor_unitario) VALUES"
        " (1, 801, 71, 10, 2), (2, 802, 71, 30, 4), (3, 803, 71, 10, 100),"
        " (4, 804, 71, 10, 50), (5, 805, 71, 10, 60), (6, 806, 71, 10, 70),"
        " (7, 802, 71, 0, 999), (8, 802, 71, 5, NULL), (9, 801, 72, 1, 8);"));
    const Caso casos[] = {
        {"71, '2026-03-15', 1", "3.5"}, // (10 x 2 + 30 x 4) / 40: later, other company,
                                        // cancelled, denied, zero and valueless items left out
        {"71, '2026-03-01', 1", "2"},   // a document entered on the date counts
        {"71, '2026-02-28', 1", "0"},   // none yet
        {"71, '2026-03-15', 2", "50"},
        {"72, '2026-03-15', 1", "8"},
        {"73, '2026-03-15', 1", "0"},
    };
    expectResults("SELECT CAST(round(norva_mat.custo_medio(%1), 6) AS float8)", casos);
}

TEST_F(ItemFunctionsTest, warehouseViewGivesTheNameAndCompanyOfEachWarehouse)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.almoxarifado VALUES (3, 1, 'Central'), (4, 2, 'Filial');"
        "INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)"
        "  VALUES (71, 3, 1), (71, 4, 0);"));
    const QString sql = QStringLiteral(
        "SELECT /*PRG# 1707*/ A.Nome, A.Codigo_Almoxarifado, E.ativo "
        "FROM NORVA_MAT.V_ALMOXARIFADO A JOIN NORVA_MAT.ESTOQUE E "
        "ON E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO "
        "WHERE A.CODIGO_EMPRESA = %1 AND E.CODIGO_MATERIAL = 71 AND A.CODIGO_ALMOXARIFADO = %2");
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(concat_ws('/', nome, codigo_almoxarifado, "
                                  "ativo), ';') FROM (%1) x")
                       .arg(sql.arg(1).arg(3))),
              QStringLiteral("Central/3/1"));
    EXPECT_EQ(text(QStringLiteral("SELECT string_agg(concat_ws('/', nome, codigo_almoxarifado, "
                                  "ativo), ';') FROM (%1) x")
                       .arg(sql.arg(2).arg(4))),
              QStringLiteral("Filial/4/0"));
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM (%1) x").arg(sql.arg(1).arg(4))),
              QStringLiteral("0"))
        << "another company's warehouse";
}

} // namespace
