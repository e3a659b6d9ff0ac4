/*
 * Prepares gtest, the application object and the database environment, in that order, then runs
 * every test.
 */
#include <tests/support/db_environment.h>
#include <tests/support/ui_application.h>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ui::test::ensureApplication();
    ::testing::AddGlobalTestEnvironment(new tests::DbEnvironment);
    return RUN_ALL_TESTS();
}
