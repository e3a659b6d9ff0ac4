/*
 * Presses Enter in an edit, a memo and a data grid under several EnterKeyRule values and checks
 * where the focus or the selected column ends up. Each case builds a small form with the rule
 * installed, focuses a control and sends the key, so no state carries over between rules. An edit
 * passes the focus on under each rule tried, while memos and grids depend on the rule.
 */
#include <framework/forms/enterkey.h>

#include "databasescreentest.h"

#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/memo.h>
#include <platform/uidata/dbgrid.h>

#include <QApplication>

using framework::EnterKeyRule;

namespace {

// A shown form with an edit, a memo and a second edit, created in that order, so the memo follows
// the first edit and the second edit follows the memo.
struct EnterForm
{
    explicit EnterForm(EnterKeyRule rule)
    {
        form = new ui::Form(nullptr, QStringLiteral("F_Enter"));
        edit1 = new ui::Edit(form, QStringLiteral("Edit1"));
        memo = new ui::Memo(form, QStringLiteral("Memo1"));
        edit2 = new ui::Edit(form, QStringLiteral("Edit2"));
        edit1->setGeometry(0, 0, 80, 20);
        memo->setGeometry(0, 30, 80, 40);
        edit2->setGeometry(0, 80, 80, 20);
        framework::installEnterKey(form, rule);
        ui::test::showAndActivate(form);
    }
    // The controls are children of the form and are destroyed with it.
    ~EnterForm() { delete form; }

    ui::Form *form;
    ui::Edit *edit1;
    ui::Memo *memo;
    ui::Edit *edit2;
};

class EnterKeyTest : public ui::test::ScreenTest
{
};

TEST_F(EnterKeyTest, EnterInAnEditMovesToTheNextControl)
{
    for (auto rule : {EnterKeyRule::MemoMoves, EnterKeyRule::MemoKeeps,
                      EnterKeyRule::AlwaysNextControl, EnterKeyRule::Filter5}) {
        SCOPED_TRACE(int(rule));
        EnterForm f(rule);
        ui::test::focus(f.edit1);
        ui::test::pressKey(f.edit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.memo);
    }
}

TEST_F(EnterKeyTest, EnterInAMemoFollowsTheRule)
{
    struct Case
    {
        const char *name;
        EnterKeyRule rule;
        bool moves;
    };
    const Case cases[] = {
        {"single form: memo moves on", EnterKeyRule::MemoMoves, true},
        {"single form 5: memo takes a new line", EnterKeyRule::MemoKeeps, false},
        {"entry grid 2: memo moves on", EnterKeyRule::AlwaysNextControl, true},
        {"filter 5: memo moves on", EnterKeyRule::Filter5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnterForm f(c.rule);
        // The typed letter makes both outcomes visible in the text: "a" if Enter only moved the
        // focus, "a\n" if the memo took it.
        ui::test::typeInto(f.memo, QStringLiteral("a"));
        ui::test::pressKey(f.memo, Qt::Key_Return);
        if (c.moves) {
            EXPECT_EQ(QApplication::focusWidget(), f.edit2);
            EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("a"));
        } else {
            EXPECT_EQ(QApplication::focusWidget(), f.memo);
            EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("a\n"));
        }
    }
}

class EnterKeyGridTest : public tests::DatabaseScreenTest
{
};

TEST_F(EnterKeyGridTest, EnterInADataGridSelectsTheNextColumn)
{
    db::Query q(*s_db);
    q.setSql(QStringLiteral("SELECT 1 AS codigo, 'um' AS nome, 2 AS valor"));
    q.open();
    db::DataSource ds;
    ds.setDataSet(&q);
    for (auto rule : {EnterKeyRule::MemoMoves, EnterKeyRule::MemoKeeps, EnterKeyRule::Filter5,
                      EnterKeyRule::AlwaysNextControl}) {
        SCOPED_TRACE(int(rule));
        EnterForm f(rule);
        // The grid is added after the rule was installed, so the rule has to reach controls
        // created later as well.
        auto *grid = new ui::DBGrid(f.form, QStringLiteral("DBGrid1"));
        grid->setGeometry(100, 0, 300, 100);
        grid->setDataSource(&ds);
        grid->show();
        ui::test::focus(grid);
        // Index 1 is the middle of three columns, so the first Enter goes to 2 and the second
        // wraps round to 0.
        grid->setSelectedIndex(1);
        ui::test::pressKey(grid, Qt::Key_Return);
        // This rule treats the grid like any other control: the focus leaves it, so the column
        // checks below do not apply.
        if (rule == EnterKeyRule::AlwaysNextControl) {
            EXPECT_NE(QApplication::focusWidget(), grid);
            continue;
        }
        EXPECT_EQ(grid->selectedIndex(), 2);
        ui::test::pressKey(grid, Qt::Key_Return);
        EXPECT_EQ(grid->selectedIndex(), 0) << "from the last column back to the first";
        // The focus may sit on a child widget of the grid, so either that or the grid itself
        // counts as having stayed.
        EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == grid);
    }
}

} // namespace
