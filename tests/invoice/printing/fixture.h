#pragma once

// Documents for the layouts: companies 1, 4, 5 and 7 and one category, three suppliers (a CNPJ, a
// CPF with a rural property, a 12-digit tax id), a customer, a carrier, thirty materials and the
// title species. Each test document is written with its own key by insertDocument. PrintingTest
// lends the layouts a printer as a caller does.

#include <invoice/printing/printowner.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/dotmatrix/printer.h>

#include <tests/support/ui_scripteddialogs.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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

/// The company's number table holds these numbers only (none: no row).
void numbers(int company, std::initializer_list<int> stored);

/// Runs step while the sessions may not read the materials (every items query refused).
void withoutMaterialRights(const std::function<void()> &step);

/// A text of that length, letters and single blanks, ending in a letter.
QString observationOf(int length);

/// The file's text, or "<no file>".
QString readFile(const QString &path);
/// The text of a job that holds the server's time, with that time as "99:99:99".
QString withoutTime(QString text);
/// The file of a job that holds the server's time, with that time as "99:99:99".
QString printedJob(const QString &path);

/// A browse as the layouts see it, standing on the document of key: its row steps recorded.
class FakeBrowse : public QObject, public printing::PrintOwner
{
public:
    FakeBrowse(db::Database &db, double key, double customer, double property, double carrier = 0)
        : m_db(db), m_key(key), m_customer(customer), m_property(property), m_carrier(carrier)
    {}
    double printRowKey() const override { return m_key; }
    double printRowCustomer() const override { return m_customer; }
    double printRowCarrier() const override { return m_carrier; }
    double printProperty() const override { return m_property; }
    db::Database &printDatabase() const override { return m_db; }
    void setPrintRowNumber(double number) override
    {
        steps << QStringLiteral("numero %1").arg(number, 0, 'f', 0);
        if (refusePost)
            throw db::Abort();
    }
    void applyPrintRows() override { steps << QStringLiteral("envia"); }
    void cancelPrintRows() override { steps << QStringLiteral("cancela"); }
    void acceptPrintRows() override { steps << QStringLiteral("aceita"); }

    QStringList steps;
    bool refusePost = false;

private:
    db::Database &m_db;
    double m_key;
    double m_customer;
    double m_property;
    double m_carrier;
};

class PrintingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadBase(); }
    void SetUp() override;
    void TearDown() override;

    QString output(const char *name = "job.txt") const;
    /// A printer as a caller lends it: set-up not shown yet, its job going to output(file), its
    /// set-up and preview recorded.
    std::unique_ptr<dotmatrix::Printer> newPrinter(const char *file = "job.txt");
    /// USO_INTERNO of the document (empty for none or no document).
    QString mark(int key);
    QString value(const QString &sql);
    /// NOTA_ENTRADA, USO_INTERNO and ID_PROPRIEDADE_RURAL of the document.
    QString stored(int key);
    /// The company's number table, its numbers in order.
    QString numberTable(int company);
    /// The job's line (1-based) of its first page.
    QString jobLine(int line);

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
    std::shared_ptr<ui::test::ScriptedDialogs> m_dialogs =
        std::make_shared<ui::test::ScriptedDialogs>();
    std::shared_ptr<ui::Dialogs> m_previousDialogs;
    QObject m_owner;
    int m_setups = 0;
    bool m_setupAnswer = true;
    /// Pages of each preview shown, and the preview's answer (true: printed).
    QList<int> m_previews;
    bool m_previewAnswer = true;
};

} // namespace printingtest
