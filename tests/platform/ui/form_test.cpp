/*
 * Exercises ui::Form and its controls through the demo form TF_Demo: modal runs, closing, key and
 * focus order, menus, exceptions, translations and lookup by name. Most tests attach lambdas to
 * the form's events, act through the driver functions as a user would, and compare a log of what
 * ran, so the order of events is checked as well as their outcome. Modal tests hand runModal a
 * list of steps, which run one after another inside the modal loop while the call itself blocks.
 * The fixture makes a fresh form for each test and copes with a form that has freed itself.
 */
#include "demoform.h"

#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/error.h>
#include <platform/ui/guard.h>
#include <platform/ui/langdispatcher.h>

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace ui::test;

namespace {

class FormTest : public ScreenTest
{
protected:
    // A test may have let the form free itself on close. The QPointer is null by then, and
    // deleting null does nothing.
    void TearDown() override
    {
        delete form.data();
        ScreenTest::TearDown();
    }
    // A QPointer rather than an owning pointer, as it turns null when the form is deleted from
    // inside its own close.
    QPointer<TF_Demo> form = ui::createForm<TF_Demo>();
};

// The same form is run three times, so this also shows that a result from one run does not leak
// into the next.
TEST_F(FormTest, ModalFormReturnsTheResultItsStepsChose)
{
    struct Case
    {
        const char *name;
        // The last step of the run, which has to end the modal loop.
        std::function<void(TF_Demo &)> finish;
        ui::ModalResult expected;
    };
    const Case cases[] = {
        {"OK button carries its result", [](TF_Demo &f) { click(f.B_OK); }, ui::ModalResult::Ok},
        {"Esc runs Sair1, which closes", [](TF_Demo &f) { pressKey(f.Edit1, Qt::Key_Escape); },
         ui::ModalResult::Cancel},
        {"result set by code", [](TF_Demo &f) { f.setModalResult(ui::ModalResult::Yes); },
         ui::ModalResult::Yes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString typed;
        // The text is read in the second step, after the first has typed it and while the form is
        // still open.
        const ui::ModalResult result =
            runModal(*form, {
                                [&] { typeInto(form->Edit1, QStringLiteral("abc")); },
                                [&] {
                                    typed = form->Edit1->text();
                                    c.finish(*form);
                                },
                            });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(typed.toStdString(), "abc");
        EXPECT_FALSE(form->isVisible());
        // Emptied so that the next case's "abc" can only come from its own typing.
        form->Edit1->clear();
    }
}

TEST_F(FormTest, CloseQueryRefusalKeepsTheModalFormOpen)
{
    bool allow = false;
    // Reads allow at the time of each close, so the third step can lift the refusal while the form
    // is running.
    form->onCloseQuery = [&](QObject *, bool &canClose) { canClose = allow; };
    bool stillOpen = false;
    // The first click sets Ok, but the refusal has to reset the result to None; otherwise the
    // modal loop would end with the form still unwilling to close. The second click is then
    // accepted and delivers Ok.
    const ui::ModalResult result = runModal(
        *form,
        {
            [&] { click(form->B_OK); },
            [&] { stillOpen = form->isVisible() && form->modalResult() == ui::ModalResult::None; },
            [&] {
                allow = true;
                click(form->B_OK);
            },
        });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, ui::ModalResult::Ok);
}

// Goes through None, Hide and Free on one form. Free comes last because no form is left after it.
TEST_F(FormTest, CloseActionDecidesWhatClosingDoes)
{
    bool destroyed = false;
    form->onDestroy = [&] { destroyed = true; };
    ui::CloseAction action = ui::CloseAction::None;
    // The handler reads action when the form closes, so changing the variable between closes is
    // enough to change what closing does.
    form->onClose = [&](QObject *, ui::CloseAction &a) { a = action; };
    showAndActivate(form);

    form->close();
    EXPECT_TRUE(form->isVisible()) << "None keeps the form";
    action = ui::CloseAction::Hide;
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(destroyed);

    // Hide only took the form off the screen, so the same object can be shown again.
    form->show();
    action = ui::CloseAction::Free;
    form->close();
    // Free posts the deletion instead of deleting inside close(). No event loop runs here, so the
    // posted deletion has to be carried out by hand before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormTest, OnShowHandlerCanBeTakenAwayAndGivenBack)
{
    QStringList shown;
    form->onShow = [&](QObject *sender) { shown << sender->objectName(); };
    // take() hands the handler over and leaves the event empty, so the first show below is not
    // recorded.
    auto kept = form->onShow.take();
    showAndActivate(form);
    form->hide();
    EXPECT_TRUE(shown.isEmpty());

    form->onShow = kept;
    form->show();
    form->onShow(form->B_Novo); // the current handler, called by code with a button as sender
    // The first entry comes from the form being shown, with the form as sender; the second from
    // the direct call.
    EXPECT_EQ(shown.join(QLatin1Char(',')).toStdString(), "F_Demo,B_Novo");
}

TEST_F(FormTest, EnterMovesToTheNextControlBeforeTheControlSeesIt)
{
    QStringList seenByEdit;
    // Stays empty if the form handles Enter before the edit's key press event is raised.
    form->Edit1->onKeyPress = [&](QObject *, QChar &key) { seenByEdit << QString(key); };
    showAndActivate(form);
    focus(form->Edit1);

    pressKey(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    EXPECT_TRUE(seenByEdit.isEmpty());

    // The memo keeps Enter: a new line.
    typeInto(form->Memo1, QStringLiteral("a"));
    pressKey(form->Memo1, Qt::Key_Return);
    // Sent without focusing the memo again, so "b" lands on the new line only if Enter left both
    // the focus and the cursor there.
    QTest::keyClicks(form->Memo1, QStringLiteral("b"));
    EXPECT_EQ(form->Memo1->lines().join(QLatin1Char('|')).toStdString(), "a|b");
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
}

// Each case lets the form or the edit alter the key on its way. The log shows who saw which value
// and typed shows what reached the text.
TEST_F(FormTest, KeyEventsOfFormAndControlRunInTheOriginalOrder)
{
    // Form OnKeyDown, control OnKeyDown, form OnKeyPress, control OnKeyPress, then the typing;
    // form OnKeyUp, control OnKeyUp on the release.
    struct Case
    {
        const char *name;
        int key;
        // Each receives the key by reference after it has been logged. Setting it to 0, or to a
        // null character, takes it away from the handlers that follow.
        std::function<void(int &)> formDown, editDown;
        std::function<void(QChar &)> formPress;
        const char *log;
        const char *typed;
    };
    // Generic, so that one lambda fits both the int and the QChar handlers.
    const auto none = [](auto &) {};
    // For the period, the form logs "fp:." and then replaces the character, so the edit logs
    // "ep:," and its text becomes ",". F3 produces no character, so its log has no fp or ep
    // entries at all.
    const Case cases[] = {
        {"a letter", Qt::Key_A, none, none, none, "fd:65 ed:65 fp:a ep:a fu:65 eu:65", "a"},
        {"form key-down takes the key, the character still comes", Qt::Key_B, [](int &k) { k = 0; },
         none, none, "fd:66 fp:b ep:b fu:66 eu:66", "b"},
        {"control key-down takes it: the character still comes", Qt::Key_C, none,
         [](int &k) { k = 0; }, none, "fd:67 ed:67 fp:c ep:c fu:67 eu:67", "c"},
        {"form key press swallows the character", Qt::Key_D, none, none,
         [](QChar &c) { c = QChar(); }, "fd:68 ed:68 fp:d fu:68 eu:68", ""},
        {"form key press replaces it", Qt::Key_Period, none, none,
         [](QChar &c) { c = QLatin1Char(','); }, "fd:46 ed:46 fp:. ep:, fu:46 eu:46", ","},
        {"a key without character taken by the form", Qt::Key_F3, [](int &k) { k = 0; }, none, none,
         "fd:16777266 fu:16777266 eu:16777266", ""},
    };
    showAndActivate(form);
    // Lets the form see the keys of its controls first; the "fd" and "fp" entries depend on it.
    form->setKeyPreview(true);
    form->onKeyPress.clear();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        // The handlers are set again in every round because they refer to that round's case and
        // log.
        form->onKeyDown = [&](QObject *, int &k, Qt::KeyboardModifiers) {
            log << QStringLiteral("fd:%1").arg(k);
            c.formDown(k);
        };
        form->Edit1->onKeyDown = [&](QObject *, int &k, Qt::KeyboardModifiers) {
            log << QStringLiteral("ed:%1").arg(k);
            c.editDown(k);
        };
        form->onKeyPress = [&](QObject *, QChar &ch) {
            log << QStringLiteral("fp:") + ch;
            c.formPress(ch);
        };
        form->Edit1->onKeyPress = [&](QObject *, QChar &ch) { log << QStringLiteral("ep:") + ch; };
        form->onKeyUp = [&](QObject *, int &k, Qt::KeyboardModifiers) {
            log << QStringLiteral("fu:%1").arg(k);
        };
        form->Edit1->onKeyUp = [&](QObject *, int &k, Qt::KeyboardModifiers) {
            log << QStringLiteral("eu:%1").arg(k);
        };
        form->Edit1->clear();
        focus(form->Edit1);
        pressKey(form->Edit1, c.key);
        EXPECT_EQ(log.join(QLatin1Char(' ')).toStdString(), c.log);
        EXPECT_EQ(form->Edit1->text().toStdString(), c.typed);
    }
}

// The key down reaches the edit while it still has the focus, so a search can run there. The
// release arrives after the move and finds the focus in Edit2.
TEST_F(FormTest, ControlSeesEnterBeforeTheFormMovesOn)
{
    // The search edit runs its search on Enter; the form's Enter-as-Tab moves on afterwards.
    QStringList log;
    form->Edit1->onKeyDown = [&](QObject *sender, int &k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Return)
            log << QStringLiteral("search in ") + sender->objectName() +
                       QStringLiteral(", focus in ") + QApplication::focusWidget()->objectName();
    };
    form->onKeyUp = [&](QObject *, int &k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Return)
            log << QStringLiteral("released in ") + QApplication::focusWidget()->objectName();
    };
    showAndActivate(form);
    typeInto(form->Edit1, QStringLiteral("12"));
    pressKey(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(log.join(QLatin1Char('|')).toStdString(),
              "search in Edit1, focus in Edit1|released in Edit2");
    // Neither the Enter nor the move changes what was typed.
    EXPECT_EQ(form->Edit1->text().toStdString(), "12");
}

TEST_F(FormTest, PopupMenuShortcutsClickTheirButtons)
{
    // A control's own menu wins over the form's for the same key.
    auto *gridMenu = new ui::PopupMenu(form, QStringLiteral("PopupMenu2"));
    ui::MenuItem *add = gridMenu->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                          QKeySequence(Qt::Key_Insert));
    // Writes to the log that the form's own buttons use, so one list shows which of the two menus
    // answered.
    add->onClick = [this] { form->log << QStringLiteral("Adiciona1"); };
    ui::setPopupMenu(form->Edit2, gridMenu);
    showAndActivate(form);

    focus(form->Edit1);
    pressKey(form->Edit1, Qt::Key_Insert);
    pressKey(form->Edit1, Qt::Key_S, Qt::ControlModifier);
    // Disabling the item must also switch off its shortcut; the button it would click stays
    // enabled.
    form->Novo1->setEnabled(false);
    pressKey(form->Edit1, Qt::Key_Insert); // disabled item: nothing
    focus(form->Edit2);
    pressKey(form->Edit2, Qt::Key_Insert);
    click(form->Grava1);

    // In order: Insert in Edit1, Ctrl+S, nothing for the disabled item, Insert in Edit2 through
    // that edit's own menu, and the click on Grava1, which passes on to its button.
    EXPECT_EQ(form->log.join(QLatin1Char(',')).toStdString(), "B_Novo,B_Grava,Adiciona1,B_Grava");
}

TEST_F(FormTest, ExitHandlerDetachedWhileTheFocusLeavesRunsOnceByHand)
{
    int exits = 0;
    form->Edit1->onExit = [&] { ++exits; };
    showAndActivate(form);
    focus(form->Edit1);

    // The save's sequence: detach, take the focus away, run once, re-attach, focus back.
    auto handler = form->Edit1->onExit.take();
    // Remembered before the focus is taken away, since it is needed both as the sender of the
    // manual call and as the place to return to.
    QWidget *active = form->activeControl();
    form->setActiveControl(nullptr);
    // The focus has left, but the event was empty at that moment, so nothing was counted.
    EXPECT_EQ(exits, 0);
    handler(active);
    form->Edit1->onExit = handler;
    form->setActiveControl(active);
    // The one exit is the manual call. Giving the focus back enters the control and must not count
    // as leaving it.
    EXPECT_EQ(exits, 1);

    focus(form->Edit2);
    EXPECT_EQ(exits, 2) << "re-attached handler runs on the next exit";
}

// An exit that takes the focus back (a refusal) leaves the control the Tab was taking it to
// before that control ever had it: only the refused control's exit runs, once.
TEST_F(FormTest, AnExitTakingTheFocusBackRunsNoExitOfTheControlNeverEntered)
{
    QStringList log;
    form->Edit1->onEnter = [&] { log << QStringLiteral("enter 1"); };
    form->Edit2->onEnter = [&] { log << QStringLiteral("enter 2"); };
    form->Edit2->onExit = [&] { log << QStringLiteral("exit 2"); };
    // Makes only the first exit refuse: the exchange reads true once and leaves false, so the
    // second attempt can go through.
    bool refuse = true;
    form->Edit1->onExit = [&] {
        log << QStringLiteral("exit 1");
        if (std::exchange(refuse, false))
            form->setActiveControl(form->Edit1);
    };
    showAndActivate(form);
    focus(form->Edit1);
    // Drops the entry made by the initial focus, so the list starts with the attempt to leave.
    log.clear();
    focus(form->Edit2);
    EXPECT_TRUE(form->Edit1->hasFocus());
    focus(form->Edit2);
    // The first attempt gives "exit 1,enter 1", as the focus goes back to Edit1; the second gives
    // "exit 1,enter 2". An "exit 2" would mean that Edit2 was treated as entered during the
    // refused move.
    EXPECT_EQ(log.join(QLatin1Char(',')).toStdString(), "exit 1,enter 1,exit 1,enter 2");
}

// Any type can be thrown from a click, even an int, and must end up in the application's handler
// instead of crossing Qt's event loop. Only db::Abort ends the action without a report.
TEST_F(FormTest, ExceptionInAClickReachesTheHandlerButAbortStaysSilent)
{
    struct Case
    {
        const char *name;
        std::function<void()> raise;
        const char *handled; // empty: nothing reaches the handler
    };
    const Case cases[] = {
        {"database error",
         [] { throw db::Error(QStringLiteral("ORA-20001: falha"), QStringLiteral("P0001")); },
         "ORA-20001: falha"},
        {"standard exception", [] { throw std::runtime_error("quebrou"); }, "quebrou"},
        {"anything else", [] { throw 42; }, "Erro desconhecido."},
        {"abort", [] { throw db::Abort(); }, ""},
    };
    QStringList handled;
    ui::setApplicationExceptionHandler([&](QObject *sender, std::exception_ptr e) {
        // Records the sender along with the message, so the check also covers that the clicked
        // button is the one reported.
        handled << sender->objectName() + QLatin1Char(':') + ui::exceptionMessage(e);
    });
    showAndActivate(form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handled.clear();
        // Takes away the button's modal result, so that the click does nothing but run the
        // handler.
        form->B_OK->setModalResult(ui::ModalResult::None);
        form->B_OK->onClick = c.raise;
        click(form->B_OK);
        // An empty handled text must give an empty list, not "B_OK:" with nothing behind it.
        const std::string expected = *c.handled ? std::string("B_OK:") + c.handled : std::string();
        EXPECT_EQ(handled.join(QLatin1Char(',')).toStdString(), expected);
    }
}

TEST_F(FormTest, UnhandledErrorsShowAsErrorBoxesByDefault)
{
    // Both boxes are queued in the order in which the two clicks below raise them.
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("falha no banco"));
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("tradutor falhou"));
    form->B_Novo->onClick = [] { throw db::Error(QStringLiteral("falha no banco")); };
    form->B_Novo->click();

    // A handler that fails itself still shows its own failure, never crossing the event loop.
    ui::setApplicationExceptionHandler(
        [](QObject *, std::exception_ptr) { throw std::runtime_error("tradutor falhou"); });
    // The button still throws "falha no banco", but the box shows "tradutor falhou", the failure
    // of the handler that was meant to report it.
    form->B_Novo->click();
}

// The form exists before the switch, so its captions have to change in place. string() covers
// texts that code looks up by identifier and that belong to no control.
TEST_F(FormTest, LanguageSwitchTranslatesCaptionsAndStrings)
{
    auto *dispatcher = ui::LangDispatcher::defaultDispatcher();
    struct Case
    {
        int language;
        const char *caption;
        const char *form;
        const char *question;
    };
    // The unknown language comes after English, so the Portuguese texts prove a real switch back
    // and not just the form's initial state.
    const Case cases[] = {
        {2, "&Salir", "Demostración", "Desea borrar el registro?"},
        {3, "&Exit", "Demonstration", "Do you delete record?"},
        {7, "&Sair", "Demonstração", "Deseja excluir registro?"}, // unknown: Portuguese
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        dispatcher->setActiveLanguage(c.language);
        EXPECT_EQ(form->B_Sair->caption().toStdString(), c.caption);
        EXPECT_EQ(form->caption().toStdString(), c.form);
        EXPECT_EQ(form->siLang_F_Demo->string(QStringLiteral("IDS_0")).toStdString(), c.question);
    }
}

// The only step does nothing, so the form would stay open for good. After the limit of 300,
// runModal reports it and closes it, which gives Cancel.
TEST_F(FormTest, SafetyNetClosesAModalFormNobodyCloses)
{
    ui::ModalResult result = ui::ModalResult::None;
    EXPECT_NONFATAL_FAILURE(result = runModal(*form, {[] {}}, 300), "still open");
    EXPECT_EQ(result, ui::ModalResult::Cancel);
    EXPECT_FALSE(form->isVisible());
}

// An exception in a step is turned into a test failure with its message. The remaining steps are
// dropped; running the second one would add another failure and break the check for exactly one.
TEST_F(FormTest, FailingStepClosesTheModalForm)
{
    EXPECT_NONFATAL_FAILURE(runModal(*form, {[] { throw std::runtime_error("passo falhou"); },
                                             [] { ADD_FAILURE() << "later step must not run"; }}),
                            "passo falhou");
    EXPECT_FALSE(form->isVisible());
}

// A step that drives a modal form of its own (an editor's nested choice list) is still running
// while that form is open: the next step waits for it, even when the inner form's step handles
// events long enough for the next step's turn, and sees the inner form closed.
TEST_F(FormTest, TheNextStepWaitsForAStepDrivingAModalFormOfItsOwn)
{
    // Owned by the demo form and driven by a second runModal nested in the first one's step.
    ui::Form dialog(form, QStringLiteral("F_Escolha"));
    QStringList order;
    runModal(*form, {[&] {
                         focus(form->Edit1); // handles events: the next step's turn comes
                         runModal(dialog, {[&] {
                                      // Long enough for the outer run to get its turn while this
                                      // form is still open, which is the moment when it must hold
                                      // back.
                                      QTest::qWait(60);
                                      order << QStringLiteral("inner");
                                      dialog.setModalResult(ui::ModalResult::Ok);
                                  }});
                         order << QStringLiteral("step");
                     },
                     [&] {
                         order << (dialog.isVisible() ? QStringLiteral("next, inner open")
                                                      : QStringLiteral("next"));
                         form->setModalResult(ui::ModalResult::Ok);
                     }});
    // Starting the next step too early would put "next, inner open" ahead of "step".
    EXPECT_EQ(order.join(QLatin1String(", ")), QStringLiteral("inner, step, next"));
}

// Menu items and the translation component are not widgets, so a search among child widgets alone
// would miss them.
TEST_F(FormTest, ComponentsAreFoundByNameIncludingNonVisualOnes)
{
    EXPECT_EQ(find<ui::SpeedButton>(form, QStringLiteral("B_Grava")), form->B_Grava);
    EXPECT_EQ(find<ui::MenuItem>(form, QStringLiteral("Sair1")), form->Sair1);
    EXPECT_EQ(find<ui::Lang>(form, QStringLiteral("siLang_F_Demo")), form->siLang_F_Demo);
    // A missing name has two effects, a recorded failure that names it and an exception that stops
    // the caller from using a null pointer. Both are checked by nesting the macros.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_THROW(find<ui::Edit>(form, QStringLiteral("Edit9")), MissingComponent), "Edit9");
}

} // namespace

namespace {

// A name has the form root.component, where the root is a form or any object registered as one.
TEST_F(FormTest, QualifiedNamesReachFormsAndDataModuleComponents)
{
    QObject dataModule;
    dataModule.setObjectName(QStringLiteral("DataModule_Library"));
    // Being a child of the data module, it is found below that root and deleted along with it.
    auto *dispatcher = new ui::LangDispatcher(&dataModule, QStringLiteral("siLangDispatcher_Main"));
    // A plain QObject is not known to the lookup until it is registered; the form above needs no
    // such call here.
    ui::registerComponentRoot(&dataModule);

    EXPECT_EQ(ui::findForm(QStringLiteral("F_Demo")), form.data());
    EXPECT_EQ(ui::findComponent(QStringLiteral("F_Demo.Edit2")), form->Edit2);
    EXPECT_EQ(ui::findComponent(QStringLiteral("DataModule_Library.siLangDispatcher_Main")),
              dispatcher);
    // A known root without that component and an unknown root both give null, not a failure.
    EXPECT_EQ(ui::findComponent(QStringLiteral("F_Demo.DS_Nada")), nullptr);
    EXPECT_EQ(ui::findComponent(QStringLiteral("F_Outro.Edit2")), nullptr);
}

} // namespace

namespace {

TEST_F(FormTest, ActivateRunsWhenTheModalFormComesUp)
{
    // The read-only lock of the record editors runs in OnActivate of the modal form.
    int activations = 0;
    form->onActivate = [&] { ++activations; };
    // Starts at -1, so a step that never ran cannot be mistaken for one that saw no activation.
    int seen = -1;
    const ui::ModalResult result =
        runModal(*form, {
                            [&] {
                                // Makes sure the form is the active window before the count is
                                // read.
                                showAndActivate(form);
                                seen = activations;
                                form->setModalResult(ui::ModalResult::Ok);
                            },
                        });
    EXPECT_EQ(result, ui::ModalResult::Ok);
    // At least one is required, not exactly one, as the window system may activate a window more
    // than once.
    EXPECT_GE(seen, 1);
}

TEST_F(FormTest, AFormShownModallyAgainBlocksTheCallerAndGivesItsFocusBack)
{
    // The caller's window with its second edit focused shows the form modally, round after
    // round, as an editor shows its line editor; the last round frees the form on close.
    std::unique_ptr<TF_Demo> caller(ui::createForm<TF_Demo>());
    // Both windows are TF_Demo forms, so the caller gets an object name of its own to keep them
    // apart.
    caller->setObjectName(QStringLiteral("F_Chamador"));
    caller->move(500, 300);
    showAndActivate(caller.get());
    caller->Edit2->setFocus(Qt::OtherFocusReason);
    QStringList events;
    form->onShow = [&] { events << QStringLiteral("show"); };
    form->onCloseQuery = [&](QObject *, bool &) { events << QStringLiteral("query"); };
    // Set anew for each round and copied into the close action by onClose below.
    ui::CloseAction action = ui::CloseAction::Hide;
    form->onClose = [&](QObject *, ui::CloseAction &a) {
        events << QStringLiteral("close");
        a = action;
    };
    // Keys as the window system brings them, to a window.
    auto typeAt = [](QWindow *window, const char *text) {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
    };
    struct Round
    {
        const char *name;
        std::function<void(TF_Demo &)> finish;
        ui::ModalResult expected;
        ui::CloseAction action;
    };
    // The order matters: three rounds hide the form so that it can be shown again, and only the
    // last may free it.
    const Round rounds[] = {
        {"closed by its OK button", [](TF_Demo &f) { click(f.B_OK); }, ui::ModalResult::Ok,
         ui::CloseAction::Hide},
        {"closed by Sair", [](TF_Demo &f) { click(f.B_Sair); }, ui::ModalResult::Cancel,
         ui::CloseAction::Hide},
        {"closed by OK once more", [](TF_Demo &f) { click(f.B_OK); }, ui::ModalResult::Ok,
         ui::CloseAction::Hide},
        {"freed on close", [](TF_Demo &f) { click(f.B_OK); }, ui::ModalResult::Ok,
         ui::CloseAction::Free},
    };
    for (const Round &r : rounds) {
        SCOPED_TRACE(r.name);
        events.clear();
        action = r.action;
        // Set before the form is shown, as a caller fills an editor. The first thing the step does
        // is check that showing the form has not reset it.
        form->Edit1->setText(QString::fromUtf8(r.name));
        form->Edit2->clear();
        QString shownText, typed, typedIntoCaller;
        QStringList callerLog;
        const ui::ModalResult result = runModal(*form, {[&] {
            shownText = form->Edit1->text();
            // The caller's window is blocked; what the user types goes to the modal form.
            typeAt(caller->windowHandle(), "x");
            // Aimed at B_Novo, which would write to the caller's log if the click got through; the
            // log is expected to stay empty.
            QTest::mouseClick(caller->windowHandle(), Qt::LeftButton, {},
                              caller->B_Novo->mapTo(caller.get(), caller->B_Novo->rect().center()));
            typedIntoCaller = caller->Edit2->text();
            callerLog = caller->log;
            form->Edit2->setFocus(Qt::OtherFocusReason);
            // Sent to whichever window has the focus, so "abc" reaches Edit2 only if the modal
            // form really is that window.
            typeAt(QGuiApplication::focusWindow(), "abc");
            typed = form->Edit2->text();
            r.finish(*form);
        }});
        EXPECT_EQ(result, r.expected);
        EXPECT_EQ(shownText.toStdString(), r.name) << "starts with what the caller set";
        EXPECT_EQ(typed.toStdString(), "abc");
        EXPECT_EQ(typedIntoCaller.toStdString(), "");
        EXPECT_TRUE(callerLog.isEmpty()) << callerLog.join(QLatin1Char(',')).toStdString();
        // Each round must run every event exactly once and in this order; a handler run twice, or
        // left over from an earlier round, would show here.
        EXPECT_EQ(events.join(QLatin1Char(',')).toStdString(), "show,query,close");
        // The window manager activates the caller again: the focus is back in its control.
        showAndActivate(caller.get());
        EXPECT_EQ(QApplication::focusWidget(), caller->Edit2);
    }
    // The last round only posted the deletion, so it is carried out here before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "freed by its close";
}

TEST_F(FormTest, AModalFormOpensCentredOnItsOwnerUnlessItWasPlaced)
{
    ui::Form owner(nullptr, QStringLiteral("F_Browse"));
    // Away from the screen's centre for ordinary screen sizes, so centring on the owner differs
    // from centring on the screen. Without frames its centre is (649, 399), which puts a dialog of
    // 200 by 100 at about (550, 350).
    owner.setGeometry(300, 200, 700, 400);
    showAndActivate(&owner);
    struct Case
    {
        const char *name;
        QWidget *parent;
        bool placed;
    };
    // A dialog owned by the browse, and one owned by the hidden application object while the
    // browse is the active window.
    QWidget application(nullptr, Qt::Window);
    for (const Case &c : {Case{"owned by the browse", &owner, false},
                          Case{"owned by the application", &application, false},
                          Case{"placed by its code", &owner, true}}) {
        SCOPED_TRACE(c.name);
        ui::Form dialog(c.parent, QStringLiteral("F_Filtro"));
        dialog.resize(200, 100);
        // Moving the form before it is shown is what counts as placing it, and centring must then
        // leave it alone.
        if (c.placed)
            dialog.move(10, 20);
        QPoint centre, topLeft;
        runModal(dialog, {[&] {
                     // Measured from inside the run, since the position is settled only once the
                     // form is on screen.
                     centre = dialog.frameGeometry().center();
                     topLeft = dialog.pos();
                     dialog.close();
                 }});
        // The placed form must keep its exact position. The centred ones may be off by 6 pixels in
        // x and y together, which leaves room for rounding and frame sizes.
        if (c.placed)
            EXPECT_EQ(topLeft, QPoint(10, 20));
        else
            EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 6)
                << "centred, to its frame";
    }
}

} // namespace
