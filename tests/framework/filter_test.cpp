// The OK/Cancel dialog bases driven as a user does.
#include <framework/filters/C_Filter.h>
#include <framework/filters/C_Filter5.h>

#include <platform/ui/edit.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QApplication>

namespace {

using ui::ModalResult;

class FilterTest : public ui::test::ScreenTest
{
};

TEST_F(FilterTest, Filter5ButtonsRunThePendingExitBeforeSettingTheResult)
{
    struct Case
    {
        const char *name;
        const char *button;
        ModalResult result;
    };
    const Case cases[] = {
        {"OK", "SpeedButton2", ModalResult::Ok},
        {"Cancela", "SpeedButton1", ModalResult::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *form = ui::createForm<TFilter5>();
        auto *edit = new ui::Edit(form, QStringLiteral("Edit1"));
        edit->setGeometry(10, 60, 100, 20);
        QString leftWith;
        // Stands for the work a field does when the user leaves it. Clicking a button has to
        // trigger it before the dialog closes.
        edit->onExit = [&] { leftWith = edit->text(); };
        auto *button = ui::test::find<ui::SpeedButton>(form, QString::fromLatin1(c.button));
        const ModalResult r =
            ui::test::runModal(*form, {[&] { ui::test::typeInto(edit, QStringLiteral("abc")); },
                                       [&] { ui::test::click(button); }});
        EXPECT_EQ(r, c.result);
        // Only onExit fills leftWith, so "abc" proves that the field was left, for Cancel as well
        // as for OK.
        EXPECT_EQ(leftWith, QStringLiteral("abc"));
        // runModal() leaves the form alive after it closes, so the test deletes it, once per
        // round.
        delete form;
    }
}

TEST_F(FilterTest, FilterButtonsCloseAndEnterMovesToTheNextField)
{
    for (const char *button : {"B_OK", "B_Cancela"}) {
        SCOPED_TRACE(button);
        auto *form = ui::createForm<TFilter>();
        EXPECT_EQ(form->caption(), QStringLiteral("Filter"));
        auto *a = new ui::Edit(form, QStringLiteral("Edit1"));
        auto *b = new ui::Edit(form, QStringLiteral("Edit2"));
        a->setGeometry(10, 60, 100, 20);
        b->setGeometry(10, 90, 100, 20);
        bool moved = false;
        const ModalResult r =
            ui::test::runModal(*form, {[&] {
                                           ui::test::focus(a);
                                           ui::test::pressKey(a, Qt::Key_Return);
                                           // Enter has to pass the focus from Edit1 to Edit2 and
                                           // leave the dialog open, because the second step still
                                           // clicks a button in it.
                                           moved = QApplication::focusWidget() == b;
                                       },
                                       [&] {
                                           ui::test::click(ui::test::find<ui::SpeedButton>(
                                               form, QString::fromLatin1(button)));
                                       }});
        EXPECT_TRUE(moved);
        // Neither button of this base sets a result, so B_OK ends in Cancel just like B_Cancela. A
        // caller cannot tell the two apart by the result.
        EXPECT_EQ(r, ModalResult::Cancel) << "closed without a result of its own";
        // The form still exists here; closing only hid it.
        EXPECT_FALSE(form->isVisible());
        delete form;
    }
}

} // namespace
