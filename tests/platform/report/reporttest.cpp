/*
 * Builds the fixture the report tests run on: a page header, a column header, a detail band bound
 * to three query columns and a page footer. SetUp leaves the report without data, so a test calls
 * openRows to give the detail its rows, and textsOf then flattens a finished document into one
 * string to compare.
 */
#include "reporttest.h"

void ReportTest::SetUp()
{
    db = tests::openDatabase();
    q = std::make_unique<db::Query>(*db);
    rep = std::make_unique<report::Report>(nullptr, QStringLiteral("Relatorio"));
    // A fixed print time keeps the Emissao text the same on every run.
    rep->setPrintDateTime(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 5)));
    header = new report::Band(rep.get(), report::BandKind::PageHeader, QStringLiteral("Cabecalho"));
    header->setHeight(30);
    new report::Label(header, QStringLiteral("Titulo"), QStringLiteral("Cabeçalho"));
    columns =
        new report::Band(rep.get(), report::BandKind::ColumnHeader, QStringLiteral("Colunas"));
    columns->setHeight(20);
    new report::Label(columns, QStringLiteral("TituloNumero"), QStringLiteral("Número"));
    detail = new report::Band(rep.get(), report::BandKind::Detail, QStringLiteral("Detalhe"));
    detail->setHeight(20);
    auto *n = new report::DBText(detail, QStringLiteral("Numero"));
    n->setDataField(QStringLiteral("N"));
    auto *nome = new report::DBText(detail, QStringLiteral("Nome"));
    nome->setDataField(QStringLiteral("NOME"));
    nome->setLeft(100);
    auto *valor = new report::DBText(detail, QStringLiteral("Valor"));
    valor->setDataField(QStringLiteral("VALOR"));
    valor->setMask(QStringLiteral(",0.00"));
    valor->setBounds(300, 0, 100, 17);
    valor->setAutoSize(false);
    valor->setAlignment(Qt::AlignRight);
    footer = new report::Band(rep.get(), report::BandKind::PageFooter, QStringLiteral("Rodape"));
    footer->setHeight(20);
    auto *page =
        new report::SysData(footer, QStringLiteral("Pagina"), report::SysDataKind::PageNumber);
    page->setText(QStringLiteral("Página "));
    auto *count =
        new report::SysData(footer, QStringLiteral("Paginas"), report::SysDataKind::PageCount);
    count->setText(QStringLiteral("de "));
    count->setLeft(100);
    auto *when =
        new report::SysData(footer, QStringLiteral("Emissao"), report::SysDataKind::DateTime);
    when->setLeft(300);
}

void ReportTest::TearDown()
{
    // Released from the user to the used: the report points at the query, and the query was built
    // on the database.
    rep.reset();
    q.reset();
    db.reset();
}

void ReportTest::openRows(int rows)
{
    // Closed first so that a test can call openRows again with another row count.
    q->close();
    // Row 12 gives 'Item 12', 12006, 2026-12-13 and group 1; the integer division puts rows 1 to 9
    // in group 0.
    q->setSql(
        QStringLiteral(
            "SELECT n, 'Item ' || n AS nome, CAST(n * 1000.5 AS numeric) AS valor, "
            "CAST(DATE '2026-12-01' + n AS timestamp) AS data, CAST(n / 10 AS integer) AS grupo "
            "FROM generate_series(1, %1) AS n ORDER BY n")
            .arg(rows));
    q->open();
    rep->setDataSet(q.get());
}

// Commas join texts within a page and bars join pages, so "1,2|3" is two pages; a page without the
// printable leaves an empty place.
QString ReportTest::textsOf(const report::Document &document, const QString &name)
{
    QStringList pages;
    for (const report::Page &page : document.pages)
        pages << page.textsOf(name).join(u',');
    return pages.join(u'|');
}
