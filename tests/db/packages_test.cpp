// The stand-ins of the suite's database packages the header editor calls: what each one writes,
// that it commits nothing itself, that each call is logged with its transaction, and the switch
// that makes one fail.
#include <invoice/header/context/headersql.h>

#include "chamadas.h"

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/transaction.h>

#include <QString>
#include <QVariant>

#include <memory>

namespace {

// Runs the package routines on prepared rows and checks the rows, log entries and transaction
// state they leave. The base fixture clears the tables involved and creates documents 501 and 502;
// the derived fixtures add tax items or purchase orders on top, so the base set-up has to run
// first. Starting rows are written with tests::adminExec, the routines run on the fixture's own
// connection, and a separate session is asked when a commit has to be proved. Document 501 is the
// one worked on, while 502 is a neighbour whose rows must neither count nor change.
constexpr int kNota = 501;

// Base of the fixtures below, and used directly by the tests that need only the two bare
// documents.
class PackagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rows written here outlive the test, so every table is emptied before use. That includes
        // falha_pacote: the failure test leaves its switch on, and without this delete the same
        // routine would go on failing in the tests that follow.
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva.chamada_pacote; DELETE FROM norva.falha_pacote;"
            "DELETE FROM norva_mat.tributacao_entrada; DELETE FROM norva_mat.item_entrada;"
            "DELETE FROM norva_mat.ordem_compra_entregue; DELETE FROM norva_mat.item_compra;"
            "DELETE FROM norva_mat.nota_entrada_documentos; DELETE FROM "
            "norva_mat.nota_entrada_custo;"
            "DELETE FROM norva_mat.nota_entrada; DELETE FROM norva_fis.situacao_tributaria;"
            "INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, "
            "codigo_tipo_tributacao)"
            "  VALUES ('000', 1), ('040', 2), ('090', NULL);"
            "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa) VALUES "
            "(501, 1), (502, 1);"));
        database = tests::openDatabase();
    }
    void TearDown() override { database.reset(); }

    // Meant for count(*) queries, which return one row even when nothing matches. With another
    // query a missing or null value would also read as 0.
    int count(const QString &sql) { return database->value(sql).toInt(); }

    std::unique_ptr<db::Database> database;
};

// ---------------------------------------------------------------------------------------------
// Tax lines
// ---------------------------------------------------------------------------------------------

class TributacaoTest : public PackagesTest
{
protected:
    void SetUp() override
    {
        // Has to come first, because the base deletes the very item and tax rows that are inserted
        // next.
        PackagesTest::SetUp();
        // Two CFOPs; CFOP 1101 with two items of taxation type 1 and one of type 2; ISS on one
        // item only; situation 090 has no taxation type (counts as 1).
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,"
            "  codigo_natureza_operacao, codigo_situacao_tributaria, base_calculo_icms, icms,"
            "  valor_icms_nfe, base_calculo_ipi, ipi, valor_ipi, base_calculo_iss, aliquota_iss, "
            "valor_iss) VALUES"
            " (900001, 501, 1101, '000', 100, 12, 12, 100, 5, 5, NULL, NULL, NULL),"
            " (900002, 501, 1101, '000', 50, 18, 9, 0, 0, 0, NULL, NULL, NULL),"
            " (900003, 501, 1101, '040', 30, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (900004, 501, 1102, '090', 10, 7, 0.7, NULL, NULL, NULL, 10, 2, 0.2),"
            " (900005, 502, 1101, '000', 999, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL);"
            // lines already there: a typed one, an old generated one, one without origin, another
            // document's generated one
            "INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, "
            "sequencial_nota_entrada,"
            "  codigo_tipo_imposto, codigo_tipo_tributacao, codigo_natureza_operacao, "
            "base_calculo, origem) VALUES"
            " (9001, 501, 1, 1, 1101, 1, 'M'), (9002, 501, 1, 1, 1101, 2, 'A'),"
            " (9003, 501, 2, 1, 1101, 3, NULL), (9004, 502, 1, 1, 1101, 4, 'A');"));
    }
    // Runs the block text the editor itself uses, not a CALL written for the test, so the bind
    // name must match the one in that text. The block commits, so its lines stay without a
    // transaction around it.
    void gera()
    {
        database->runBlock(QString::fromUtf8(header::sql::GeraTributacaoItem),
                           db::Binds{{QStringLiteral("sequencial_nota"), kNota}});
    }
};

TEST_F(TributacaoTest, oneGeneratedLinePerTaxTypeTaxationTypeAndCfopTypedLinesKept)
{
    gera();
    // The first three fields identify a generated line; the other three are its expected amounts.
    struct Linha
    {
        int cfop, tipo, tributacao;
        double base, aliquota, imposto;
    };
    // The first line sums items 900001 and 900002: base 100 + 50 = 150 and tax 12 + 9 = 21, with
    // the rate 18, the larger of 12 and 18. Tax types 1 to 4 get a line in each group even when
    // all amounts are zero, while type 11 appears only for CFOP 1102, whose item has ISS. That
    // makes 4 + 4 + 5 = 13 lines. Item 900005 with its base of 999 belongs to document 502 and
    // adds nothing.
    const Linha esperadas[] = {
        {1101, 1, 1, 150, 18, 21}, {1101, 2, 1, 100, 5, 5}, {1101, 3, 1, 0, 0, 0},
        {1101, 4, 1, 0, 0, 0},     {1101, 1, 2, 30, 0, 0},  {1101, 2, 2, 0, 0, 0},
        {1101, 3, 2, 0, 0, 0},     {1101, 4, 2, 0, 0, 0},   {1102, 1, 1, 10, 7, 0.7},
        {1102, 2, 1, 0, 0, 0},     {1102, 3, 1, 0, 0, 0},   {1102, 4, 1, 0, 0, 0},
        {1102, 11, 1, 10, 2, 0.2},
    };
    // The loop below only looks up the expected lines, so this count is what catches an extra one.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada "
                                   "WHERE sequencial_nota_entrada = 501 AND origem = 'A'")),
              int(std::size(esperadas)));
    for (const Linha &l : esperadas) {
        SCOPED_TRACE(QStringLiteral("CFOP %1 imposto %2 tributação %3")
                         .arg(l.cfop)
                         .arg(l.tipo)
                         .arg(l.tributacao)
                         .toStdString());
        const auto row = database->optionalRow(
            QStringLiteral("SELECT base_calculo, aliquota, imposto_creditado FROM "
                           "norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 501 AND "
                           "origem = 'A' AND codigo_natureza_operacao = :cfop AND "
                           "codigo_tipo_imposto = :tipo AND codigo_tipo_tributacao = :trib"),
            db::Binds{{QStringLiteral("cfop"), l.cfop},
                      {QStringLiteral("tipo"), l.tipo},
                      {QStringLiteral("trib"), l.tributacao}});
        // Stops the test when the line is missing, since the checks below dereference the
        // optional.
        ASSERT_TRUE(row.has_value());
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("base_calculo")).toDouble(), l.base);
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("aliquota")).toDouble(), l.aliquota);
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("imposto_creditado")).toDouble(), l.imposto);
    }
    // the typed line stays as it was; the old generated and origin-less lines are gone; the other
    // document is not touched
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada WHERE "
                                   "sequencial_tributacao_entrada = 9001 AND base_calculo = 1")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada WHERE "
                                   "sequencial_tributacao_entrada IN (9002, 9003)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada "
                                   "WHERE sequencial_nota_entrada = 502")),
              1);
}

TEST_F(TributacaoTest, runningAgainGivesTheSameLines)
{
    gera();
    const QString lines = QStringLiteral(
        "SELECT string_agg(concat_ws('/', codigo_natureza_operacao, codigo_tipo_imposto, "
        "codigo_tipo_tributacao, base_calculo, origem), ';' ORDER BY codigo_natureza_operacao, "
        "codigo_tipo_imposto, codigo_tipo_tributacao, origem) FROM norva_mat.tributacao_entrada "
        "WHERE sequencial_nota_entrada = 501");
    const QString first = database->value(lines).toString();
    // The second run has to replace the lines of the first. The text holds 13 generated lines and
    // the typed one, 14 in all; adding without deleting would give 27.
    gera();
    EXPECT_EQ(database->value(lines).toString(), first);
}

TEST_F(TributacaoTest, failureSwitchRaisesTheMessageAndLeavesTheLines)
{
    // The switch is a row holding the routine's full name and the message to raise. It is written
    // with adminExec because the session under test may not write to this table.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
        "('pkg_tributacao_entrada.gera_tributacao_item', 'Falha na geração dos impostos.')"));
    try {
        gera();
        // FAIL() returns from the test instead of throwing, so the handler below does not swallow
        // it.
        FAIL() << "the block ran";
    } catch (const db::Error &e) {
        // Checks for containment, not equality, because the error text may carry more than the
        // message.
        EXPECT_TRUE(
            QString::fromUtf8(e.what()).contains(QStringLiteral("Falha na geração dos impostos.")))
            << e.what();
    }
    // All three lines prepared for document 501 are still there, including 9002 and 9003, which a
    // successful run deletes. A failed call therefore loses nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada "
                                   "WHERE sequencial_nota_entrada = 501")),
              3);
}

// ---------------------------------------------------------------------------------------------
// Items from the linked purchase orders
// ---------------------------------------------------------------------------------------------

class ItemEntradaTest : public PackagesTest
{
protected:
    void SetUp() override
    {
        // Runs first, because the base empties the order and item tables filled next.
        PackagesTest::SetUp();
        // Orders 2026/1 and 2026/2 are linked to document 501, 2026/3 is not. Material 10 is on
        // the document already; 11 is fully received; 12 is on both linked orders.
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, "
            "ano_ordem_compra,"
            "  numero_ordem_compra) VALUES (501, 2026, 1), (501, 2026, 2);"
            "INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, "
            "codigo_material,"
            "  codigo_almoxarifado, codigo_unidade_medida, quantidade, quantidade_recebida, "
            "valor_unitario) VALUES"
            " (2026, 1, 10, 1, 'KG', 5, 0, 2), (2026, 1, 11, 1, 'KG', 5, 5, 2),"
            " (2026, 1, 12, 1, 'UN', 4, 1, 2.5), (2026, 2, 12, 1, 'UN', 9, 0, 3),"
            " (2026, 2, 13, 2, 'CX', 2, NULL, 10), (2026, 3, 14, 1, 'KG', 1, 0, 1);"
            "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,"
            "  codigo_material) VALUES (900001, 501, 10);"));
    }
    // Lists the items the routine added to document 501, leaving out material 10, which the
    // fixture put there. When nothing was added, string_agg gives null and the result is an empty
    // string, which is what a case without items expects.
    QString itens()
    {
        return database
            ->value(QStringLiteral(
                "SELECT string_agg(concat_ws('/', codigo_material, codigo_almoxarifado, "
                "codigo_unidade_medida, quantidade, valor_unitario, valor_total), ';' ORDER BY "
                "codigo_material) FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 501 "
                "AND codigo_material <> 10"))
            .toString();
    }
};

TEST_F(ItemEntradaTest, documentTakesTheOpenItemsOfItsOrdersOnce)
{
    const db::Binds nota{{QStringLiteral("sequencial_nota"), kNota}};
    // Material 12 takes 4 - 1 = 3 units at 2.5 = 7.50 from order 1, and material 13 takes 2 units
    // at 10 = 20.00, its null received quantity counting as 0. Material 11 has nothing open, and
    // order 3 is not linked to the document.
    database->runBlock(QString::fromUtf8(header::sql::GeraItemEntrada), nota);
    // 12 from the first order that carries it (open quantity 3), 13 with a null received quantity
    EXPECT_EQ(itens(), QStringLiteral(
                           "12/1/UN/3.0000/2.5000000000/7.50;13/2/CX/2.0000/10.0000000000/20.00"));
    // The second run must find every material already on the document: the count stays at 3, for
    // materials 10, 12 and 13.
    database->runBlock(QString::fromUtf8(header::sql::GeraItemEntrada), nota);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada "
                                   "WHERE sequencial_nota_entrada = 501")),
              3);
}

TEST_F(ItemEntradaTest, oneOrderGivesOnlyItsItems)
{
    struct Caso
    {
        int ordem;
        const char *itens;
    };
    // Order 2 alone gives material 12 its own open quantity and price, 9 x 3 = 27.00, not those of
    // order 1. Order 1 adds only material 12, since 10 is already on the document and 11 is fully
    // received.
    const Caso casos[] = {
        {2, "12/1/UN/9.0000/3.0000000000/27.00;13/2/CX/2.0000/10.0000000000/20.00"},
        {1, "12/1/UN/3.0000/2.5000000000/7.50"},
        {3, ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ordem);
        // Takes away what the previous case added. Otherwise material 12 would already be on the
        // document when order 1 runs, and would be skipped.
        tests::adminExec(
            QStringLiteral("DELETE FROM norva_mat.item_entrada WHERE codigo_material <> 10"));
        // Links order 3 to document 502 just for this case, so the order does have a link, only
        // not to the document being filled.
        if (c.ordem == 3)
            tests::adminExec(QStringLiteral(
                "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, "
                "ano_ordem_compra, numero_ordem_compra) VALUES (502, 2026, 3)"));
        // Calls the form of the routine that takes an order's year and number, directly and not
        // through one of the editor's texts.
        database->runBlock(
            QStringLiteral("CALL pkg_item_entrada.gera_item_entrada(:nota, :ano, :ordem)"),
            db::Binds{{QStringLiteral("nota"), kNota},
                      {QStringLiteral("ano"), 2026},
                      {QStringLiteral("ordem"), c.ordem}});
        // an order linked to another document gives nothing
        EXPECT_EQ(itens(), QString::fromUtf8(c.itens));
    }
}

// ---------------------------------------------------------------------------------------------
// Related documents, freight cost, and the call log
// ---------------------------------------------------------------------------------------------

TEST_F(PackagesTest, referencedIsOneExactlyWithRelatedDocuments)
{
    const QString sql = QString::fromUtf8(header::sql::Q_VerificaNotasReferenciadas);
    const db::Binds nota{{QStringLiteral("sequencial_nota_entrada"), kNota}};
    EXPECT_EQ(database->value(sql, nota).toInt(), 0);
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, nota_entrada_relacionada, tipo) VALUES (1, 502, 501, 'E')"));
    EXPECT_EQ(database->value(sql, nota).toInt(), 0) << "a document that references this one";
    // Now document 501 is the owner of the row and no longer just its target, which turns the
    // answer to 1. An outgoing related document is enough.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, nota_saida_relacionada, tipo) VALUES (2, 501, 77, 'S')"));
    EXPECT_EQ(database->value(sql, nota).toInt(), 1);
}

TEST_F(PackagesTest, freightCostLeavesTheDistribution)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada, "
        "valor, origem) VALUES (1, 501, 10, 'M')"));
    // The count afterwards covers the whole table, so the one typed row must be neither removed
    // nor joined by a generated one.
    database->runBlock(QString::fromUtf8(header::sql::GeraCustoNotaFrete),
                       db::Binds{{QStringLiteral("sequencial_nota"), kNota}});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada_custo")), 1);
}

// Each routine logs its name, its arguments and the caller's transaction; none commits, so a
// rollback of the caller takes its rows and its log away.
TEST_F(PackagesTest, callsAreLoggedInTheCallersTransactionAndCommitNothing)
{
    struct Caso
    {
        const char *chamada;
        const char *rotina;
        // The arguments exactly as the log stores them, joined by a comma and a space.
        const char *argumentos;
    };
    const Caso casos[] = {
        {"CALL pkg_tributacao_entrada.gera_tributacao_item(501)",
         "pkg_tributacao_entrada.gera_tributacao_item", "501"},
        {"CALL pkg_item_entrada.gera_item_entrada(501)", "pkg_item_entrada.gera_item_entrada",
         "501"},
        {"CALL pkg_item_entrada.gera_item_entrada(501, 2026, 7)",
         "pkg_item_entrada.gera_item_entrada", "501, 2026, 7"},
        {"CALL pkg_nota_entrada_custo.gera_custo_nota_frete(501)",
         "pkg_nota_entrada_custo.gera_custo_nota_frete", "501"},
        {"SELECT pkg_nota_entrada.verificanotareferenciada(501)",
         "pkg_nota_entrada.verificanotareferenciada", "501"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chamada);
        // Leaves the log empty before the call, so the entry checked and the zero count after the
        // rollback concern this case alone.
        tests::adminExec(QStringLiteral("DELETE FROM norva.chamada_pacote"));
        // Gives the routines something to write: the item can produce tax lines, and order 2026/7
        // can produce an item for material 20. Without these rows the counts after the rollback
        // would hold even for a routine that commits.
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
            "codigo_natureza_operacao, base_calculo_icms) VALUES (900001, 501, 1101, 10);"
            "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, "
            "ano_ordem_compra,"
            "  numero_ordem_compra) VALUES (501, 2026, 7);"
            "INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, "
            "codigo_material,"
            "  quantidade, valor_unitario) VALUES (2026, 7, 20, 1, 1)"));
        {
            db::Transaction t(*database);
            // Read inside the transaction and before the call, so a routine that logged under
            // another transaction would show a different number.
            const QVariant txid = database->value(QStringLiteral("SELECT txid_current()"));
            const QString chamada = QString::fromUtf8(c.chamada);
            // A function is run through value() and a procedure through exec(); in both cases only
            // the side effects matter here.
            if (chamada.startsWith(QStringLiteral("SELECT")))
                (void)database->value(chamada);
            else
                (void)database->exec(chamada);
            // Has to run before the rollback and on the same connection, since the log entry is
            // not committed and no other session could see it.
            tests::expectLoggedCall(*database, c.rotina, c.argumentos, txid);
            t.rollback();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada")), 0);
        // The one row left is item 900001, prepared above; an item generated for material 20 must
        // have gone with the rollback.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada")), 1);
        // The prepared rows were not part of the rolled back transaction, so they are removed by
        // hand. Left in place, they would add to those of the next case and spoil its counts.
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_mat.item_entrada; DELETE FROM norva_mat.ordem_compra_entregue;"
            "DELETE FROM norva_mat.item_compra"));
    }
}

// A session only reads the log and the switch: no user can switch a routine off or forge a call.
TEST_F(PackagesTest, sessionsOnlyReadTheLogAndTheSwitch)
{
    const char *escritas[] = {
        "INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES ('x', 'y')",
        "DELETE FROM norva.falha_pacote",
        "INSERT INTO norva.chamada_pacote (rotina, transacao) VALUES ('x', 1)",
        "DELETE FROM norva.chamada_pacote",
    };
    for (const char *sql : escritas) {
        SCOPED_TRACE(sql);
        // Each statement runs on the session the application would use, and must be refused by the
        // server.
        EXPECT_THROW((void)database->exec(QString::fromUtf8(sql)), db::Error);
    }
    // Reading still works after the refused writes, and the attempted switch row was not stored.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva.falha_pacote")), 0);
}

// The tab change's blocks commit on their own: another session sees what they wrote.
TEST_F(PackagesTest, blockCommitsWhatItWrote)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
        "codigo_natureza_operacao, base_calculo_icms) VALUES (900001, 501, 1101, 10)"));
    // The update is left pending in an open transaction on purpose, to show what the block does to
    // work its caller has not committed yet.
    db::Transaction t(*database);
    (void)database->exec(QStringLiteral("UPDATE norva_mat.nota_entrada SET observacoes = "
                                        "'pendente' WHERE sequencial_nota_entrada = 501"));
    database->runBlock(QString::fromUtf8(header::sql::GeraTributacaoItem),
                       db::Binds{{QStringLiteral("sequencial_nota"), kNota}});
    // The other session sees only committed rows. One CFOP with one taxation type and no ISS gives
    // the four lines of tax types 1 to 4.
    EXPECT_EQ(tests::valueInOtherSession(
                  QStringLiteral("SELECT count(*) FROM norva_mat.tributacao_entrada WHERE "
                                 "sequencial_nota_entrada = 501"))
                  .toInt(),
              4);
    // The caller's own update was committed along with the block's rows. Code that runs such a
    // block inside a transaction can no longer roll back what it did before.
    EXPECT_EQ(
        tests::valueInOtherSession(QStringLiteral("SELECT observacoes FROM norva_mat.nota_entrada "
                                                  "WHERE sequencial_nota_entrada = 501"))
            .toString(),
        QStringLiteral("pendente"));
    // t is still in scope, but the commit inside the block has already ended its transaction on
    // the connection.
    EXPECT_FALSE(database->inTransaction());
}

} // namespace
