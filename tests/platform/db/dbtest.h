#pragma once

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

#include <memory>

// A connection of the test login to the binary's database, named "Data_Base".
class DbTest : public ::testing::Test
{
protected:
    void SetUp() override { db = tests::openDatabase(); }
    void TearDown() override { db.reset(); }

    // Opens a query on db with sql.
    std::unique_ptr<db::Query> open(const QString &sql)
    {
        auto q = std::make_unique<db::Query>(*db);
        q->setSql(sql);
        q->open();
        return q;
    }

    std::unique_ptr<db::Database> db;
};
