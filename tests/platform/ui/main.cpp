/*
 * Creates the application before any test can build a widget.
 */
#include <tests/support/ui_application.h>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ui::test::ensureApplication();
    return RUN_ALL_TESTS();
}
