/*
 * Drives a modal record editor over a cached-update dataset and checks what saving, closing and
 * deleting leave behind: the table as another session sees it, the dataset's state and pending
 * updates, the connection's transaction and the editor's controls. A test hands runEditor an
 * editor call plus the steps to run while the form is up, then compares the results afterwards.
 * Answers to message boxes are queued before the click or call that raises them. Commit hooks are
 * plain functions, so they exchange data with the tests through globals, which the fixture resets
 * before each test.
 */
#include "detailgrid_fixture.h"

#include <platform/db/error.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>

#include <stdexcept>

using namespace detailgridtest;
using ui::MessageKind;
using ui::ModalResult;
using ui::test::click;
using ui::test::showAndActivate;
using ui::test::typeInto;

namespace {

// The commit hook is a plain function: it reaches the test through these.
db::Database *g_db = nullptr;
bool g_hookFails = false;
int g_hookCalls = 0;
bool g_hookDeleting = false;
// Rows of editor_log another session saw while committingHook ran. It starts at -1, so a hook that
// never ran cannot pass for the expected 0.
int g_loggedSeenInsideSave = -1;

// Counts the call and keeps its argument before throwing, so a failed save still shows that the
// hook was reached. With g_hookFails off it is a plain counter, which is how the delete cases use
// it.
void failingHook(bool deleting)
{
    ++g_hookCalls;
    g_hookDeleting = deleting;
    if (g_hookFails)
        throw std::runtime_error("webhook recusado");
}

// A block that ends with its own COMMIT, run inside the save.
void committingHook(bool)
{
    g_db->runBlock(QStringLiteral("INSERT INTO norva.editor_log VALUES ('gancho'); COMMIT;"));
    // Another session sees only committed rows, so 0 here means the block's COMMIT did not end the
    // transaction of the save around it.
    g_loggedSeenInsideSave =
        tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.editor_log")).toInt();
}

class DetailGrid2 : public DetailGridTest
{
protected:
    // The base SetUp has to run first because g_db borrows the database it creates. The hook
    // globals outlive the test object, so without the reset one test's counts would leak into the
    // next.
    void SetUp() override
    {
        DetailGridTest::SetUp();
        g_db = db.get();
        g_hookFails = false;
        g_hookCalls = 0;
        g_hookDeleting = false;
        g_loggedSeenInsideSave = -1;
    }

    // Types a new row into the editor.
    void typeRow(const QString &codigo, const QString &nome)
    {
        // The name is typed last, which leaves DBE_Nome as the focused edit when a test clicks a
        // button. The exit check test relies on this order.
        typeInto(editor->DBE_Codigo, codigo);
        typeInto(editor->DBE_Nome, nome);
    }
};

TEST_F(DetailGrid2, NewRowIsSavedInOneCommittedTransaction)
{
    runEditor([&] { editor->NovoRegistro(q.get()); }, {[&] {
                  EXPECT_EQ(q->state(), db::DataSetState::Insert);
                  EXPECT_EQ(editor->activeControl(), editor->DBE_Codigo);
                  typeRow(QStringLiteral("1"), QStringLiteral("Ana"));
                  click(editor->B_Grava);
              }});
    // The row is checked at each stage of a save: committed for other sessions, posted (Browse),
    // gone from the update cache, and no transaction left open.
    EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
    EXPECT_FALSE(q->updatesPending());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(DetailGrid2, NovoSavesAndStartsTheNextRowPreparedByOnShow)
{
    runEditor([&] { editor->NovoRegistro(q.get()); }, {[&] {
                  typeRow(QStringLiteral("1"), QStringLiteral("Ana"));
                  // Read inside the step because opening the editor has already run OnShow; the
                  // click on B_Novo must add exactly one more run.
                  const int shows = editor->shows;
                  click(editor->B_Novo);
                  EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
                  EXPECT_EQ(q->state(), db::DataSetState::Insert);
                  EXPECT_EQ(editor->shows, shows + 1);
                  EXPECT_EQ(editor->lastShowSender, editor->B_Novo);
                  // This second row is typed but refused at the close question, so it must vanish
                  // from the dataset too: recordCount ends at 1, not 2.
                  typeRow(QStringLiteral("2"), QStringLiteral("Bruno"));
                  dialogs().expectMessage(
                      MessageKind::Confirmation, ModalResult::No,
                      QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                  click(editor->B_Sair);
              }});
    EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
    EXPECT_EQ(q->recordCount(), 1);
}

TEST_F(DetailGrid2, BeforePostAbortKeepsTheFormOpenAndWritesNothing)
{
    // Abort refuses the post silently, so the step queues no error message, unlike the tests where
    // a hook or the server fails.
    q->beforePost = [](db::Query &t) {
        if (t.fieldByName(QStringLiteral("NOME")).isNull())
            throw db::Abort();
    };
    runEditor([&] { editor->NovoRegistro(q.get()); },
              {[&] {
                   typeInto(editor->DBE_Codigo, QStringLiteral("1"));
                   click(editor->B_Grava);
               },
               [&] {
                   EXPECT_TRUE(editor->isVisible());
                   // The abort came before the post went through, so the row is still an Insert. A
                   // failing commit hook comes later in the save and leaves the row in Edit
                   // instead.
                   EXPECT_EQ(q->state(), db::DataSetState::Insert);
                   EXPECT_FALSE(db->inTransaction());
                   EXPECT_EQ(committed(), QString());
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(editor->B_Sair);
               }});
    EXPECT_EQ(q->recordCount(), 0);
    EXPECT_EQ(committed(), QString());
}

TEST_F(DetailGrid2, FailingCommitHookUndoesTheSaveAndKeepsTheTypedRowInEdit)
{
    editor->OnCommit = failingHook;
    g_hookFails = true;
    runEditor([&] { editor->NovoRegistro(q.get()); },
              {[&] {
                   typeRow(QStringLiteral("1"), QStringLiteral("Bia"));
                   dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                           QStringLiteral("webhook recusado"));
                   // Through B_Novo: no new row may be inserted after a failed save.
                   click(editor->B_Novo);
               },
               [&] {
                   EXPECT_TRUE(editor->isVisible());
                   EXPECT_EQ(g_hookCalls, 1);
                   EXPECT_FALSE(g_hookDeleting);
                   EXPECT_EQ(committed(), QString());
                   EXPECT_FALSE(db->inTransaction());
                   // The row was already posted to the cache when the hook failed, so it comes
                   // back as an existing row in Edit with its insert still pending. That pending
                   // insert is what lets the next click on B_Grava write 1:Bia without retyping.
                   EXPECT_EQ(q->state(), db::DataSetState::Edit);
                   EXPECT_EQ(q->recordCount(), 1);
                   EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).asString(),
                             QStringLiteral("Bia"));
                   EXPECT_TRUE(q->updatesPending());
                   g_hookFails = false;
                   click(editor->B_Grava);
               }});
    EXPECT_EQ(committed(), QStringLiteral("1:Bia"));
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(DetailGrid2, SaveJoinsTheCallersTransactionAndCommitsIt)
{
    // The caller's row 9 is still uncommitted when the editor opens. Saving row 1 commits both
    // together, so the caller has no transaction left to end.
    db->startTransaction();
    (void)db->exec(QStringLiteral("INSERT INTO norva.editor_teste VALUES (9, 'Dono')"));
    runEditor([&] { editor->NovoRegistro(q.get()); }, {[&] {
                  typeRow(QStringLiteral("1"), QStringLiteral("Ana"));
                  click(editor->B_Grava);
              }});
    EXPECT_EQ(committed(), QStringLiteral("1:Ana,9:Dono"));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DetailGrid2, CommittingBlockInsideTheSaveCommitsOnlyWithIt)
{
    editor->OnCommit = committingHook;
    runEditor([&] { editor->NovoRegistro(q.get()); }, {[&] {
                  typeRow(QStringLiteral("1"), QStringLiteral("Ana"));
                  click(editor->B_Grava);
              }});
    // 0 during the save and 1 after it: the log row waited for the save's own commit although its
    // block asked for one earlier.
    EXPECT_EQ(g_loggedSeenInsideSave, 0);
    EXPECT_EQ(loggedRows(), 1);
    EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
}

TEST_F(DetailGrid2, CommittingBlockOfADataSetEventIsRolledBackWithAFailedSave)
{
    seed(QStringLiteral("(1, 'Ana')"));
    // The handler runs while the row is being posted, before the cached insert reaches the table,
    // so the log row is already written when the duplicate key fails. Both have to disappear
    // together.
    q->afterPost = [this](db::Query &) {
        db->runBlock(QStringLiteral("INSERT INTO norva.editor_log VALUES ('evento'); COMMIT;"));
    };
    runEditor([&] { editor->NovoRegistro(q.get()); },
              {[&] {
                   // The same key: the insert fails after the block's COMMIT ran.
                   typeRow(QStringLiteral("1"), QStringLiteral("Outra"));
                   dialogs().expectMessage(
                       MessageKind::Error, ModalResult::Ok,
                       QStringLiteral("duplicate key value violates unique constraint "
                                      "\"editor_teste_pkey\"\nKey (codigo)=(1) already exists."));
                   click(editor->B_Grava);
               },
               [&] {
                   EXPECT_TRUE(editor->isVisible());
                   EXPECT_EQ(loggedRows(), 0);
                   // Detached so that no later post in this test can run the block again and add a
                   // log row.
                   q->afterPost = nullptr;
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(editor->B_Sair);
               }});
    EXPECT_EQ(loggedRows(), 0);
    EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(DetailGrid2, DeleteAsksAndRunsInOneTransaction)
{
    // One answer to the delete question, with the table another session should then see and the
    // number of rows left in the dataset.
    struct Case
    {
        const char *name;
        ModalResult answer;
        bool failingSql;
        QString committedAfter;
        int rowsAfter;
    };
    const Case cases[] = {
        {"yes deletes", ModalResult::Yes, false, QStringLiteral("2:Bruno"), 1},
        {"no keeps the row", ModalResult::No, false, QStringLiteral("1:Ana,2:Bruno"), 2},
        {"failing delete SQL brings the row back", ModalResult::Yes, true,
         QStringLiteral("1:Ana,2:Bruno"), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one editor and one dataset. Without fresh rows, the first case would
        // leave row 1 deleted for the next two.
        reseed(QStringLiteral("(1, 'Ana'), (2, 'Bruno')"));
        // The failing variant is well-formed SQL that raises a division by zero on the server, so
        // the error comes from applying the cached delete and not from the editor.
        upd->setDeleteSql(c.failingSql ? QStringLiteral("DELETE FROM norva.editor_teste WHERE "
                                                        "codigo = :old_codigo AND 1 / 0 = 1")
                                       : QStringLiteral("DELETE FROM norva.editor_teste WHERE "
                                                        "codigo = :old_codigo"));
        editor->OnCommit = failingHook;
        g_hookCalls = 0;
        dialogs().expectMessage(MessageKind::Confirmation, c.answer,
                                QStringLiteral("Deseja excluir registro?"));
        // The delete is called directly, without editor steps, so a failure reaches the caller as
        // an exception and no error message is queued.
        if (c.failingSql)
            EXPECT_THROW(editor->ExcluiRegistro(q.get()), db::Error);
        else
            editor->ExcluiRegistro(q.get());
        EXPECT_EQ(committed(), c.committedAfter);
        // In the failing case the count is 2 again: the row removed from the dataset has to return
        // when the server refuses the delete.
        EXPECT_EQ(q->recordCount(), c.rowsAfter);
        EXPECT_FALSE(q->updatesPending());
        EXPECT_FALSE(db->inTransaction());
        EXPECT_FALSE(editor->isVisible());
        // The hook is due only when the delete went through: 1 for the first case, 0 when the
        // answer is No or the SQL fails before it.
        EXPECT_EQ(g_hookCalls, c.answer == ModalResult::Yes && !c.failingSql ? 1 : 0);
        // The flag means something only if the hook ran in this case; otherwise it still holds the
        // value left by an earlier one.
        if (g_hookCalls) {
            EXPECT_TRUE(g_hookDeleting);
        }
    }
}

TEST_F(DetailGrid2, CloseQuestionAnswers)
{
    struct Case
    {
        const char *name;
        ModalResult answer;
        QString committedAfter;
    };
    const Case cases[] = {
        // A save applies every pending change of the owner's dataset.
        {"yes saves", ModalResult::Yes, QStringLiteral("1:AnaX,2:Bruno Y")},
        {"no discards all cached updates", ModalResult::No, QStringLiteral("1:Ana,2:Bruno")},
        {"cancel keeps the form open", ModalResult::Cancel, QStringLiteral("1:Ana,2:Bruno")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reseed(QStringLiteral("(1, 'Ana'), (2, 'Bruno')"));
        // The owner has a change of its own pending in the cache.
        q->last();
        q->edit();
        q->fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Bruno Y"));
        // With cached updates, this post only puts the change in the cache. Row 2 is therefore
        // pending but unwritten when the editor opens on row 1.
        q->post();
        q->first();
        runEditor([&] { editor->AlteraRegistro(q.get()); },
                  {[&] {
                       typeInto(editor->DBE_Nome, QStringLiteral("X"));
                       dialogs().expectMessage(
                           MessageKind::Confirmation, c.answer,
                           QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                       click(editor->B_Sair);
                   },
                   [&] {
                       // This step has to cope with a closed form, since Yes and No have already
                       // ended the editor and only Cancel leaves something to click.
                       EXPECT_EQ(editor->isVisible(), c.answer == ModalResult::Cancel);
                       if (!editor->isVisible())
                           return;
                       // Closes the form that Cancel kept open, now with No, so this case ends
                       // like the No case with both changes discarded.
                       dialogs().expectMessage(
                           MessageKind::Confirmation, ModalResult::No,
                           QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                       click(editor->B_Sair);
                   }});
        EXPECT_EQ(committed(), c.committedAfter);
        EXPECT_FALSE(q->updatesPending());
        EXPECT_EQ(q->state(), db::DataSetState::Browse);
        // Row 2 was never edited in the form, so its name shows what became of the owner's own
        // change: "Bruno Y" after Yes, "Bruno" otherwise.
        q->last();
        EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).asString(), c.answer == ModalResult::Yes
                                                                         ? QStringLiteral("Bruno Y")
                                                                         : QStringLiteral("Bruno"));
    }
}

TEST_F(DetailGrid2, TypingOnlyInTheFocusedEditAsksOnClose)
{
    seed(QStringLiteral("(1, 'Ana')"));
    runEditor([&] { editor->AlteraRegistro(q.get()); }, {[&] {
                  // No other control is entered after the typing, so the edit still has focus when
                  // B_Sair is clicked. The text must count as a change all the same, and Yes must
                  // write it.
                  typeInto(editor->DBE_Nome, QStringLiteral("X"));
                  dialogs().expectMessage(
                      MessageKind::Confirmation, ModalResult::Yes,
                      QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                  click(editor->B_Sair);
              }});
    EXPECT_EQ(committed(), QStringLiteral("1:AnaX"));
}

TEST_F(DetailGrid2, ReadOnlyLockForAUserWithoutUpdateRightAndItsUndo)
{
    seed(QStringLiteral("(1, 'Ana')"));
    denyUpdate(true);
    // Puts the state of buttons, menu items and grids into one string, + or - for enabled and ro
    // or rw for the grids, so a single comparison covers them and a mismatch shows which one
    // differs.
    auto lockState = [&] {
        QStringList s;
        for (QObject *o : std::initializer_list<QObject *>{editor->B_Novo, editor->B_Grava,
                                                           editor->B_Sair, editor->B_Localiza})
            s << o->objectName() + (qobject_cast<QWidget *>(o)->isEnabled() ? "+" : "-");
        for (ui::MenuItem *i : {editor->Novo1, editor->Grava1, editor->Sair1, editor->Modifica1})
            s << i->objectName() + (i->isEnabled() ? "+" : "-");
        s << QStringLiteral("DBGrid1") + (editor->DBGrid1->isReadOnly() ? "ro" : "rw");
        s << QStringLiteral("DBGrid_Fixa") + (editor->DBGrid_Fixa->isReadOnly() ? "ro" : "rw");
        return s.join(QLatin1Char(' '));
    };
    // Taken before any lock. It includes B_Localiza, disabled from the start, and DBGrid_Fixa,
    // already read-only, so an unlock that simply switched everything on would not match it.
    const QString unlocked = lockState();
    const QString locked = QStringLiteral(
        "B_Novo- B_Grava- B_Sair+ B_Localiza- Novo1- Grava1- Sair1+ Modifica1- DBGrid1ro "
        "DBGrid_Fixaro");
    // Twice: a lock already in force must not be recorded as the state to put back.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        runEditor([&] { editor->AlteraRegistro(q.get()); }, {[&] {
                      showAndActivate(editor.get());
                      EXPECT_EQ(lockState(), locked);
                      // The lock also takes away the derived OnShow handler; the count of shows at
                      // the end of the test proves that it is put back.
                      EXPECT_FALSE(editor->onShow.isAssigned());
                      typeInto(editor->DBE_Nome, QStringLiteral("X"));
                      click(editor->B_Sair); // asks nothing
                  }});
        EXPECT_TRUE(editor->NO_Update);
        EXPECT_EQ(q->state(), db::DataSetState::Browse);
        EXPECT_EQ(q->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Ana"));
    }
    EXPECT_EQ(committed(), QStringLiteral("1:Ana"));

    denyUpdate(false);
    const int shows = editor->shows;
    // The lock outlasts the closed form, as NO_Update above shows. It is the next opening, with
    // the right restored, that has to lift it.
    runEditor([&] { editor->NovoRegistro(q.get()); }, {[&] {
                  showAndActivate(editor.get());
                  EXPECT_EQ(lockState(), unlocked);
                  typeRow(QStringLiteral("2"), QStringLiteral("Bruno"));
                  click(editor->B_Grava);
              }});
    EXPECT_EQ(editor->shows, shows + 1); // the derived OnShow is back
    EXPECT_EQ(committed(), QStringLiteral("1:Ana,2:Bruno"));
}

TEST_F(DetailGrid2, ConsultaShowsTheRowWithSavingSwitchedOff)
{
    seed(QStringLiteral("(1, 'Ana')"));
    runEditor([&] { editor->ConsultaRegistro(q.get()); }, {[&] {
                  EXPECT_FALSE(editor->B_Grava->isEnabled());
                  EXPECT_FALSE(editor->B_Novo->isEnabled());
                  EXPECT_FALSE(editor->Grava1->isEnabled());
                  EXPECT_FALSE(editor->Novo1->isEnabled());
                  EXPECT_EQ(q->state(), db::DataSetState::Browse);
                  click(editor->B_Sair);
              }});
    // Unlike the lock for missing rights, this one ends with the call itself and needs no further
    // opening.
    EXPECT_TRUE(editor->B_Grava->isEnabled());
    EXPECT_TRUE(editor->Novo1->isEnabled());
}

TEST_F(DetailGrid2, SaveRunsTheFocusedEditsExitCheckOnceAndStopsWhenItFails)
{
    int exits = 0;
    // Holds how many exit checks had run when the row was posted. A final 1 means that the check
    // ran once and before the post, not after it.
    int exitsAtPost = -1;
    q->beforePost = [&](db::Query &) { exitsAtPost = exits; };
    editor->DBE_Nome->onExit = [&](QObject *sender) {
        ++exits;
        EXPECT_EQ(sender, editor->DBE_Nome);
        // The field already holds the typed text when the check runs.
        if (q->fieldByName(QStringLiteral("NOME")).asString() == QStringLiteral("Erro"))
            throw std::runtime_error("nome recusado");
    };
    runEditor([&] { editor->NovoRegistro(q.get()); },
              {[&] {
                   typeRow(QStringLiteral("1"), QStringLiteral("Erro"));
                   dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                           QStringLiteral("nome recusado"));
                   click(editor->B_Grava);
               },
               [&] {
                   EXPECT_EQ(exits, 1);
                   EXPECT_TRUE(editor->isVisible());
                   EXPECT_EQ(committed(), QString());
                   EXPECT_EQ(editor->activeControl(), editor->DBE_Nome);
                   // The handler must survive a failed save, or the corrected text would be saved
                   // unchecked.
                   EXPECT_TRUE(editor->DBE_Nome->onExit.isAssigned());
                   // typeInto adds to the text already there, as "Ana" becoming "AnaX" in other
                   // tests shows, so "Erro" has to be removed first.
                   editor->DBE_Nome->clear();
                   typeInto(editor->DBE_Nome, QStringLiteral("Certo"));
                   // Restarts the count after the correction, so the final 1 belongs to the second
                   // save alone.
                   exits = 0;
                   click(editor->B_Grava);
               }});
    EXPECT_EQ(exitsAtPost, 1);
    EXPECT_EQ(committed(), QStringLiteral("1:Certo"));
}

TEST_F(DetailGrid2, RightsErrorShowsNoEditorAndLeavesTheRow)
{
    seed(QStringLiteral("(1, 'Ana')"));
    tests::adminExec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pkg_norva.get_no_update() "
                                    "FROM PUBLIC, norva_user"));
    EXPECT_THROW(editor->AlteraRegistro(q.get()), db::Error);
    // The revoked right belongs to the database and would stay revoked for later tests. The EXPECT
    // above, unlike an ASSERT, lets the test reach this line even when it fails.
    tests::adminExec(QStringLiteral("GRANT EXECUTE ON FUNCTION pkg_norva.get_no_update() "
                                    "TO PUBLIC"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(q->state(), db::DataSetState::Browse);
}

} // namespace
