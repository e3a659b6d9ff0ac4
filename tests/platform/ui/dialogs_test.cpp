#include <tests/support/ui_screentest.h>
#include <tests/support/ui_scripteddialogs.h>

#include <platform/db/error.h>
#include <platform/ui/clipboard.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/guard.h>
#include <platform/ui/qttranslations.h>
#include <platform/ui/waitcursor.h>

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace ui::test;

namespace {

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryText)
{
    ScriptedDialogs dialogs;
    dialogs
        .expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                       QStringLiteral("excluir"))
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
    EXPECT_EQ(dialogs.print(1), 3);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(dialogs.texts().join(QLatin1Char('|')).toStdString(),
              "Confirmation: Deseja excluir registro?|Input: Informe a série|OpenFile: Abrir "
              "XML|Print: 1");
}

TEST(ScriptedDialogs, FailsTheTestOnADialogItDidNotExpect)
{
    ScriptedDialogs dialogs;
    ui::ModalResult answer = ui::ModalResult::None;
    EXPECT_NONFATAL_FAILURE(answer = dialogs.message(ui::MessageKind::Confirmation,
                                                     QStringLiteral("Gravar?"),
                                                     ui::Buttons::YesNoCancel),
                            "unexpected dialog: Confirmation: Gravar?");
    EXPECT_EQ(answer, ui::ModalResult::Cancel) << "the harmless answer";

    dialogs.expectMessage(ui::MessageKind::Information);
    EXPECT_NONFATAL_FAILURE(answer = dialogs.message(ui::MessageKind::Warning,
                                                     QStringLiteral("Atenção"), ui::Buttons::YesNo),
                            "differs from the expected");
    EXPECT_EQ(answer, ui::ModalResult::No);

    EXPECT_NONFATAL_FAILURE(dialogs.verifyAllShown(), "did not appear");
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(dialogs.input({}, QStringLiteral("Valor"), QStringLiteral("x")), std::nullopt),
        "unexpected dialog: Input: Valor");
}

class ServicesTest : public ScreenTest
{
};

TEST_F(ServicesTest, ShorthandsGoThroughTheInstalledService)
{
    dialogs()
        .expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                       QStringLiteral("selecionada"))
        .expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No)
        .expectInput(std::nullopt);
    ui::showInformation(QStringLiteral("Empresa não foi selecionada."),
                        QStringLiteral("Informação"));
    EXPECT_FALSE(ui::confirm(QStringLiteral("Deseja excluir registro?")));
    EXPECT_EQ(
        ui::inputBox(QStringLiteral("Título"), QStringLiteral("Texto"), QStringLiteral("padrão"))
            .toStdString(),
        "padrão");
    EXPECT_EQ(dialogs().shown().at(0).title.toStdString(), "Informação");
}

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
    const Case cases[] = {{1, "pt_BR", "Salvar", "Cancelar"},
                          {2, "es", "Guardar", "Cancelar"},
                          {3, "en", "Save", "Cancel"},
                          {7, "pt_BR", "Salvar", "Cancelar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(ui::installQtTranslations(c.language).toStdString(), c.locale);
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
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
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    ui::setDialogs(nullptr); // the real dialogs
    struct Case
    {
        const char *name;
        QString initial, folder;
    };
    const Case cases[] = {
        {"no path", QString(), home.filePath(QStringLiteral("Documents"))},
        {"a bare file name", QStringLiteral("notas.xlsx"),
         home.filePath(QStringLiteral("Documents"))},
        {"a folder of its own", home.path() + QStringLiteral("/"), home.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString opened;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = dialog->directory().absolutePath();
            dialog->reject();
        });
        EXPECT_TRUE(
            ui::dialogs()
                .saveFileName(QStringLiteral("Exportar"), QStringLiteral("*.xlsx"), c.initial)
                .isEmpty());
        EXPECT_EQ(opened, QDir(c.folder).absolutePath());
    }
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
