// The one main of the test binaries. The test macro compiles it into each binary with the
// options the binary asked for: NORVA_TEST_SCREENS (the offscreen application of the screens
// layer) and NORVA_TEST_DATABASE (a private clone of the template for the binary).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#ifdef NORVA_TEST_SCREENS
#include <tests/support/ui_application.h>
#endif
#ifdef NORVA_TEST_DATABASE
#include <tests/support/db_environment.h>
#endif

// Marks the binary as a test build (os::isTestBuild).
extern "C" bool norva_test_build()
{
    return true;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef NORVA_TEST_SCREENS
    ui::test::ensureApplication();
#else
    QCoreApplication app(argc, argv);
#endif
    // As the host sets it: the users' locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
#ifdef NORVA_TEST_DATABASE
    ::testing::AddGlobalTestEnvironment(new tests::DbEnvironment);
#endif
    return RUN_ALL_TESTS();
}
