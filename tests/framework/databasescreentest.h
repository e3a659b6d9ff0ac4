#pragma once

#include <platform/db/database.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

namespace tests {

/// A screen test whose suite shares one connection named "Data_Base" to the binary's database.
class DatabaseScreenTest : public ui::test::ScreenTest
{
protected:
    static void SetUpTestSuite() { s_db = tests::openDatabase().release(); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    static inline db::Database *s_db = nullptr;
};

} // namespace tests
