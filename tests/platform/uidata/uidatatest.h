/*
 * Sets up the common ground for tests of data-bound controls: a connection, an open query on it, a
 * data source on the query and an empty form, built in that order and released in reverse.
 * Exceptions reaching the application handler are kept as texts for the tests to compare. A
 * derived test calls the base SetUp first, adds its controls and then shows the form.
 */
#pragma once

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A small form over a TEMP table of suppliers: three rows, cached updates, pt_BR locale.
class UiDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is saved here and put back in
        // TearDown.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // A temporary table is seen only by the session that created it, so the query must use
        // this same connection.
        db = tests::openDatabase();
        (void)db->exec(QStringLiteral(
            "CREATE TEMP TABLE fornecedor_teste (codigo numeric PRIMARY KEY, nome varchar(40), "
            "valor numeric(12,2), ativo varchar(1), tipo varchar(1), data timestamp(0), empresa "
            "numeric)"));
        (void)db->exec(QStringLiteral("INSERT INTO fornecedor_teste VALUES "
                                      "(1001, 'FORNECEDOR A', 1234.56, 'S', 'F', '2026-12-16', 1), "
                                      "(1002, 'FORNECEDOR B', 10, 'N', 'J', '2026-01-02', 2), "
                                      "(1003, 'FORNECEDOR C', NULL, 'S', 'F', NULL, 1)"));
        q = std::make_unique<db::Query>(*db);
        q->setObjectName(QStringLiteral("Q_Fornecedor"));
        q->setSql(QStringLiteral("SELECT codigo, nome, valor, ativo, tipo, data, empresa FROM "
                                 "fornecedor_teste ORDER BY codigo"));
        q->setCachedUpdates(true);
        q->open();
        ds = std::make_unique<db::DataSource>();
        ds->setDataSet(q.get());
        form = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Teste"));
        form->resize(700, 400);
        errors.clear();
        // The handler captures this fixture, so TearDown has to remove it before the object dies.
        ui::setApplicationExceptionHandler(
            [this](QObject *, std::exception_ptr e) { errors << ui::exceptionMessage(e); });
    }
    void TearDown() override
    {
        ui::setApplicationExceptionHandler({});
        // Users go before what they use: controls refer to the data source, which refers to the
        // query, which runs on the connection.
        form.reset();
        ds.reset();
        q.reset();
        db.reset();
        QLocale::setDefault(m_locale);
    }
    void showForm()
    {
        form->show();
        form->activateWindow();
        // Lets the pending show and activation events run before a test sends clicks or sets the
        // focus.
        QApplication::processEvents();
    }

    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<db::DataSource> ds;
    std::unique_ptr<ui::Form> form;
    QStringList errors;

private:
    QLocale m_locale;
};
