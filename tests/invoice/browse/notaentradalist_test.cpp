// Which documents the list shows for each combination of company, situations, dates, key and
// permissions, in both generations.
#include "fixture.h"

#include <invoice/browse/notaentradadataset.h>

#include <platform/db/database.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_localeguard.h>

#include <QDate>
#include <gtest/gtest.h>

namespace {

using browse::Generation;
using browse::SituationFlags;

// The rows are shared by all tests of the suite, so a test that changes them must put them back
// before it ends. The connection and the date are taken anew for each test.
class NotaEntradaList : public ::testing::Test
{
protected:
    // Loading once is enough because these tests mostly read; the one that writes restores its
    // rows itself.
    static void SetUpTestSuite() { browsetest::loadFixture(); }
    void SetUp() override
    {
        m_db = tests::openDatabase();
        // Today comes from the database, the same clock that dated the fixture's rows, so a client
        // in another time zone cannot shift the ranges by a day. The cast makes the value a
        // timestamp, which is then read as a date-time.
        m_today = m_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                      .toDateTime()
                      .date();
    }

    // The keys listed, in ascending order, as "1,2,3".
    static QString keys(db::Query &q)
    {
        QList<int> k;
        // The walk leaves the dataset at its end, so a caller that needs a current row must
        // position it again. An empty list gives an empty string.
        for (q.first(); !q.eof(); q.next())
            k << q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asInteger();
        // Sorting frees the expected texts from the order in which the list shows its rows.
        std::sort(k.begin(), k.end());
        QStringList s;
        for (int v : k)
            s << QString::number(v);
        return s.join(QLatin1Char(','));
    }

    std::unique_ptr<db::Database> m_db;
    QDate m_today;
};

// Builds a set with just the named situations on, through pointers to the flag members:
// only({&SituationFlags::fechada}) asks for closed documents, and an empty list asks for none.
SituationFlags only(std::initializer_list<bool SituationFlags::*> on)
{
    // All eight are switched off explicitly because a default-constructed set already has some
    // situations on.
    SituationFlags f{false, false, false, false, false, false, false, false};
    for (auto m : on)
        f.*m = true;
    return f;
}

TEST_F(NotaEntradaList, SituationsCompanyDatesAndPermissionsSelectTheDocuments)
{
    const SituationFlags firstShowing; // open, divergent, warning, awaiting analysis, analysed
    struct Case
    {
        const char *name;
        Generation generation;
        // 0 stands for every company the login is permitted, not for every company there is:
        // document 13 of company 3 stays out.
        double company;
        SituationFlags flags;
        // Both ends count: with 3 days, documents 4 to 9, entered exactly 3 days ago, are listed,
        // while 2 (5 days) and 3 (10 days) drop out.
        int daysBack;
        bool dateBoxTicked;
        bool eliminarFiltroData;
        // Document 9 is expected both among the divergent ones, by its letter D, and among the
        // closed ones, by its discharge date. The classic list leaves out 7 and 8 even with all
        // flags on.
        const char *expected;
    } cases[] = {
        // 10 is older than 60 days, 15 entered today after midnight, 12 of a category the user
        // may not see, 13 of a company not permitted, 14 from a customer return, 16 of origin X.
        {"unified first showing, every company", Generation::Unified, 0, firstShowing, 60, true,
         false, "1,2,3,7,8,9,11"},
        {"unified company 1", Generation::Unified, 1, firstShowing, 60, true, false,
         "1,2,7,8,9,11"},
        {"unified company 2", Generation::Unified, 2, firstShowing, 60, true, false, "3"},
        {"not permitted company lists nothing", Generation::Unified, 3, SituationFlags::all(), 60,
         true, false, ""},
        {"closed: letter F or discharged", Generation::Unified, 0, only({&SituationFlags::fechada}),
         60, true, false, "4,9"},
        {"cancelled and denied", Generation::Unified, 0,
         only({&SituationFlags::cancelada, &SituationFlags::denegada}), 60, true, false, "5,6"},
        {"analysis situations", Generation::Unified, 0,
         only({&SituationFlags::agAnalise, &SituationFlags::analisado}), 60, true, false, "7,8"},
        {"no situation", Generation::Unified, 0, only({}), 60, true, false, ""},
        {"date range off", Generation::Unified, 1, only({&SituationFlags::aberta}), 60, true, true,
         "1,10,11,15"},
        {"range of 3 days", Generation::Unified, 0, SituationFlags::all(), 3, true, false,
         "1,4,5,6,7,8,9,11"},
        {"classic all flags", Generation::Classic, 0, SituationFlags::all(), 60, true, false,
         "1,2,3,4,5,6,9,11"},
        {"classic date box unticked", Generation::Classic, 0, SituationFlags::all(), 60, false,
         false, "1,2,3,4,5,6,9,10,11,15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dataset for each case keeps parameters and filters of one case from reaching the
        // next.
        browse::NotaEntradaDataSet data(c.generation, nullptr);
        // The callback is installed just for the unticked case; without it the date range applies.
        if (!c.dateBoxTicked)
            data.dateRangeEnabled = [] { return false; };
        data.setListParameters(c.company, c.flags, m_today.addDays(-c.daysBack), m_today);
        if (c.generation == Generation::Unified)
            data.setEliminarFiltroData(c.eliminarFiltroData);
        // Opening comes last, once the parameters and the filter switch are set.
        data.notaEntrada().open();
        EXPECT_EQ(keys(data.notaEntrada()), QLatin1String(c.expected));
    }
}

// A category is open to everyone only when its flag says 0; without a flag it is not.
TEST_F(NotaEntradaList, CategoryWithoutPermissionFlagHidesItsDocuments)
{
    // Document 1 is normally listed, so moving it to a category with a NULL flag makes that flag
    // the only reason for it to vanish.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "utiliza_permissao_usuario, imprime_nota_devolucao)"
        " VALUES (4, 'Sem indicação', NULL, 0);"
        "UPDATE norva_mat.nota_entrada SET sequencial_categoria_entrada = 4 WHERE "
        "sequencial_nota_entrada = 1"));
    for (Generation g : {Generation::Unified, Generation::Classic}) {
        browse::NotaEntradaDataSet data(g, nullptr);
        data.setListParameters(1, SituationFlags::all(), m_today.addDays(-60), m_today);
        data.notaEntrada().open();
        // The text is split before the search because a plain substring search for 1 would also
        // match 11. The check is non-fatal, so the restoring statements below run even when it
        // fails.
        EXPECT_FALSE(keys(data.notaEntrada()).split(QLatin1Char(',')).contains(QLatin1String("1")));
    }
    // The document goes back to category 1 before category 4 is deleted, so no row is left
    // pointing at a missing category.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET sequencial_categoria_entrada = 1 WHERE "
        "sequencial_nota_entrada = 1;"
        "DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada = 4"));
}

// Document 10 is 90 days old, outside the 60-day range, so whether it appears tells if the dates
// were applied.
TEST_F(NotaEntradaList, KeyIgnoresDatesAndSingleDocumentKeepsThem)
{
    for (Generation g : {Generation::Unified, Generation::Classic}) {
        browse::NotaEntradaDataSet data(g, nullptr);
        db::Query &q = data.notaEntrada();
        data.setListParameters(0, SituationFlags::all(), m_today.addDays(-60), m_today);
        q.paramByName(QStringLiteral("CHAVE")).setAsFloat(10);
        q.open();
        EXPECT_EQ(keys(q), QStringLiteral("10"));
        // Back to no key: the date block is on again.
        q.close();
        q.paramByName(QStringLiteral("CHAVE")).setAsFloat(0);
        q.open();
        EXPECT_FALSE(keys(q).split(QLatin1Char(',')).contains(QStringLiteral("10")));
    }
    browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
    db::Query &q = data.notaEntrada();
    data.setListParameters(0, SituationFlags::all(), m_today.addDays(-60), m_today);
    // Unlike CHAVE, this parameter narrows the list within the date range: document 10 gives
    // nothing, while document 1, one day old, is found.
    q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(10);
    q.open();
    EXPECT_EQ(keys(q), QString());
    q.close();
    q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(1);
    q.open();
    EXPECT_EQ(keys(q), QStringLiteral("1"));
}

// The same list opened again sends the statement it sent first, whatever the key and the date
// box did between.
TEST_F(NotaEntradaList, ReopenedListSendsItsFirstStatementAgain)
{
    for (Generation g : {Generation::Unified, Generation::Classic}) {
        SCOPED_TRACE(g == Generation::Unified ? "unified" : "classic");
        browse::NotaEntradaDataSet data(g, nullptr);
        bool ticked = true;
        data.dateRangeEnabled = [&] { return ticked; };
        db::Query &q = data.notaEntrada();
        data.setListParameters(0, SituationFlags::all(), m_today.addDays(-60), m_today);
        // Returns the statement together with the keys listed, so a comparison catches a changed
        // text as well as a changed result. The box is captured by reference and must be set
        // before open().
        auto reopen = [&](bool box, double chave) {
            q.close();
            ticked = box;
            q.paramByName(QStringLiteral("CHAVE")).setAsFloat(chave);
            q.open();
            return q.sql().text() + u'\n' + keys(q);
        };
        const QString first = reopen(true, 0);
        const QString unticked = reopen(false, 0);
        // Without this difference the equalities below would hold even if the date box had no
        // effect.
        EXPECT_NE(unticked, first);
        EXPECT_EQ(reopen(true, 0), first);
        EXPECT_EQ(reopen(true, 0), first);
        EXPECT_EQ(reopen(false, 0), unticked);
        // The result is not compared; the opening by key only disturbs the statement before the
        // next check.
        reopen(true, 10);
        EXPECT_EQ(reopen(true, 0), first);
        reopen(false, 10);
        EXPECT_EQ(reopen(false, 0), unticked);
    }
}

TEST_F(NotaEntradaList, ComputedColumnsOfTheRow)
{
    // The last check compares formatted text with a decimal comma, which depends on the locale, so
    // the guard lives for the whole test.
    ui::test::LocaleGuard locale;
    browse::NotaEntradaDataSet data(Generation::Unified, nullptr);
    db::Query &q = data.notaEntrada();
    data.setListParameters(0, SituationFlags::all(), m_today.addDays(-60), m_today);
    q.open();
    auto row = [&](int key) {
        // EXPECT is used because a fatal assertion cannot stand in a lambda that returns a value.
        EXPECT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), double(key)));
        QStringList v;
        for (const char *f : {"DESCRICAO_SITUACAO", "DESC_SITUACAO", "CODIGO_CLIENTE_FORNECEDOR",
                              "NOME_CLIENTE_FORNECEDOR", "IMPORTADA_D", "MDE", "ULTIMO_EVENTO",
                              "SITUACAO", "CODIGO_PAIS"})
            v << q.fieldByName(QLatin1String(f)).asString();
        return v.join(QLatin1Char('|'));
    };
    // The latest event is the highest id; a discharged "D" reads FECHADA; the customer stands
    // in for a missing supplier; the own NF-e gives the electronic situation; SITUACAO is the
    // document's letter, not the destined row's situation of the same name.
    EXPECT_EQ(row(1), QStringLiteral("ABERTA|Aberta|10|D'AVILA CARNES "
                                     "LTDA|Não|Sim/Confirmado|Confirmação da Operação|A|1058"));
    EXPECT_EQ(row(9), QStringLiteral("FECHADA|Divergências|20|MERCADO O'HARA|Não|||D|1058"));
    EXPECT_EQ(row(2),
              QStringLiteral("DIVERGÊNCIAS|Autorizada|10|D'AVILA CARNES LTDA|Não|||D|1058"));
    EXPECT_EQ(row(3),
              QStringLiteral("ADVERTÊNCIAS|Advertências|11|BOA VISTA PECUARIA|Sim|||V|598"));
    // Reads the row that row(3) just located, so it must stay right after that call: 100 * 3 is
    // shown as 300,00.
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR_TOTAL")).displayText(), QStringLiteral("300,00"));
}

} // namespace
