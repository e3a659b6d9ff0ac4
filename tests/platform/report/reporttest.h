#pragma once

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/label.h>
#include <platform/report/report.h>
#include <platform/report/sysdata.h>
#include <platform/report/units.h>

#include <tests/support/db_environment.h>
#include <tests/support/pdf.h>

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A report over `rows` generated rows (n, 'Item n', n * 1.5, a date): page header "Cabeçalho",
// column header "Número", a detail of three data texts, a footer "Página n de m".
class ReportTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void openRows(int rows);
    /// Texts of one printable over the whole document, pages joined by "|".
    static QString textsOf(const report::Document &document, const QString &name);

    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<report::Report> rep;
    report::Band *header = nullptr;
    report::Band *columns = nullptr;
    report::Band *detail = nullptr;
    report::Band *footer = nullptr;
};

using tests::pdfPageSize;
using tests::pdfText;
