// The simple-dialog and consultation bases on real offscreen forms.
#include <framework/forms/C_Consult_Form5.h>
#include <framework/forms/C_Form.h>
#include <framework/forms/C_Form5.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>

#include <QApplication>

#include <memory>

namespace {

class BaseFormsTest : public ui::test::ScreenTest
{
};

// Two edits around a memo, in tab order, on any single-form base.
template <typename Base> struct MemoForm
{
    // The form is shown last, when its three controls exist and have their places.
    MemoForm()
    {
        form.reset(ui::createForm<Base>());
        edit1 = new ui::Edit(form.get(), QStringLiteral("Edit1"));
        memo = new ui::Memo(form.get(), QStringLiteral("Memo1"));
        edit2 = new ui::Edit(form.get(), QStringLiteral("Edit2"));
        // The controls are stacked without overlap: the first edit ends at 60, the memo runs from
        // 70 to 110 and the second edit starts at 120.
        edit1->setGeometry(0, 40, 80, 20);
        memo->setGeometry(0, 70, 80, 40);
        edit2->setGeometry(0, 120, 80, 20);
        ui::test::showAndActivate(form.get());
    }
    // Only the form is held by a smart pointer; the controls are plain pointers created with the
    // form as their owner and must not be used after it is gone.
    std::unique_ptr<Base> form;
    ui::Edit *edit1;
    ui::Memo *memo;
    ui::Edit *edit2;
};

TEST_F(BaseFormsTest, EnterInAMemoMovesOnInTheSingleFormAndStartsALineInGeneration5)
{
    {
        MemoForm<TF_Single_Form> f;
        ui::test::typeInto(f.memo, QStringLiteral("linha"));
        ui::test::pressKey(f.memo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.edit2);
        // The text is compared as well as the focus, because the key must be consumed: a line
        // break left behind in the memo would give "linha\n".
        EXPECT_EQ(f.memo->text(), QStringLiteral("linha"));
    }
    {
        MemoForm<TF_Single_Form5> f;
        ui::test::typeInto(f.memo, QStringLiteral("linha"));
        ui::test::pressKey(f.memo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.memo);
        EXPECT_EQ(f.memo->text(), QStringLiteral("linha\n"));
        ui::test::pressKey(f.edit1, Qt::Key_Return); // an edit still moves on
    }
}

TEST_F(BaseFormsTest, EscAndTheSairButtonCloseTheSingleForms)
{
    // Shows the form again before acting, since the same form is closed twice in a block and the
    // first close leaves it hidden. It reads the visibility afterwards, so closing must hide the
    // form and not free it.
    const auto closes = [](ui::Form *form, const std::function<void()> &action) {
        ui::test::showAndActivate(form);
        action();
        return !form->isVisible();
    };
    {
        MemoForm<TF_Single_Form> f;
        EXPECT_TRUE(closes(f.form.get(), [&] { ui::test::pressKey(f.edit1, Qt::Key_Escape); }));
        EXPECT_TRUE(closes(f.form.get(), [&] { ui::test::click(f.form->B_Sair); }));
    }
    {
        MemoForm<TF_Single_Form5> f;
        EXPECT_TRUE(closes(f.form.get(), [&] { ui::test::pressKey(f.memo, Qt::Key_Escape); }));
        EXPECT_TRUE(closes(f.form.get(), [&] { ui::test::click(f.form->B_Sair); }));
    }
    {
        MemoForm<TF_Consult_Form5> f;
        EXPECT_TRUE(closes(f.form.get(), [&] { ui::test::pressKey(f.edit2, Qt::Key_Escape); }));
    }
}

TEST_F(BaseFormsTest, LocalizaOfTheConsultationFormWritesThePendingEditFirst)
{
    MemoForm<TF_Consult_Form5> f;
    int exits = 0;
    // Counts how often the edit is left, which stands for the pending text being written.
    f.edit1->onExit = [&] { ++exits; };
    ui::test::typeInto(f.edit1, QStringLiteral("abc"));
    ui::test::click(f.form->B_Localiza);
    // One exit exactly: zero would mean the search ran with the edit still pending, two that the
    // exit code ran again.
    EXPECT_EQ(exits, 1);
    EXPECT_NE(QApplication::focusWidget(), f.edit1);
}

} // namespace
