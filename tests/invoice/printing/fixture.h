#pragma once

// Documents for the layouts: companies 1, 4, 5 and 7 and one category, three suppliers (a CNPJ, a
// CPF with a rural property, a 12-digit tax id), a customer, a carrier, thirty materials and the
// title species. Each test document is written with its own key by insertDocument. PrintingTest
// lends the layouts a printer as a caller does.

#include <platform/db/database.h>
#include <platform/dotmatrix/printer.h>

#include <tests/support/ui_scripteddialogs.h>

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace printingtest {

/// The shared rows, written once per binary.
void loadBase();

struct Document
{
    int key;
    int company = 1;
    int supplier = 10; ///< 0: none (the document names a customer instead)
    bool number = true;
    bool carrier = true;
    const char *plate = nullptr; ///< the document's own plate
    bool ruralProperty = false;
    int items = 3;
    /// The first three items leave some numeric boxes at 0 or below (the rest as usual).
    bool zeroAndNegativeValues = false;
    int titles = 2; ///< of species "TIT", 30 characters each as printed; one "ADT" title besides
    QString observation = {};
    /// The document total instead of the products plus the freight.
    std::optional<double> total = {};
};

/// Writes the document with its items and titles (any earlier one of that key is replaced).
void insertDocument(const Document &document);

/// A text of that length, letters and single blanks, ending in a letter.
QString observationOf(int length);

/// The file's text, or "<no file>".
QString readFile(const QString &path);
/// The text of a job that holds the server's time, with that time as "99:99:99".
QString withoutTime(QString text);
/// The file of a job that holds the server's time, with that time as "99:99:99".
QString printedJob(const QString &path);

class PrintingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadBase(); }
    void SetUp() override;
    void TearDown() override;

    QString output(const char *name = "job.txt") const;
    /// A printer as a caller lends it: set-up not shown yet, its job going to output(file).
    std::unique_ptr<dotmatrix::Printer> newPrinter(const char *file = "job.txt");
    /// USO_INTERNO of the document (empty for none or no document).
    QString mark(int key);

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
    std::shared_ptr<ui::test::ScriptedDialogs> m_dialogs =
        std::make_shared<ui::test::ScriptedDialogs>();
    std::shared_ptr<ui::Dialogs> m_previousDialogs;
    QObject m_owner;
    int m_setups = 0;
    bool m_setupAnswer = true;
};

} // namespace printingtest
