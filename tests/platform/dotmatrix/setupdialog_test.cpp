#include <platform/dotmatrix/dialog/setupdialog.h>
#include <platform/dotmatrix/printer.h>
#include <platform/ui/button.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/radiogroup.h>

#include <tests/support/os_recordingdesktop.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using dotmatrix::Printer;
using dotmatrix::SetupForm;
namespace t = ui::test;

namespace {

void chooseDestination(SetupForm &form, const QString &caption)
{
    // Searches just the radio buttons of the destination group, by exact caption; a miss is
    // recorded as a failure and the form stays as it was.
    for (QRadioButton *button : form.RG_Destino->findChildren<QRadioButton *>()) {
        // on the round mark: a radio button takes clicks on its mark and text only
        if (button->text() == caption)
            return QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    ADD_FAILURE() << "no destination " << caption.toStdString();
}

class SetupDialogTest : public ::testing::Test
{
protected:
    // The dialogs are shared by the whole process, so the earlier ones are kept and put back in
    // TearDown().
    void SetUp() override { m_previous = ui::setDialogs(dialogs); }
    void TearDown() override
    {
        // Fails the test if an expected message or file dialog never came up.
        dialogs->verifyAllShown();
        ui::setDialogs(m_previous);
    }

    // Shows the set-up of the printer and lets the user act on it; the answer of setup().
    static bool setUp(Printer &printer, const std::function<void(SetupForm &)> &act)
    {
        bool answer = false;
        // setup() does not return until the form closes, so the action has to end with a click
        // that closes it. The answer is written before duringModal() returns.
        t::duringModal([&] { answer = printer.setup(); }, {[&] {
                           auto *form = t::activeDialog<SetupForm>();
                           ASSERT_NE(form, nullptr);
                           act(*form);
                       }});
        return answer;
    }

    // Held jointly with the ui layer while installed, so the tests can still add expectations to
    // the same object.
    std::shared_ptr<t::ScriptedDialogs> dialogs = std::make_shared<t::ScriptedDialogs>();

private:
    std::shared_ptr<ui::Dialogs> m_previous;
};

TEST_F(SetupDialogTest, userChoosesWhereTheJobGoes)
{
    const QString typedQueue = QStringLiteral("Fila A; rm -rf ~");
    const QString chosenFile = QStringLiteral("/tmp/nota.txt");
    const struct
    {
        const char *name;
        std::function<void(SetupForm &, t::ScriptedDialogs &)> act;
        bool answer;
        Printer::Destination destination;
        // The file path or the queue name, depending on the destination expected in the same case.
        QString target;
        Printer::FileFormat format;
    } cases[] = {
        {"queue from the list",
         [](SetupForm &f, t::ScriptedDialogs &) {
             // Item 0 is "matricial", the first of the two queues given to the form below; it
             // replaces the proposed "laser".
             t::chooseItem(f.CB_Fila, 0);
             t::click(f.B_OK);
         },
         true, Printer::Destination::Queue, QStringLiteral("matricial"), Printer::FileFormat::Text},
        {"default queue proposed", [](SetupForm &f, t::ScriptedDialogs &) { t::click(f.B_OK); },
         true, Printer::Destination::Queue, QStringLiteral("laser"), Printer::FileFormat::Text},
        {"queue typed in",
         [&](SetupForm &f, t::ScriptedDialogs &) {
             // A name that is not in the list is accepted as typed.
             t::retype(f.CB_Fila->lineEdit(), typedQueue);
             t::click(f.B_OK);
         },
         true, Printer::Destination::Queue, typedQueue, Printer::FileFormat::Text},
        {"file in printer codes",
         [](SetupForm &f, t::ScriptedDialogs &) {
             chooseDestination(f, QStringLiteral("Arquivo"));
             t::typeInto(f.E_Arquivo, QStringLiteral("/tmp/nota.prn"));
             // Ticking the box is what turns the format from Text to Raw; the file name extension
             // plays no part in the other file case, which leaves it unticked and gets Text.
             t::click(f.CK_CodigosImpressora);
             t::click(f.B_OK);
         },
         true, Printer::Destination::File, QStringLiteral("/tmp/nota.prn"),
         Printer::FileFormat::Raw},
        {"file chosen in the file dialog",
         [&](SetupForm &f, t::ScriptedDialogs &d) {
             chooseDestination(f, QStringLiteral("Arquivo"));
             // Has to be queued before the click, because the file dialog opens within it and asks
             // for its answer at once.
             d.expectSaveFile(chosenFile);
             t::click(f.B_Arquivo);
             t::click(f.B_OK);
         },
         true, Printer::Destination::File, chosenFile, Printer::FileFormat::Text},
        {"file missing, then cancelled",
         [](SetupForm &f, t::ScriptedDialogs &d) {
             chooseDestination(f, QStringLiteral("Arquivo"));
             d.expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                             QStringLiteral("Informe o arquivo de impressão."));
             // With no file named, OK brings up the warning and does not close the form, so there
             // is still a form to cancel.
             t::click(f.B_OK);
             ASSERT_TRUE(f.isVisible());
             // After cancelling, the printer keeps its initial state: destination File with an
             // empty path, which is what this case expects.
             t::click(f.B_Cancela);
         },
         false, Printer::Destination::File, QString(), Printer::FileFormat::Text},
        {"queue cleared, then cancelled",
         [](SetupForm &f, t::ScriptedDialogs &d) {
             t::retype(f.CB_Fila->lineEdit(), QStringLiteral("outra"));
             // The box opens with "laser" proposed, so it is first edited and then emptied; OK
             // must warn and not fall back to the proposal.
             f.CB_Fila->lineEdit()->clear();
             d.expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                             QStringLiteral("Informe a fila de impressão."));
             t::click(f.B_OK);
             t::click(f.B_Cancela);
         },
         false, Printer::Destination::File, QString(), Printer::FileFormat::Text},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Printer printer;
        printer.setSetupDialog([](Printer &p) {
            // Fixed queues, so the result does not depend on the printers of the machine running
            // the tests.
            SetupForm form(p, {QStringLiteral("matricial"), QStringLiteral("laser")},
                           QStringLiteral("laser"));
            // Just OK counts as a yes; this becomes the answer of setup().
            return form.showModal() == ui::ModalResult::Ok;
        });
        EXPECT_EQ(setUp(printer, [&](SetupForm &f) { c.act(f, *dialogs); }), c.answer);
        // Checked after each case too, while the trace still names it, so that a dialog that did
        // not appear is not blamed on a later case.
        dialogs->verifyAllShown();
        EXPECT_EQ(printer.destination(), c.destination);
        // The target is kept in a different field for each kind of destination, so the one to
        // compare is picked by the expected kind.
        EXPECT_EQ(c.destination == Printer::Destination::File ? printer.outputFile()
                                                              : printer.outputQueue(),
                  c.target);
        EXPECT_EQ(printer.fileFormat(), c.format);
    }
}

TEST_F(SetupDialogTest, typedQueueReachesLpAsOneArgument)
{
    tests::RecordingDesktopScope recording;
    const QString queue = QStringLiteral("Expedicao 2; lp -d outra $(id)");
    // Sets the real dialog as the process default. The printer takes it when created on the next
    // line, after which the default is cleared so that it does not reach other tests.
    dotmatrix::installSetupDialog();
    Printer printer;
    Printer::setDefaultSetupDialog({});
    printer.open();
    printer.print(1, 1, QStringLiteral("NOTA"));
    // The set-up comes after the text was placed: choosing a queue with the document open neither
    // loses it nor comes too late for close().
    ASSERT_TRUE(setUp(printer, [&](SetupForm &f) {
        t::retype(f.CB_Fila->lineEdit(), queue);
        t::click(f.B_OK);
    }));
    ASSERT_TRUE(printer.close());
    ASSERT_EQ(recording.desktop->runs.size(), 1);
    // The semicolon, blanks and "-d" inside the name must not turn into further arguments: the
    // list has exactly four entries.
    EXPECT_EQ(
        recording.desktop->runs.first().arguments,
        (QStringList{QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")}));
}

TEST_F(SetupDialogTest, cancelLeavesTheChosenDestination)
{
    Printer printer;
    printer.setSetupDialog(dotmatrix::showSetupDialog);
    // A raw file, unlike the initial settings, so that a reset to the defaults would be noticed.
    printer.setOutputFile(QStringLiteral("/tmp/anterior.prn"), Printer::FileFormat::Raw);
    EXPECT_FALSE(setUp(printer, [](SetupForm &f) {
        // The form shows what the printer has.
        EXPECT_EQ(f.RG_Destino->itemIndex(), 1);
        EXPECT_EQ(f.E_Arquivo->text(), QStringLiteral("/tmp/anterior.prn"));
        EXPECT_TRUE(f.CK_CodigosImpressora->isChecked());
        // These changes stay in the form: without OK nothing is copied to the printer, so
        // destination, path and format must come out unchanged.
        chooseDestination(f, QStringLiteral("Fila de impressão"));
        t::retype(f.CB_Fila->lineEdit(), QStringLiteral("matricial"));
        t::click(f.B_Cancela);
    }));
    EXPECT_EQ(printer.destination(), Printer::Destination::File);
    EXPECT_EQ(printer.outputFile(), QStringLiteral("/tmp/anterior.prn"));
    EXPECT_EQ(printer.fileFormat(), Printer::FileFormat::Raw);
}

} // namespace
