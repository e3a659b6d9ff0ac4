/*
 * Drives a database navigator bar and a control grid with synthetic mouse and key events, and
 * checks the dataset behind them. A click goes to a button found by object name, the control acts
 * on the shared query, and the test then reads row number, field values, button states or
 * collected errors. Message boxes are answered by a scripted dialog object, so an answer has to be
 * queued before the click that asks for it. Exceptions raised inside event handling don't reach
 * the test body; they show up as texts in the error list, which is why the tests end by examining
 * it.
 */
#include "uidatatest.h"

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/dbctrlgrid.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbnavigator.h>

#include <tests/support/ui_scripteddialogs.h>

#include <QLabel>
#include <QTest>

using ui::NavigateButton;

namespace {

// Adds a navigator and scripted dialogs to the base fixture. The navigator is created under the
// form and held as a plain pointer, so it must not be used once the form is gone.
class NavigatorTest : public UiDataTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the navigator needs the form and the data source it creates.
        // The form is shown last, so that the navigator is already on it when events are
        // processed.
        UiDataTest::SetUp();
        dialogs = std::make_shared<ui::test::ScriptedDialogs>();
        ui::setDialogs(dialogs);
        nav = new ui::DBNavigator(form.get(), QStringLiteral("Nav"));
        nav->setDataSource(ds.get());
        showForm();
    }
    void TearDown() override
    {
        // The global dialogs are uninstalled before the base destroys the form and the query.
        ui::setDialogs(nullptr);
        UiDataTest::TearDown();
    }

    // "First:- Prior:- Next:+ ..." for every button.
    QString states() const
    {
        QStringList parts;
        // Counts on the enumeration running from 0 without gaps and on Refresh being its last
        // value; a button added after Refresh would be left out of the text.
        for (int i = 0; i <= int(NavigateButton::Refresh); ++i) {
            const auto which = NavigateButton(i);
            parts << ui::DBNavigator::buttonName(which) + (nav->button(which)->isEnabled()
                                                               ? QStringLiteral(":+")
                                                               : QStringLiteral(":-"));
        }
        return parts.join(QLatin1Char(' '));
    }
    void click(NavigateButton which)
    {
        // The prefix is the object name given to the navigator in SetUp, so the two must change
        // together. Next, for example, is looked up as "Nav_" plus its button name.
        auto *b = form->findChild<ui::SpeedButton *>(QStringLiteral("Nav_") +
                                                     ui::DBNavigator::buttonName(which));
        // A fatal assertion leaves only this helper, not the calling test, which carries on and
        // will probably report further failures.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::shared_ptr<ui::test::ScriptedDialogs> dialogs;
    ui::DBNavigator *nav = nullptr;
};

TEST_F(NavigatorTest, ButtonsFollowTheDatasetThroughAWalk)
{
    EXPECT_EQ(ui::vclClassName(nav), "TDBNavigator");
    EXPECT_TRUE(ui::inheritsVcl(nav, "TCustomPanel"));

    // One move in the walk: the label that appears in the compared text and the action that leads
    // to that state.
    struct Step
    {
        const char *action;
        std::function<void()> run;
    };
    // Insert leaves the dataset off its first-row mark, so First/Prior come on there.
    const std::vector<Step> walk = {
        {"open", [] {}},
        {"Next", [&] { click(NavigateButton::Next); }},
        {"Last", [&] { click(NavigateButton::Last); }},
        {"Edit", [&] { click(NavigateButton::Edit); }},
        {"Cancel", [&] { click(NavigateButton::Cancel); }},
        {"First", [&] { click(NavigateButton::First); }},
        {"Insert", [&] { click(NavigateButton::Insert); }},
        {"Cancel", [&] { click(NavigateButton::Cancel); }},
        {"close", [&] { q->close(); }},
    };
    QStringList seen;
    // The steps share one dataset, so each line depends on those before it. The states are taken
    // after the action: "Next" gives "Next row 2: First:+ Prior:+ ...".
    for (const Step &s : walk) {
        s.run();
        seen << QString::fromLatin1(s.action) + QStringLiteral(" row ") +
                    QString::number(q->recNo()) + QStringLiteral(": ") + states();
    }
    // The two lines for row 1 after "First" and after the second "Cancel" differ on purpose:
    // cancelling the insert returns to row 1, yet First and Prior stay enabled. A closed dataset
    // reports row 0 with everything disabled.
    const QStringList expected = {
        "open row 1: First:- Prior:- Next:+ Last:+ Insert:+ Delete:+ Edit:+ Post:- Cancel:- "
        "Refresh:+",
        "Next row 2: First:+ Prior:+ Next:+ Last:+ Insert:+ Delete:+ Edit:+ Post:- Cancel:- "
        "Refresh:+",
        "Last row 3: First:+ Prior:+ Next:- Last:- Insert:+ Delete:+ Edit:+ Post:- Cancel:- "
        "Refresh:+",
        "Edit row 3: First:+ Prior:+ Next:- Last:- Insert:- Delete:- Edit:- Post:+ Cancel:+ "
        "Refresh:-",
        "Cancel row 3: First:+ Prior:+ Next:- Last:- Insert:+ Delete:+ Edit:+ Post:- Cancel:- "
        "Refresh:+",
        "First row 1: First:- Prior:- Next:+ Last:+ Insert:+ Delete:+ Edit:+ Post:- Cancel:- "
        "Refresh:+",
        "Insert row 1: First:+ Prior:+ Next:+ Last:+ Insert:- Delete:- Edit:- Post:+ Cancel:+ "
        "Refresh:-",
        "Cancel row 1: First:+ Prior:+ Next:+ Last:+ Insert:+ Delete:+ Edit:+ Post:- Cancel:- "
        "Refresh:+",
        "close row 0: First:- Prior:- Next:- Last:- Insert:- Delete:- Edit:- Post:- Cancel:- "
        "Refresh:-",
    };
    // Compared as one text, so that a failure shows the whole walk and not just the first
    // differing step.
    EXPECT_EQ(seen.join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NavigatorTest, DeleteAsksAndDeletesOnlyOnYes)
{
    struct Case
    {
        ui::ModalResult answer;
        int rowsAfter;
    };
    // The order matters, since both answers act on the same rows: No must leave 3, and Yes then
    // brings them to 2.
    for (const Case c : {Case{ui::ModalResult::No, 3}, Case{ui::ModalResult::Yes, 2}}) {
        dialogs->expectMessage(ui::MessageKind::Confirmation, c.answer,
                               QStringLiteral("Deseja excluir registro?"));
        click(NavigateButton::Delete);
        // Fails if the click did not bring up the queued question, which the row count alone would
        // not show for No.
        dialogs->verifyAllShown();
        EXPECT_EQ(q->recordCount(), c.rowsAfter) << int(c.answer);
    }
    // Row 1001 was deleted, so the cursor has to stand on the row that followed it.
    EXPECT_EQ(q->fieldByName(QStringLiteral("codigo")).asInteger(), 1002);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NavigatorTest, RefreshRereadsKeepingTheRowAndRefusesWhilePending)
{
    // Leaves the first row, so that a refresh that merely reopened the query at row 1 would be
    // noticed.
    click(NavigateButton::Next);
    (void)db->exec(
        QStringLiteral("UPDATE fornecedor_teste SET nome = 'LIDO DE NOVO' WHERE codigo = 1002"));
    click(NavigateButton::Refresh);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("LIDO DE NOVO"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A pending cached change would be lost by reopening.
    q->edit();
    // The query has cached updates, so post() ends the edit but keeps the change in memory. That
    // is the pending state in which Refresh has to refuse.
    q->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("PENDENTE"));
    q->post();
    click(NavigateButton::Refresh);
    // Comparing the whole list also proves that nothing else was reported before or after the
    // refusal.
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "Há alterações pendentes: grave ou cancele antes de atualizar.")});
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("PENDENTE"));
}

TEST_F(NavigatorTest, PostWritesWhatWasTypedAndAnAbortStopsTheAction)
{
    auto *nome = new ui::DBEdit(form.get(), QStringLiteral("E_Nome"));
    nome->setDataSource(ds.get());
    nome->setDataField(QStringLiteral("nome"));
    nome->move(0, 40);
    nome->show();
    click(NavigateButton::Edit);
    nome->setFocus();
    // Selects the existing text, so that the typing replaces it instead of being added to it.
    QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nome, QStringLiteral("NOVO NOME"));
    // The test does not leave the edit itself before this click, so the typed text must get to the
    // field as part of posting.
    click(NavigateButton::Post);
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    // Modified, not yet applied: the posted row waits in the cache.
    EXPECT_EQ(q->updateStatus(), db::UpdateStatus::Modified);
    EXPECT_EQ(q->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("NOVO NOME"));

    QList<NavigateButton> asked;
    // The hook runs before the move and throws. The row must stay 1 and the error list empty, so
    // an Abort cancels the action silently.
    nav->beforeAction = [&](ui::DBNavigator &, NavigateButton b) {
        asked << b;
        throw db::Abort();
    };
    click(NavigateButton::Next);
    EXPECT_EQ(asked, QList<NavigateButton>{NavigateButton::Next});
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NavigatorTest, ControlGridShowsOtherRowsAndMovesOnClickAndKeys)
{
    // Keeps the navigator from covering the grid, which is placed at the form's origin.
    nav->hide();
    auto *grid = new ui::DBCtrlGrid(form.get(), QStringLiteral("Grid"));
    EXPECT_EQ(ui::vclClassName(grid), "TDBCtrlGrid");
    grid->setGeometry(0, 0, 300, 180);
    grid->setRowCount(3);
    // The edit is a child of the grid's live panel, not of the form; the grid shows the other rows
    // through labels that stand for it.
    auto *nome = new ui::DBEdit(grid->panel(), QStringLiteral("E_Nome"));
    nome->setDataField(QStringLiteral("nome"));
    nome->setDataSource(ds.get());
    nome->setGeometry(10, 10, 150, 22);
    grid->setDataSource(ds.get());
    grid->show();
    QApplication::processEvents();

    // Which slot holds the live panel, and what the others show.
    auto picture = [&] {
        // A slot is live when the panel is visible at that slot's height and the slot's own row
        // panel is hidden; its text is bracketed. Other slots are read from a label such as
        // "Grid_Row1_E_Nome" for slot 1, with "?" if there is none.
        QStringList slots;
        for (int s = 0; s < grid->rowCount(); ++s) {
            if (grid->panel()->isVisible() && grid->panel()->y() == grid->rowPanel(s)->y() &&
                !grid->rowPanel(s)->isVisible())
                slots << QStringLiteral("[") + nome->text() + QStringLiteral("]");
            else {
                auto *l = grid->rowPanel(s)->findChild<QLabel *>(
                    QStringLiteral("Grid_Row%1_E_Nome").arg(s));
                slots << (l ? l->text() : QStringLiteral("?"));
            }
        }
        return slots.join(QStringLiteral(" | "));
    };
    EXPECT_EQ(picture(), "[FORNECEDOR A] | FORNECEDOR B | FORNECEDOR C");

    // Five pixels below the first slot's height lands in the second slot, and x 200 is to the
    // right of the edit, which ends before 160.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(200, grid->panelHeight() + 5));
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(picture(), "FORNECEDOR A | [FORNECEDOR B] | FORNECEDOR C");

    // Keys go to the grid itself, not to the edit inside it. From row 2, Down gives 3 and two Ups
    // give 1.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(q->recNo(), 3);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(picture(), "[FORNECEDOR A] | FORNECEDOR B | FORNECEDOR C");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
