// Every SQL text of the header editor and of its close and reopen, as the database layer sends it,
// is accepted by the server against the template: a wrong table or column, a missing package
// routine or a type the server cannot settle fails here instead of on the screen.
#include "preparedtexts.h"

#include <invoice/header/attachments/anexossql.h>
#include <invoice/header/close/fechamentosql.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/equipment/historicosql.h>
#include <invoice/header/freight/fretesql.h>
#include <invoice/header/invoices/invoicessql.h>
#include <invoice/header/related/referenciadosql.h>
#include <invoice/header/related/relacionadossql.h>
#include <invoice/header/returns/returnssql.h>
#include <invoice/subforms/documentossql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/sqlparser.h>
#include <platform/db/updatesql.h>

#include <libpq-fe.h>

#include <QSet>
#include <QString>

#include <memory>
#include <string>

namespace {

// Exercises the header editor's SQL on a real database, over a connection opened anew for each
// test. The first tests hand whole lists of texts to a shared prepare check; the later ones
// execute them, taking an item row through insert, change and delete, then opening two tax grids
// under different parameters. Starting rows are written with tests::adminExec rather than through
// the fixture's connection. Each executing test first clears the rows its result depends on, so
// leftovers of an earlier run do not matter.
class HeaderSqlTest : public ::testing::Test
{
protected:
    void SetUp() override { database = tests::openDatabase(); }
    std::unique_ptr<db::Database> database;
};

TEST_F(HeaderSqlTest, everyTextPreparesAgainstTheTemplate)
{
    // The source location is evaluated at this call, so it names this test and not a line inside a
    // helper.
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::sql::allTexts());
}

TEST_F(HeaderSqlTest, everyTextOfTheRelatedDocumentsPreparesAgainstTheTemplate)
{
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::relacionadossql::allTexts());
}

TEST_F(HeaderSqlTest, everyLookupOfTheReferencedDocumentsEditorPrepares)
{
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::referenciadosql::allTexts());
}

TEST_F(HeaderSqlTest, everyTextOfTheReturnReportsPreparesAgainstTheTemplate)
{
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::returnssql::allTexts());
}

TEST_F(HeaderSqlTest, everyTextOfTheHistoryFreightInvoicesAndAttachmentsTabsPrepares)
{
    // The loop holds the addresses of the four lists, so nothing is copied. This needs every
    // allTexts() here to return a reference, and all four lists to have the same type.
    for (const auto *texts : {&header::historicosql::allTexts(), &header::fretesql::allTexts(),
                              &header::invoicessql::allTexts(), &header::anexossql::allTexts()})
        dbtest::expectTextsPrepare(database->connection(std::source_location::current()), *texts);
}

TEST_F(HeaderSqlTest, everyTextOfTheRelatedDocumentsSubFormPreparesAgainstTheTemplate)
{
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               subforms::documentossql::allTexts());
}

TEST_F(HeaderSqlTest, everyTextOfTheCloseAndReopenPreparesAgainstTheTemplate)
{
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               header::fechamentosql::allTexts());
}

// The item dataset writes through its update object as the item editor expects: nulls of the
// quantities, values and rates stored as 0, the ICMS situation from the situation code on insert
// and from its own field on change, the rates kept twice, the released tax values from the query's
// "1" columns, the keys written once.
TEST_F(HeaderSqlTest, itemRowsWrittenThroughTheirUpdateObject)
{
    // The items of document 701 go before the document itself, which is then created anew, so the
    // first round starts without item rows. Material 5 and warehouse 7 may already be there from
    // other tests, which is why they are inserted with ON CONFLICT DO NOTHING.
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 701;"
        "DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 701;"
        "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada) VALUES (701);"
        // the item query reads only items of an existing material and warehouse
        "INSERT INTO norva_mat.material (codigo_material, nome) VALUES (5, 'Parafuso')"
        "  ON CONFLICT DO NOTHING;"
        "INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, descricao) VALUES (7, 'Central')"
        "  ON CONFLICT DO NOTHING"));
    // q is given the address of upd below, so upd has to be declared first: locals are destroyed
    // in reverse order and q goes before the object it points to.
    db::UpdateSql upd;
    upd.setInsertSql(QString::fromUtf8(header::sql::Upd_Item_Entrada.insertSql));
    upd.setModifySql(QString::fromUtf8(header::sql::Upd_Item_Entrada.modifySql));
    upd.setDeleteSql(QString::fromUtf8(header::sql::Upd_Item_Entrada.deleteSql));
    db::Query q(*database);
    q.setSql(QString::fromUtf8(header::sql::Q_Item_Entrada));
    // With cached updates on, each round below has to end with applyUpdates and commitUpdates
    // before the table is checked.
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    // Closing and opening again makes each round start from the row the server holds, not from the
    // copy edited in the round before.
    const auto reopen = [&] {
        q.close();
        q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(701);
        q.open();
    };
    // Reads the row with a query of its own, apart from q, so the check sees what reached the
    // table and not what the dataset remembers.
    const auto stored = [&](const QString &columns) {
        return database
            ->value(QStringLiteral("SELECT concat_ws('/', %1) FROM norva_mat.item_entrada "
                                   "WHERE sequencial_item_entrada = 910001")
                        .arg(columns))
            .toString()
            .toStdString();
    };
    // concat_ws skips nulls, which would shift the values after them. The columns where null is a
    // possible outcome are therefore wrapped in coalesce, and -1 in the expected text means null,
    // as distinct from a stored 0.
    const QString columns = QStringLiteral(
        "sequencial_material, situacao_tributaria_icms, icms, coalesce(aliquota_icms_nfe, -1), "
        "coalesce(ipi, -1), coalesce(aliquota_ipi_nfe, -1), quantidade, "
        "coalesce(operacao_st_dief, -1), liberado_valor_icms_nfe, coalesce(liberado_valor_ipi_nfe, "
        "-1)");
    reopen();
    q.append();
    // Several values are chosen to show which field a column is fed from. The situation fields
    // differ, 000 against 090, and 000 must be stored. The released ICMS value is set in its "1"
    // field and arrives as 1, while the released IPI value is set in the plain field and stays
    // null, shown as -1.
    const QVariantMap novo{{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 910001},
                           {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 701},
                           {QStringLiteral("SEQUENCIAL_MATERIAL"), 33},
                           {QStringLiteral("CODIGO_MATERIAL"), 5},
                           {QStringLiteral("CODIGO_ALMOXARIFADO"), 7},
                           {QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), QStringLiteral("000")},
                           {QStringLiteral("SITUACAO_TRIBUTARIA_ICMS"), QStringLiteral("090")},
                           {QStringLiteral("ICMS"), 12},
                           {QStringLiteral("OPERACAO_ST_DIEF"), 10},
                           {QStringLiteral("LIBERADO_VALOR_ICMS_NFE1"), 1},
                           {QStringLiteral("LIBERADO_VALOR_IPI_NFE"), 1}};
    // QVariantMap iterates by key, so the fields are set in alphabetical order, not in the order
    // written above.
    for (auto it = novo.begin(); it != novo.end(); ++it)
        q.fieldByName(it.key()).setValue(it.value());
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    // the insert writes the DIEF operation the save computed, as the modify does
    EXPECT_EQ(stored(columns), "33/000/12.0000/12.0000/0.0000/-1/0.0000/10/1/-1");

    reopen();
    // The edit below needs the inserted row as the current one, so the test stops here if the
    // query does not return it.
    ASSERT_EQ(q.rowCount(), 1);
    q.edit();
    q.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_ICMS")).setValue(QStringLiteral("040"));
    q.fieldByName(QStringLiteral("OPERACAO_ST_DIEF")).setValue(10);
    // The emptied ICMS is stored as 0 in icms, while its second copy, aliquota_icms_nfe, becomes
    // null and shows as -1. The IPI rate of 5 set next lands in both of its columns.
    q.fieldByName(QStringLiteral("ICMS")).setValue(QVariant());
    q.fieldByName(QStringLiteral("IPI")).setValue(5);
    // This change must not reach the table: the expected text still starts with 33, because the
    // modify statement leaves this key alone.
    q.fieldByName(QStringLiteral("SEQUENCIAL_MATERIAL")).setValue(44);
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(stored(columns), "33/040/0.0000/-1/5.0000/5.0000/0.0000/10/1/0");

    // The count after the delete goes by document and not by item number, so it also proves that
    // the earlier rounds left no second row.
    reopen();
    q.deleteRecord();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(database
                  ->value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada "
                                         "WHERE sequencial_nota_entrada = 701"))
                  .toInt(),
              0);
}

// The two tax grids split the document's lines by the freight flag and the company's country.
class TributacaoGridsTest : public HeaderSqlTest
{
protected:
    void SetUp() override
    {
        // The base opens the connection that tipos() uses.
        HeaderSqlTest::SetUp();
        // The tax lines, tax types and configuration are emptied entirely, not just for document
        // 601, so the names and the country come only from rows inserted by this fixture or its
        // tests.
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_mat.tributacao_entrada; DELETE FROM norva.config_norva;"
            "DELETE FROM norva_fis.tipo_imposto;"
            "DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 601;"
            "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada) VALUES (601);"
            "INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao) VALUES"
            " (1, 'ICMS'), (2, 'IPI'), (3, 'PIS'), (4, 'COFINS'), (5, 'IRRF'), (11, 'ISS');"
            // one line of taxation type 1 per tax type, and an ICMS line of a type outside 1..5
            "INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada,"
            "  sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao) VALUES"
            " (801, 601, 1, 1), (802, 601, 2, 1), (803, 601, 3, 1), (804, 601, 4, 1),"
            " (805, 601, 5, 1), (806, 601, 11, 1), (807, 601, 1, 6);"));
    }
    // The tax types listed, in the list's order.
    QString tipos(const char *text, const QVariantMap &params, const QString &coluna)
    {
        db::Query q(*database);
        q.setSql(QString::fromUtf8(text));
        // Both grid texts take the document under this name; params carries only what differs
        // between them.
        q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(601);
        q.setParamValues(params);
        q.open();
        QStringList out;
        // No sorting is done here, so the expected lists also check the order the query gives. A
        // grid without rows yields an empty string.
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(coluna).asString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(TributacaoGridsTest, mainGridByFreightFlagAndCountry)
{
    struct Caso
    {
        const char *pais; // configuration row's country, or none
        // A QVariant rather than an int, so that a case can pass a null flag.
        QVariant frete;
        const char *tipos;
    };
    const Caso casos[] = {
        {"1058", 0, "COFINS,ICMS,IPI,ISS,PIS"},          {"1058", 1, "COFINS,ICMS,IPI,PIS"},
        {"1058", QVariant(), "COFINS,ICMS,IPI,ISS,PIS"}, {"5860", 0, "COFINS,IPI,ISS,IVA,PIS"},
        {nullptr, 0, "COFINS,ICMS,IPI,ISS,PIS"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 frete %2")
                         .arg(QString::fromUtf8(c.pais ? c.pais : "-"), c.frete.toString())
                         .toStdString());
        // Each case starts without a configuration row, so the country of the case before cannot
        // remain; a null pais leaves the table empty.
        tests::adminExec(QStringLiteral("DELETE FROM norva.config_norva"));
        if (c.pais)
            tests::adminExec(QStringLiteral("INSERT INTO norva.config_norva (codigo_pais_empresa) "
                                            "VALUES (%1)")
                                 .arg(QString::fromUtf8(c.pais)));
        EXPECT_EQ(tipos(header::sql::Q_Grid_Tributacao, {{QStringLiteral("frete"), c.frete}},
                        QStringLiteral("TIPO_IMPOSTO")),
                  QString::fromUtf8(c.tipos));
    }
}

TEST_F(TributacaoGridsTest, otherTaxesByCountryAndFreightFlag)
{
    struct Caso
    {
        int pais;
        int frete;
        const char *tipos;
    };
    // Here the country is a parameter and the configuration row is not set. For country 55 the
    // flag adds tax type 11, the ISS that the main grid drops under the same flag; country 600
    // lists all six types. The codes come in numeric order, 5 before 11.
    const Caso casos[] = {{55, 0, "5"}, {55, 1, "5,11"}, {600, 0, "1,2,3,4,5,11"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 frete %2").arg(c.pais).arg(c.frete).toStdString());
        EXPECT_EQ(
            tipos(header::sql::Q_Outra_Tributacao,
                  {{QStringLiteral("codigo_pais"), c.pais}, {QStringLiteral("frete"), c.frete}},
                  QStringLiteral("codigo_tipo_imposto")),
            QString::fromUtf8(c.tipos));
    }
}

} // namespace
