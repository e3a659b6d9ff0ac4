/*
 * Runs the report tests with a QApplication and the shared database environment in place.
 */
#include <tests/support/db_environment.h>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tests::DbEnvironment);
    return RUN_ALL_TESTS();
}
