#include <tests/support/ui_application.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>
#include <tests/support/ui_scripteddialogs.h>

#include <platform/db/error.h>
#include <platform/ui/clipboard.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>
#include <platform/ui/qttranslations.h>
#include <platform/ui/waitcursor.h>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ui::test;

namespace {

// One expectation of each of four kinds is queued, then the dialogs are shown in the same order,
// since the queue is matched from its front.
TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryText)
{
    ScriptedDialogs dialogs;
    dialogs
        .expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                       QStringLiteral("Deseja excluir registro?"))
        .expectInput(QStringLiteral("42"))
        .expectOpenFile(QStringLiteral("/tmp/nota.xml"))
        .expectPrint(3);
    EXPECT_EQ(dialogs.message(ui::MessageKind::Confirmation,
                              QStringLiteral("Deseja excluir registro?"), ui::Buttons::YesNo),
              ui::ModalResult::Yes);
    EXPECT_EQ(dialogs.input(QStringLiteral("Série"), QStringLiteral("Informe a série"),
                            QStringLiteral("1")),
              QStringLiteral("42"));
    EXPECT_EQ(dialogs.openFileName(QStringLiteral("Abrir XML"), QStringLiteral("XML (*.xml)"))
                  .toStdString(),
              "/tmp/nota.xml");
    // The 1 is what the caller passes and what the record keeps ("Print: 1"); the 3 is the
    // scripted answer, so the two cannot be confused.
    EXPECT_EQ(dialogs.print(1), 3);
    EXPECT_EQ(dialogs.pending(), 0);
    // The record holds the text for a message or an input, but the title for a file dialog, which
    // has no text of its own.
    EXPECT_EQ(dialogs.texts().join(QLatin1Char('|')).toStdString(),
              "Confirmation: Deseja excluir registro?|Input: Informe a série|OpenFile: Abrir "
              "XML|Print: 1");
}

// Covers the three ways a script and the dialogs can disagree: nothing queued, another dialog
// queued, and an expectation left over at the end.
TEST(ScriptedDialogs, FailsTheTestOnADialogItDidNotExpect)
{
    ScriptedDialogs dialogs;
    ui::ModalResult answer = ui::ModalResult::None;
    // EXPECT_NONFATAL_FAILURE passes only if the statement raises exactly one non-fatal failure
    // containing the text, so the call must report the dialog and still return.
    EXPECT_NONFATAL_FAILURE(answer = dialogs.message(ui::MessageKind::Confirmation,
                                                     QStringLiteral("Gravar?"),
                                                     ui::Buttons::YesNoCancel),
                            "unexpected dialog: Confirmation: Gravar?");
    EXPECT_EQ(answer, ui::ModalResult::Cancel) << "the harmless answer";

    dialogs.expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                          QStringLiteral("Atenção"));
    // The text and the answer would do, but the kind is Warning instead of Information, and that
    // alone makes it a mismatch.
    EXPECT_NONFATAL_FAILURE(answer = dialogs.message(ui::MessageKind::Warning,
                                                     QStringLiteral("Atenção"), ui::Buttons::YesNo),
                            "differs from the expected");
    // With only Yes and No on offer there is no Cancel to fall back on, so the answer is No.
    EXPECT_EQ(answer, ui::ModalResult::No);

    // The mismatch above did not use up the Information expectation, so it is still waiting here
    // and is reported as never shown.
    EXPECT_NONFATAL_FAILURE(dialogs.verifyAllShown(), "did not appear");
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(dialogs.input({}, QStringLiteral("Valor"), QStringLiteral("x")), std::nullopt),
        "unexpected dialog: Input: Valor");
}

// A fragment, a longer text or another text of the same kind is another message: the whole
// text is expected, and the failure names the line of the expectation.
TEST(ScriptedDialogs, ExpectsTheWholeText)
{
    const QString shown = QStringLiteral("Nota Fiscal 123 já cadastrada para o fornecedor!");
    struct Case
    {
        const char *name;
        QString expected;
        // With pattern set, expected is a regular expression; otherwise it is the literal text.
        // fits tells whether the shown message must satisfy it.
        bool pattern, fits;
    };
    // The near misses differ by as little as one character: a trailing space added, or the final
    // "!" cut off by chopped(1). The last pattern matches the start of the text, which is not
    // enough because a pattern must cover all of it.
    const Case cases[] = {
        {"the whole text", shown, false, true},
        {"a fragment", QStringLiteral("já cadastrada"), false, false},
        {"the text and more", shown + QLatin1Char(' '), false, false},
        {"the text without its end", shown.chopped(1), false, false},
        {"a pattern of the whole text",
         QStringLiteral("Nota Fiscal \\d+ já cadastrada para o fornecedor!"), true, true},
        {"a pattern of a part", QStringLiteral("Nota Fiscal \\d+"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        if (c.pattern)
            dialogs.expectMessageMatching(ui::MessageKind::Error, ui::ModalResult::Ok, c.expected);
        else
            dialogs.expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, c.expected);
        // The box offers Yes and No while the script answers Ok. Ok therefore proves that the
        // expectation was used, and No that it was not.
        const auto show = [&dialogs, &shown] {
            return dialogs.message(ui::MessageKind::Error, shown, ui::Buttons::YesNo);
        };
        if (c.fits) {
            EXPECT_EQ(show(), ui::ModalResult::Ok);
        } else {
            ::testing::TestPartResultArray failures;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                    &failures);
                // The failure is collected in an array rather than checked by
                // EXPECT_NONFATAL_FAILURE, because two separate parts of its message are examined
                // below.
                EXPECT_EQ(show(), ui::ModalResult::No) << "the harmless answer";
            }
            // Must be an ASSERT: reading result 0 of an empty array below would be invalid.
            ASSERT_EQ(failures.size(), 1);
            const std::string text = failures.GetTestPartResult(0).message();
            EXPECT_THAT(text, ::testing::HasSubstr("differs from the expected one: Error \"" +
                                                   shown.toStdString() + "\""));
            EXPECT_THAT(text, ::testing::HasSubstr("dialogs_test.cpp:"));
        }
        // A message that does not fit leaves its expectation in the queue, so one stays pending.
        EXPECT_EQ(dialogs.pending(), c.fits ? 0 : 1);
    }
}

// Adds nothing to ScreenTest; it only gives these tests a suite name of their own.
class ServicesTest : public ScreenTest
{
};

// A message box the scripted service does not own (here the real one, shown while a test forgot
// to install the scripted service) fails the test in seconds, named with its text, and is closed
// so the test goes on.
TEST_F(ServicesTest, AModalWindowNobodyExpectedFailsTheTestAndCloses)
{
    // The limit outlives this test, so the old value is kept and restored on the last line. It is
    // cut to 300 ms here so that the stuck dialogs below are closed quickly.
    const int limit = modalWatchdogLimit();
    setModalWatchdogLimit(300);
    ui::setDialogs(nullptr); // the real dialogs
    static ui::ModalResult answer;
    answer = ui::ModalResult::None;
    // ask() blocks in the real message box until the watchdog closes it, and only then does the
    // call return, with Cancel as the answer.
    EXPECT_NONFATAL_FAILURE(
        answer = ui::ask(QStringLiteral("Deseja gravar a nota?"), ui::Buttons::YesNoCancel),
        "QMessageBox \"Confirmação\": Deseja gravar a nota?");
    EXPECT_EQ(answer, ui::ModalResult::Cancel);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // a form shown modally whose close question refuses is closed all the same
    static ui::Form *form;
    ui::Form refusing(nullptr, QStringLiteral("F_Recusa"));
    refusing.setCaption(QStringLiteral("Recusa"));
    // Refuses each time it is asked, so an ordinary close could never end the modal loop.
    refusing.onCloseQuery = [](QObject *, bool &canClose) { canClose = false; };
    form = &refusing;
    EXPECT_NONFATAL_FAILURE(form->showModal(), "Form F_Recusa \"Recusa\"");
    EXPECT_FALSE(refusing.isVisible());

    // a form runModal drives is the test's own, however long its steps take
    ui::Form driven(nullptr, QStringLiteral("F_Conduzido"));
    // The first step waits 600 ms, twice the limit set above. A watchdog that counted this form
    // would fail the test before the second step sets Ok.
    EXPECT_EQ(runModal(driven, {[] { QTest::qWait(600); },
                                [&] { driven.setModalResult(ui::ModalResult::Ok); }}),
              ui::ModalResult::Ok);
    setModalWatchdogLimit(limit);
}

// The calls below must come in the order of these three expectations, as they share one queue.
TEST_F(ServicesTest, ShorthandsGoThroughTheInstalledService)
{
    dialogs()
        .expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                       QStringLiteral("Empresa não foi selecionada."))
        .expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                       QStringLiteral("Deseja excluir registro?"))
        .expectInput(std::nullopt);
    ui::showInformation(QStringLiteral("Empresa não foi selecionada."),
                        QStringLiteral("Informação"));
    EXPECT_FALSE(ui::confirm(QStringLiteral("Deseja excluir registro?")));
    // A scripted nullopt stands for a cancelled input, and inputBox then returns the default it
    // was given.
    EXPECT_EQ(
        ui::inputBox(QStringLiteral("Título"), QStringLiteral("Texto"), QStringLiteral("padrão"))
            .toStdString(),
        "padrão");
    EXPECT_EQ(dialogs().shown().at(0).title.toStdString(), "Informação");
}

// The Abort leaves the action while the cursor object is alive; unwinding destroys it, and guard
// keeps the exception from reaching the test.
TEST_F(ServicesTest, WaitCursorComesBackAlsoWhenTheActionThrows)
{
    ui::guard(nullptr, [] {
        ui::WaitCursor wait;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        throw db::Abort();
    });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ServicesTest, ClipboardIsReplaceable)
{
    // Written through the ui function and read back through the fixture's clipboard, which shows
    // that both are the same object.
    ui::clipboard().setText(QStringLiteral("****** Mensagem Exibida ******"));
    EXPECT_EQ(clipboard().text().toStdString(), "****** Mensagem Exibida ******");
}

} // namespace

namespace {

TEST_F(ServicesTest, QtsOwnDialogsSpeakTheModulesLanguage)
{
    struct Case
    {
        int language;
        const char *locale, *save, *cancel;
    };
    // Language 7 has no translation of its own and falls back to pt_BR. Coming right after
    // English, it also shows that the fallback really switches the language.
    const Case cases[] = {{1, "pt_BR", "Salvar", "Cancelar"},
                          {2, "es", "Guardar", "Cancelar"},
                          {3, "en", "Save", "Cancel"},
                          {7, "pt_BR", "Salvar", "Cancelar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(ui::installQtTranslations(c.language).toStdString(), c.locale);
        // Built anew for each language, after the installation, so its standard buttons take their
        // texts from the translation just installed.
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        // The "&" that marks the shortcut letter may sit anywhere in the text, so it is removed
        // before comparing.
        EXPECT_EQ(
            buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')).toStdString(),
            c.save);
        EXPECT_EQ(
            buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')).toStdString(),
            c.cancel);
    }
    EXPECT_EQ(ui::dialogsLocale().name().toStdString(), "pt_BR");
}

TEST_F(ServicesTest, FileDialogsOpenInTheDocumentsFolder)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // On Linux the user's folder settings are read from this directory and could point the
    // documents folder elsewhere; an empty one leaves the default under HOME.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    ui::setDialogs(nullptr); // the real dialogs
    struct Case
    {
        const char *name;
        QString initial, folder;
    };
    // The trailing slash in the last case makes the path a folder to open rather than a file name
    // to propose.
    const Case cases[] = {
        {"no path", QString(), home.filePath(QStringLiteral("Documents"))},
        {"a bare file name", QStringLiteral("notas.xlsx"),
         home.filePath(QStringLiteral("Documents"))},
        {"a folder of its own", home.path() + QStringLiteral("/"), home.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString opened;
        // Has to be queued before saveFileName, which blocks: the timer fires inside the dialog's
        // own event loop, reads its folder and rejects it.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = dialog->directory().absolutePath();
            dialog->reject();
        });
        // The rejected dialog yields an empty name, which also shows that the call came back
        // through the lambda above.
        EXPECT_TRUE(
            ui::dialogs()
                .saveFileName(QStringLiteral("Exportar"), QStringLiteral("*.xlsx"), c.initial)
                .isEmpty());
        EXPECT_EQ(opened, QDir(c.folder).absolutePath());
    }
    qputenv("HOME", oldHome);
    // qgetenv returns an empty array for a variable that is not set, so empty is taken to mean
    // that it has to be removed again.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
