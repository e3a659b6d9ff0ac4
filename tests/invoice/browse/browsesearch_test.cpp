// The field search of the three tabs: every operator on every field with bound values, the
// number checks, the key search that ignores dates and situations.
#include "fixture.h"

#include <invoice/browse/browsesearch.h>

#include <platform/db/database.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <QDate>
#include <gtest/gtest.h>

namespace {

using namespace browse;

// Runs the searches of the three tabs against the fixture database and reads back the rows they
// leave in the dataset or query passed in. The fixture is loaded once for the suite, while each
// test opens its own connection and takes today's date from it. A test builds a request, hands it
// to a search together with the tab's base statement, then checks the returned condition, the open
// state or one column of the result.
class BrowseSearch : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { browsetest::loadFixture(); }
    void SetUp() override
    {
        // The day comes from the database server, whose clock may differ from the test machine's.
        // It has to be read before request(), which counts its period from it.
        m_db = tests::openDatabase();
        m_today = m_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)"))
                      .toDateTime()
                      .date();
    }
    // Starts from the widest ordinary search, with all situations on and the 60 days up to today,
    // so that field, operator and text alone decide what is left out.
    SearchRequest request(SearchField field, SearchOperator op, const QString &text) const
    {
        SearchRequest r;
        r.field = field;
        r.op = op;
        r.text = text;
        r.flags = SituationFlags::all();
        r.dataInicial = m_today.addDays(-60);
        r.dataFinal = m_today;
        return r;
    }
    static QString column(db::Query &q, const char *name)
    {
        QStringList v;
        // Starts at the first row wherever the cursor stands, and leaves the query at its end.
        for (q.first(); !q.eof(); q.next())
            v << q.fieldByName(QLatin1String(name)).asString();
        // Sorted as text, so results don't depend on the statement's row order. Expected lists
        // must follow the same order: 1100 comes before 120.
        std::sort(v.begin(), v.end());
        return v.join(QLatin1Char(','));
    }

    std::unique_ptr<db::Database> m_db;
    QDate m_today;
};

// Both lists are written out by hand, so a new operator or field is covered only once it is added
// here.
const SearchOperator kOperators[] = {
    SearchOperator::Contendo, SearchOperator::Iniciado,   SearchOperator::Finalizado,
    SearchOperator::Igual,    SearchOperator::Menor,      SearchOperator::MenorIgual,
    SearchOperator::Maior,    SearchOperator::MaiorIgual, SearchOperator::Diferente};
const SearchField kFields[] = {SearchField::Documento, SearchField::ChaveAcesso,
                               SearchField::CodigoEmitente, SearchField::CpfCnpjEmitente,
                               SearchField::NomeEmitente};

TEST_F(BrowseSearch, EveryOperatorOnEveryFieldOfEveryTabRunsWithAQuoteInTheValue)
{
    NotaEntradaDataSet data(Generation::Unified, nullptr);
    // Read once before the loop, so that every pass starts from the same statement, whatever the
    // dataset holds by then.
    const QString notas = data.notaEntrada().sql().text();
    db::Query importa(*m_db);
    db::Query multi(*m_db);
    for (SearchField field : kFields) {
        for (SearchOperator op : kOperators) {
            SCOPED_TRACE(searchFieldCaption(field).toStdString() + " operator " +
                         std::to_string(int(op)));
            // The text does two jobs: its quote would break a statement that pasted it in, and its
            // letter makes it no number for the numeric fields.
            const SearchRequest r = request(field, op, QStringLiteral("O'12"));
            const bool numeric =
                field == SearchField::Documento || field == SearchField::CodigoEmitente;
            const SearchCondition a = searchNotasEntrada(data, notas, r);
            const SearchCondition b = searchImportaXml(importa, importaXmlSql(), 1, r);
            const SearchCondition c = searchMultiCte(multi, multiCteSql(), r);
            for (const SearchCondition *s : {&a, &b, &c}) {
                // A numeric field refuses the text under every operator, including those that
                // compare the number as text, such as Contendo.
                EXPECT_EQ(s->valid, !numeric);
                EXPECT_FALSE(s->sql.contains(QStringLiteral("O'12"))) << "the value is bound";
            }
            if (numeric) {
                EXPECT_EQ(a.message,
                          QStringLiteral("Conteúdo digitado é inválido para pesquisar o campo \"") +
                              searchFieldCaption(field) + QStringLiteral("\"."));
                // A refused search must also leave no earlier result open: CodigoEmitente comes
                // after ChaveAcesso in kFields, whose searches have just opened these same
                // queries.
                EXPECT_FALSE(data.notaEntrada().isActive());
                EXPECT_FALSE(importa.isActive());
                continue;
            }
            EXPECT_TRUE(data.notaEntrada().isActive());
            EXPECT_TRUE(importa.isActive());
            EXPECT_TRUE(multi.isActive());
        }
    }
}

TEST_F(BrowseSearch, ValuesFindTheirDocuments)
{
    NotaEntradaDataSet data(Generation::Unified, nullptr);
    const QString notas = data.notaEntrada().sql().text();
    // The number cases tell text from numeric comparison. Contendo "12" finds 120, 1212 and 912 by
    // their digits. MenorIgual "300" finds only 120 and 300; compared as text, 1100 and 1212 would
    // also come before "300".
    struct Case
    {
        const char *name;
        SearchField field;
        SearchOperator op;
        const char *text;
        const char *expected;
    } cases[] = {
        {"number compared as text", SearchField::Documento, SearchOperator::Contendo, "12",
         "120,1212,912"},
        {"number begins", SearchField::Documento, SearchOperator::Iniciado, "12", "120,1212"},
        {"number ends", SearchField::Documento, SearchOperator::Finalizado, "12", "1212,912"},
        {"number compared as number", SearchField::Documento, SearchOperator::MenorIgual, "300",
         "120,300"},
        {"name with a quote", SearchField::NomeEmitente, SearchOperator::Contendo, "D'AVILA",
         "1100,120,1212"},
        {"customer stands in for the supplier", SearchField::NomeEmitente, SearchOperator::Igual,
         "MERCADO O'HARA", "912"},
        {"formatted CNPJ by its digits", SearchField::CpfCnpjEmitente, SearchOperator::Igual,
         "34.567.890/0001-17", "912"},
        {"issuer code", SearchField::CodigoEmitente, SearchOperator::Igual, "20", "912"},
        {"empty text: no field condition", SearchField::NomeEmitente, SearchOperator::Igual, "  ",
         "1100,120,1212,300,400,500,600,700,800,912"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SearchCondition s =
            searchNotasEntrada(data, notas, request(c.field, c.op, QString::fromUtf8(c.text)));
        // Stops here on a refusal, since there would be no rows of this search to compare.
        ASSERT_TRUE(s.valid);
        EXPECT_EQ(column(data.notaEntrada(), "NOTA_ENTRADA"), QLatin1String(c.expected));
    }
}

TEST_F(BrowseSearch, KeySearchIgnoresDatesAndSituationsOnEveryTab)
{
    NotaEntradaDataSet data(Generation::Unified, nullptr);
    // The key is typed with punctuation, here a hyphen and dots further down, and must still be
    // found.
    SearchRequest r =
        request(SearchField::ChaveAcesso, SearchOperator::Contendo, QStringLiteral("0000-01000"));
    // Every situation is off and the period is cut to yesterday. Document 1000 is also missing
    // from the full 60-day list in ValuesFindTheirDocuments, so the key alone brings it up.
    r.flags = SituationFlags{false, false, false, false, false, false, false, false};
    r.dataInicial = r.dataFinal = m_today.addDays(-1);
    searchNotasEntrada(data, data.notaEntrada().sql().text(), r);
    EXPECT_EQ(column(data.notaEntrada(), "NOTA_ENTRADA"), QStringLiteral("1000"));

    db::Query importa(*m_db);
    // Only the text changes; the request keeps the narrowed period and the cleared situations for
    // this tab too.
    r.text = QStringLiteral("...0088.100");
    searchImportaXml(importa, importaXmlSql(), 1, r);
    EXPECT_EQ(column(importa, "NNF"), QStringLiteral("88"));
    // Without a key the period applies; a key already entered (1212) and company 2's row are left
    // out.
    searchImportaXml(importa, importaXmlSql(), 1,
                     request(SearchField::ChaveAcesso, SearchOperator::Contendo, QString()));
    EXPECT_EQ(column(importa, "NNF"), QStringLiteral("77"));
    // The comma is the decimal separator of one value, not the one column() puts between rows.
    EXPECT_EQ(column(importa, "VALORTOTAL"), QStringLiteral("321,45"));
    EXPECT_EQ(column(importa, "NOMEEMITENTE"), QStringLiteral("BOA VISTA PECUARIA"));

    db::Query multi(*m_db);
    searchMultiCte(multi, multiCteSql(),
                   request(SearchField::Documento, SearchOperator::Contendo, QString()));
    // With empty text the period still applies, and one row of each type is expected.
    EXPECT_EQ(column(multi, "TIPO"), QStringLiteral("MultiCTe,MultiCTe Complementar"));
    searchMultiCte(
        multi, multiCteSql(),
        request(SearchField::ChaveAcesso, SearchOperator::Finalizado, QStringLiteral("99")));
    EXPECT_EQ(column(multi, "CTE_NUMERO"), QStringLiteral("99"));
}

} // namespace
