/*
 * Drives the generation 5 editor by typing and clicking, and compares the rows committed to the
 * test table with what each path should leave there. runEditor makes the call that opens the
 * editor and runs the given steps while it is open. An expected question is queued together with
 * its answer before the action that raises it, because the answer has to be ready when the dialog
 * appears.
 */
#include "detailgrid_fixture.h"

#include <platform/db/error.h>
#include <platform/ui/langdispatcher.h>
#include <platform/ui/menuitem.h>

using namespace detailgridtest;
using ui::MessageKind;
using ui::ModalResult;
using ui::test::click;
using ui::test::showAndActivate;
using ui::test::typeInto;

namespace {

class DetailGrid5 : public DetailGridTest
{
};

TEST_F(DetailGrid5, QuestionsComeInTheActiveLanguage)
{
    struct Case
    {
        const char *name;
        int language;
        QString deleteQuestion;
        QString saveQuestion;
    };
    const Case cases[] = {
        {"portuguese", ui::LangDispatcher::Portuguese, QStringLiteral("Deseja excluir registro?"),
         QStringLiteral("Dados alterados. Deseja gravar o registro?")},
        {"spanish", ui::LangDispatcher::Spanish, QStringLiteral("Desea borrar el registro?"),
         QStringLiteral("Desea gravar el registro?")},
        {"english", ui::LangDispatcher::English, QStringLiteral("Do you delete record?"),
         QStringLiteral("Do you save record?")},
    };
    seed(QStringLiteral("(1, 'Ana')"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::LangDispatcher::defaultDispatcher()->setActiveLanguage(c.language);
        // Both questions are answered No, so Ana's row survives each pass and one seed serves all
        // three languages.
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No, c.deleteQuestion);
        // True puts the question to the user; the last argument is the answer taken when that flag
        // is false, as the next test does.
        editor5->ExcluiRegistro(q.get(), true, 0);
        runEditor([&] { editor5->AlteraRegistro(q.get()); }, {[&] {
                      typeInto(editor5->DBE_Nome, QStringLiteral("X"));
                      dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                              c.saveQuestion);
                      click(editor5->B_Sair);
                  }});
        // Checked inside the loop, so a question that never came is reported under its own
        // language.
        dialogs().verifyAllShown();
    }
    // The typed "X" was refused at the save question and must not reach the table.
    EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
}

TEST_F(DetailGrid5, WithoutTheQuestionTheGivenAnswerDecides)
{
    struct Case
    {
        const char *name;
        ModalResult retorno;
        QString committedAfter;
    };
    const Case cases[] = {
        {"yes deletes", ModalResult::Yes, QStringLiteral("2:Bruno")},
        {"no does nothing", ModalResult::No, QStringLiteral("1:Ana,2:Bruno")},
        {"cancel does nothing", ModalResult::Cancel, QStringLiteral("1:Ana,2:Bruno")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case deletes Ana, so both rows are put back before each answer is tried.
        reseed(QStringLiteral("(1, 'Ana'), (2, 'Bruno')"));
        editor5->ExcluiRegistro(q.get(), false, int(c.retorno));
        EXPECT_EQ(committed(), c.committedAfter);
        // Holds for the refusals as well as the deletion: neither path may leave a transaction
        // open.
        EXPECT_FALSE(db->inTransaction());
    }
    // Across all three cases no dialog may have been shown.
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

TEST_F(DetailGrid5, ExitCheckRunsBeforeTheSaveAndBeforeTheCloseQuestion)
{
    // What the exit check had seen when each row was posted.
    QString lastExit;
    QStringList seenAtPost;
    // The exit check notes the name it finds in the field, and beforePost records the latest note.
    // A post running ahead of the exit check would record an empty string for the first row
    // instead of "Ana".
    editor5->DBE_Nome->onExit = [&] {
        lastExit = q->fieldByName(QStringLiteral("NOME")).asString();
    };
    q->beforePost = [&](db::Query &) { seenAtPost << lastExit; };
    runEditor([&] { editor5->NovoRegistro(q.get()); }, {[&] {
                  EXPECT_EQ(editor5->activeControl(), editor5->DBE_Codigo);
                  typeInto(editor5->DBE_Codigo, QStringLiteral("1"));
                  typeInto(editor5->DBE_Nome, QStringLiteral("Ana"));
                  // The focus is still in the name edit at this click. The button saves the
                  // current row, as the next check shows, and leaves the editor on a new one for
                  // code 2.
                  click(editor5->B_Novo);
                  EXPECT_EQ(committed(), QStringLiteral("1:Ana"));
                  typeInto(editor5->DBE_Codigo, QStringLiteral("2"));
                  typeInto(editor5->DBE_Nome, QStringLiteral("Bruno"));
                  // The second row is still unsaved when the editor is closed, so the question
                  // comes; Yes posts it, and by then the exit check must have seen "Bruno".
                  dialogs().expectMessage(
                      MessageKind::Confirmation, ModalResult::Yes,
                      QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                  click(editor5->B_Sair);
              }});
    EXPECT_EQ(seenAtPost, QStringList({QStringLiteral("Ana"), QStringLiteral("Bruno")}));
    EXPECT_EQ(committed(), QStringLiteral("1:Ana,2:Bruno"));
}

TEST_F(DetailGrid5, ConsultaPutsTheButtonsBackAsTheyWere)
{
    seed(QStringLiteral("(1, 'Ana')"));
    // Disabled beforehand to tell restoring from enabling: an editor that simply enabled
    // everything after the consultation would pass the other checks and fail on this button.
    editor5->B_Novo->setEnabled(false);
    runEditor([&] { editor5->ConsultaRegistro(q.get()); }, {[&] {
                  EXPECT_FALSE(editor5->B_Grava->isEnabled());
                  EXPECT_FALSE(editor5->Grava1->isEnabled());
                  click(editor5->B_Sair);
              }});
    EXPECT_TRUE(editor5->B_Grava->isEnabled());
    EXPECT_TRUE(editor5->Grava1->isEnabled());
    EXPECT_FALSE(editor5->B_Novo->isEnabled());
    // The menu item was never disabled, so it has to come back enabled although its button does
    // not; the two states are kept apart.
    EXPECT_TRUE(editor5->Novo1->isEnabled());
}

TEST_F(DetailGrid5, ReadOnlyLockUntilTheNextNewRow)
{
    seed(QStringLiteral("(1, 'Ana')"));
    // Set before the editor opens, so that the row is opened for change without the right to
    // update.
    denyUpdate(true);
    runEditor([&] { editor5->AlteraRegistro(q.get()); }, {[&] {
                  showAndActivate(editor5.get());
                  EXPECT_FALSE(editor5->B_Grava->isEnabled());
                  EXPECT_FALSE(editor5->Grava1->isEnabled());
                  // Leaving must stay possible while the editor is locked, or the step below could
                  // not close it.
                  EXPECT_TRUE(editor5->B_Sair->isEnabled());
                  EXPECT_TRUE(editor5->DBGrid1->isReadOnly());
                  click(editor5->B_Sair);
              }});
    denyUpdate(false);
    // The same editor object is used again, so this shows that the lock from the previous opening
    // is lifted by a new row and does not stick to the form.
    runEditor([&] { editor5->NovoRegistro(q.get()); }, {[&] {
                  showAndActivate(editor5.get());
                  EXPECT_TRUE(editor5->B_Grava->isEnabled());
                  EXPECT_FALSE(editor5->DBGrid1->isReadOnly());
                  typeInto(editor5->DBE_Codigo, QStringLiteral("2"));
                  typeInto(editor5->DBE_Nome, QStringLiteral("Bruno"));
                  click(editor5->B_Grava);
              }});
    EXPECT_EQ(committed(), QStringLiteral("1:Ana,2:Bruno"));
}

} // namespace
