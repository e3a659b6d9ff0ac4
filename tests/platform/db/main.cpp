/*
 * Runs the tests under a Qt application object and the pt_BR locale, handing gtest the database
 * environment to own.
 */
#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tests::DbEnvironment);
    return RUN_ALL_TESTS();
}
