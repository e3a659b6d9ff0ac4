// The error dialog as the application's exception handler, on a real database.
#include <framework/suite/U_Erro.h>
#include <framework/suite/U_ProcessarContabilizacaoInconsistencia.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/ui/guard.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridtableview.h>

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace {

// Runs the whole chain: a button raises a database error, the installed handler looks up the
// user's text for it, and either the dialog or the list of accounting inconsistencies appears.
class ErroTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Leaves a single translation: an error that contains uk_fornecedor gets the two-line user
        // text. Other errors have none unless a test adds it.
        tests::adminExec(
            QStringLiteral("DELETE FROM norva.erro_mensagem;"
                           "INSERT INTO norva.erro_mensagem VALUES ('uk_fornecedor', E'Fornecedor "
                           "já cadastrado.\\nVerifique o CNPJ.');"
                           "DELETE FROM norva_fis.inconsistencia_contabilizacao_sessao;"));
        database = tests::openDatabase();
        erro.reset(ui::createForm<TF_Erro>());
        instance = erro.get();
        // The handler gets the address of instance and not the dialog itself, so instance is a
        // member that lives as long as the handler is installed.
        installErrorDialog(&instance);
        // A screen whose button raises what the database says.
        tela = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Tela"));
        botao = new ui::SpeedButton(tela.get(), QStringLiteral("B_Falha"), QStringLiteral("Falha"));
        // The error is not caught here, so it leaves the click and reaches the application's
        // exception handler. falha is read at the click, which lets each test set it after
        // SetUp().
        botao->onClick = [this] { (void)database->exec(falha); };
        ui::test::showAndActivate(tela.get());
    }
    void TearDown() override
    {
        // The handler goes first, while the dialog it points to still exists. The screen follows
        // before the database, because its button uses the connection.
        ui::setApplicationExceptionHandler({});
        tela.reset();
        erro.reset();
        database.reset();
        ScreenTest::TearDown();
    }
    /// Clicks the failing button; step runs once the window that shown() returns is visible
    /// (inside its modal loop). Every modal form is closed after 10 s, so a test never hangs.
    /// Without a step the window must not show.
    void clickAndThen(const std::function<QWidget *()> &shown,
                      const std::function<void()> &step = {})
    {
        bool ran = false;
        QTimer watch;
        QElapsedTimer clock;
        clock.start();
        // click() does not return while a modal loop runs, so the timer does the looking: it fires
        // inside that loop every 10 ms.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *w = shown();
            if (w && w->isVisible()) {
                // Stopped before the step runs, because the step may process events itself and
                // another tick would then run it a second time.
                watch.stop();
                ran = true;
                if (!step) {
                    ADD_FAILURE() << "shown: " << w->objectName().toStdString();
                    ui::test::closeModalForms();
                    return;
                }
                // A step has to end by closing the window, since click() returns only after the
                // modal loop is over.
                step();
            } else if (clock.elapsed() > 10000) {
                watch.stop();
                ADD_FAILURE() << "the dialog stayed open";
                ui::test::closeModalForms();
            }
        });
        watch.start(10);
        ui::test::click(botao);
        // Covers both directions: with a step, a window that never appeared fails here; without
        // one, a window that did appear fails.
        EXPECT_EQ(ran, bool(step));
    }
    QWidget *dialog() const { return erro.get(); }
    // The global pointer is null until the handler creates the list and null again afterwards, so
    // it is read anew at each tick.
    static QWidget *list() { return F_ProcessarContabilizacaoInconsistencia; }
    std::unique_ptr<db::Database> database;
    std::unique_ptr<TF_Erro> erro;
    QObject *instance = nullptr;
    std::unique_ptr<ui::Form> tela;
    ui::SpeedButton *botao = nullptr;
    QString falha;
};

TEST_F(ErroTest, AnUnhandledErrorShowsTheUserTextAndEnterClosesTheDialog)
{
    // The cast cannot succeed, and the server quotes the offending text in its message. That is
    // how these tests put a chosen marker into an error.
    falha = QStringLiteral("SELECT CAST('viola uk_fornecedor' AS numeric)");
    QString mostrado;
    clickAndThen([this] { return dialog(); },
                 [&] {
                     mostrado = erro->Memo1->text();
                     // Sized to its two lines, with a button like the other boxes'.
                     ui::test::expectLooksLike(erro.get(), QStringLiteral("framework"),
                                               QStringLiteral("erro_dialog"));
                     ui::test::pressKey(erro->Memo1, Qt::Key_Return);
                 });
    EXPECT_EQ(mostrado, QStringLiteral("Fornecedor já cadastrado.\nVerifique o CNPJ."));
    EXPECT_FALSE(erro->isVisible());
    EXPECT_EQ(erro->modalResult(), ui::ModalResult::Ok);
    // The dialog shows the translation only, while sMensagemTecnica keeps the server's own
    // message.
    EXPECT_TRUE(erro->sMensagemTecnica.contains(QLatin1String("viola uk_fornecedor")));
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

TEST_F(ErroTest, TechnicalInformationGoesToTheClipboardAfterTheShownText)
{
    falha = QStringLiteral("SELECT CAST('sem traducao' AS numeric)");
    clickAndThen([this] { return dialog(); },
                 [&] {
                     ui::test::click(erro->Copiarinformaestcnicas1);
                     ui::test::click(erro->SpeedButton1);
                 });
    const QString tecnica = erro->sMensagemTecnica;
    ASSERT_FALSE(tecnica.isEmpty());
    // Without a translation the user text is the technical one.
    EXPECT_EQ(clipboard().text(), QStringLiteral("****** Mensagem Exibida ******\n") + tecnica +
                                      QStringLiteral("\n\n****** Mensagem Técnica ******\n") +
                                      tecnica);
}

TEST_F(ErroTest, OnlyTheUpperCaseMarkerTakesTheAccountingPath)
{
    tests::adminExec(
        QStringLiteral("INSERT INTO norva.erro_mensagem VALUES ('ctb_online', 'Erro comum.')"));
    // The marker in lower case, with a translation of its own. If case were ignored, the handler
    // would turn to the accounting list and this dialog would not show.
    falha = QStringLiteral("SELECT CAST('falha ctb_online' AS numeric)");
    QString mostrado;
    clickAndThen([this] { return dialog(); },
                 [&] {
                     mostrado = erro->Memo1->text();
                     erro->SpeedButton1Click();
                 });
    EXPECT_EQ(mostrado, QStringLiteral("Erro comum."));
}

TEST_F(ErroTest, AnAccountingErrorListsTheInconsistenciesInsteadOfTheDialog)
{
    (void)database->exec(QStringLiteral(
        "INSERT INTO norva_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, "
        "especie, documento, descricao_erro) "
        "VALUES (1, '2026-12-16', '10', 'NFE', '123', 'Conta contábil não encontrada'), "
        "(1, '2026-12-15', '11', 'NFE', '124', 'Centro de custo inativo')"));
    // The marker stands in the middle of a longer message, so the handler has to search for it and
    // cannot compare the whole text.
    falha = QStringLiteral("SELECT CAST('ORA-20001: CTB_ONLINE lançamento recusado' AS numeric)");
    QStringList lista;
    QString rodape;
    clickAndThen(list, [&] {
        TF_ProcessarContabilizacaoInconsistencia *f = F_ProcessarContabilizacaoInconsistencia;
        ui::GridTableView *grid = f->cxGrid1DBTableView1;
        // Display columns 2 and 5 hold the key and the error description.
        for (int r = 0; r < grid->displayedRecordCount(); ++r)
            lista << grid->displayedText(r, 2) + QLatin1Char('|') + grid->displayedText(r, 5);
        rodape = grid->footerText(0);
        ui::test::pressKey(f, Qt::Key_Escape);
    });
    // Key 11 comes first although it was inserted second; it has the earlier date.
    EXPECT_EQ(lista, (QStringList{QStringLiteral("11|Centro de custo inativo"),
                                  QStringLiteral("10|Conta contábil não encontrada")}));
    EXPECT_EQ(rodape, QStringLiteral("Total:2"));
    EXPECT_FALSE(erro->isVisible());
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    // The inconsistencies are gone once the list has been shown and closed, so the next accounting
    // error does not list them again.
    EXPECT_EQ(
        database
            ->value(QStringLiteral("SELECT count(*) FROM norva_fis.inconsistencia_contabilizacao"))
            .toInt(),
        0);
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

TEST_F(ErroTest, AnAccountingErrorWithoutInconsistenciesShowsNothing)
{
    falha = QStringLiteral("SELECT CAST('CTB_ONLINE' AS numeric)");
    // The marker is there but no inconsistency is, so neither window may show. Called without a
    // step, clickAndThen() counts a visible list as a failure.
    clickAndThen(list);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_FALSE(erro->isVisible());
    EXPECT_TRUE(dialogs().texts().isEmpty());
}

TEST_F(ErroTest, AFailingTranslationLeavesTheHandlerWithoutTheDialog)
{
    tests::adminExec(
        QStringLiteral("ALTER FUNCTION pkg_erro.mensagem_erro(text) RENAME TO mensagem_erro_fora"));
    struct Restore
    {
        // Gives the function its name back even when the test ends early, as the other tests
        // translate through it.
        ~Restore()
        {
            tests::adminExec(QStringLiteral(
                "ALTER FUNCTION pkg_erro.mensagem_erro_fora(text) RENAME TO mensagem_erro"));
        }
    } restore;
    falha = QStringLiteral("SELECT CAST('viola uk_fornecedor' AS numeric)");
    // The translation runs inside the handler. When it fails, the user gets a plain box with the
    // translation's own error instead of the one the button raised.
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral(
            "function pkg_erro.mensagem_erro(unknown) does not exist\nNo function matches the "
            "given name and argument types. You might need to add explicit type casts."));
    // Clicked directly and not through clickAndThen(): dialogs() answers the expected box, so
    // there is no window to watch.
    ui::test::click(botao);
    EXPECT_FALSE(erro->isVisible());
}

} // namespace
