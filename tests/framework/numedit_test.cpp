/*
 * Drives a numeric edit control with real key events and checks its text, value, beeps and focus.
 * The fixture places it on a form beside a plain edit; moving the focus there makes the control
 * run its exit handling, and a counter stands in for the beep. The tests go from typing, through
 * reading a value out of loose text and painting it, to the range check that can refuse to let the
 * focus go. Expected texts use a decimal comma and points between thousands.
 */
#include <framework/forms/NumEdit.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/vclclass.h>

#include <QApplication>
#include <QTest>

namespace {

class NumEditTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The hook is static and captures this fixture, so TearDown has to remove it before the
        // fixture is gone.
        TNumEdit::setBeep([this] { ++beeps; });
        form = new ui::Form(nullptr, QStringLiteral("F_Numero"));
        edit = new TNumEdit(form, QStringLiteral("NumEdit1"));
        edit->setGeometry(0, 0, 120, 22);
        other = new ui::Edit(form, QStringLiteral("Edit1"));
        other->setGeometry(0, 30, 120, 22);
        ui::test::showAndActivate(form);
    }
    void TearDown() override
    {
        // Takes both edits along, since they are children of the form.
        delete form;
        TNumEdit::setBeep(nullptr);
        ScreenTest::TearDown();
    }

    /// Types text key by key; '\b' is Backspace.
    void type(const QString &keys)
    {
        for (const QChar c : keys) {
            if (c == u'\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(c));
        }
    }

    ui::Form *form = nullptr;
    TNumEdit *edit = nullptr;
    ui::Edit *other = nullptr;
    int beeps = 0;
};

} // namespace

TEST_F(NumEditTest, KeysFormOnlyNumbersWithTheirDecimals)
{
    struct Case
    {
        const char *name;
        int decimals;
        double value;
        int caret; ///< -1: the whole text stays selected (as after entering)
        QString keys;
        QString text;
        int beeps;
    };
    // With "1,23" and the caret at 3, typing 4 makes 1,243, which is cut to 1,24; at the end of
    // the text the same key only beeps. In "1,50" a comma typed at 0 just moves the caret behind
    // the existing one, so the 9 gives 1,950 and then 1,95.
    const Case cases[] = {
        {"point typed where the separator is a comma", 2, 0, -1, "1.5", "1,5", 0},
        {"third decimal at the end beeps", 2, 1.23, 4, "4", "1,23", 1},
        {"third decimal amid the decimals drops the last digit", 2, 1.23, 3, "4", "1,24", 0},
        {"backspace at the end of full decimals still deletes", 2, 1.23, 4, "\b", "1,2", 0},
        {"minus puts the sign in front of a positive value", 2, 12.5, 2, "-", "-12,50", 0},
        {"minus takes the sign off a negative value", 2, -12.5, 3, "-", "12,50", 0},
        {"minus on zero does nothing", 2, 0, 0, "-", "0,00", 0},
        {"minus replaces a whole selection", 2, 5, -1, "-", "-", 0},
        {"letters and other signs beep", 2, 0, -1, "a+ ", "0,00", 3},
        {"nothing goes in front of the sign", 2, -5, 0, "7", "-5,00", 1},
        {"no separator without decimals", 0, 3, 1, ",", "3", 1},
        {"a second separator jumps behind the first", 2, 1.5, 0, ",9", "1,95", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        beeps = 0;
        edit->setDecimals(c.decimals);
        edit->setValue(c.value);
        // Entering rewrites and selects the text, so the caret can only be placed after this.
        ui::test::focus(edit);
        edit->selectAll();
        if (c.caret >= 0)
            edit->setCursorPosition(c.caret);
        type(c.keys);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(beeps, c.beeps);
        // Leaving makes the next case enter the control afresh.
        ui::test::focus(other);
    }
}

TEST_F(NumEditTest, ANewSeparatorCutsTheTextToTheDecimals)
{
    ui::test::focus(edit);
    // Calls the base class version to put in a text without decimals. The comma after the 1 makes
    // 1,2345, which is cut to two decimals.
    edit->ui::Edit::setText(QStringLiteral("12345"));
    edit->setCursorPosition(1);
    type(",");
    EXPECT_EQ(edit->text(), "1,23");
    EXPECT_DOUBLE_EQ(edit->Value(), 1.23);
}

TEST_F(NumEditTest, ValueReadsDigitsAndTheFirstSeparatorOnly)
{
    struct Case
    {
        const char *name;
        QString text;
        double value;
    };
    // The control's own name reads as 0, although "a1b2" shows that digits among letters normally
    // count. In "1,2,3" the second comma is dropped and the digits run on as 1,23.
    const Case cases[] = {
        {"empty", "", 0},
        {"the control's name", "NumEdit1", 0},
        {"a lone sign", "-", 0},
        {"thousands separators skipped", "1.234,56", 1234.56},
        {"negative", "-0,5", -0.5},
        {"later separators skipped", "1,2,3", 1.23},
        {"letters skipped", "a1b2", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edit->ui::Edit::setText(c.text);
        EXPECT_DOUBLE_EQ(edit->Value(), c.value);
    }
}

TEST_F(NumEditTest, FixedTextWhenFocusedSeparatorsWhenPainted)
{
    edit->setValue(1234567.5);
    EXPECT_EQ(edit->text(), "1234567,50");
    EXPECT_EQ(edit->paintedText(), "1.234.567,50");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->paintedText(), "1234567,50");
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "1234567,500");
    // Grabbing the widget forces a real paint, which the checks on paintedText do not.
    EXPECT_FALSE(edit->grab().isNull());

    // Entering rewrites what was typed in fixed notation and selects it all.
    ui::test::focus(edit);
    edit->setCursorPosition(0);
    edit->ui::Edit::setText(QStringLiteral("7"));
    ui::test::focus(other);
    ui::test::click(edit);
    EXPECT_EQ(edit->text(), "7,000");
    EXPECT_EQ(edit->selectedText(), "7,000");
    EXPECT_TRUE(ui::inheritsVcl(edit, "TCustomEdit"));
    EXPECT_EQ(ui::vclClassName(edit), "TNumEdit");
}

TEST_F(NumEditTest, AValueOutOfRangeKeepsTheFocusAndSkipsTheExit)
{
    edit->setMinValue(1);
    edit->setMaxValue(10);
    int outOfRange = 0;
    int exits = 0;
    edit->OnOutOfRange = [&] { ++outOfRange; };
    edit->onExit = [&] { ++exits; };
    // The value is still 0, below the minimum of 1, so the attempt to leave must fail.
    ui::test::focus(edit);
    ui::test::focus(other);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(edit->selectedText(), "0,00");

    // The refused exit left the whole text selected, so the 5 replaces it. As 5 lies within 1 to
    // 10, the exit now fires, for the first time.
    type("5");
    ui::test::focus(other);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(outOfRange, 1);

    // Without a handler the control beeps.
    edit->OnOutOfRange.clear();
    edit->setValue(11);
    ui::test::focus(edit);
    ui::test::focus(other);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The counter was not reset, so 1 also shows that the refusal with a handler made no sound.
    EXPECT_EQ(beeps, 1);
}
