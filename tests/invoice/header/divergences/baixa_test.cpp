// The discharge of a document's divergences on the real headers of both generations: "&Baixar
// Divergências" clicked, the justification typed into its dialog, the re-login answered, the
// workflow request and its lock, the divergence list each header made; the analysis of the
// unified header. Rows read back from the database.
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/header/support/webhookfake.h>

#include <framework/suite/U_Login_Confirmacao.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/U_Consulta_Divergencia_Baixar.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/griddelegate.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// The set-up SQL in this fixture writes the same key as a literal 1, so changing this constant
// alone would open a document that has none of the rows the tests record.
constexpr double kDoc = 1;

// Roles belong to the whole database server, not to one database, so the process id in the name
// keeps two test processes from creating the same role. The name is in lower case, the form an
// unquoted name takes in CREATE ROLE.
const QString kSupervisor =
    QStringLiteral("norva_supervisor_%1").arg(QCoreApplication::applicationPid());
const QString kSenha = QStringLiteral("segredo42");

// Serves as set-up SQL and also as a marker: RefusalsWriteNothing compares a case's `setup` with
// this text to know that the webhook is in play.
const QString kWebhook = kWebhookDocumento1;

// The supervisor role lives as long as a test suite, while the rows are rebuilt for each test and
// often again for each case of a table. Tests prepare rows with reset(), queue the messages they
// expect, run the click through baixar() and then compare what the database holds.
class BaixaBase : public HeaderScreen
{
protected:
    // The re-login needs a real login whose password the server can check. NOINHERIT makes the
    // role a member of norva_user without using that role's privileges automatically.
    static void SetUpTestSuite()
    {
        tests::adminExec(
            QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD '%2' IN ROLE norva_user")
                .arg(kSupervisor, kSenha),
            {}, false);
    }
    // PostgreSQL refuses to drop a role that still owns objects or holds grants, so a test must
    // not leave either behind for the supervisor.
    static void TearDownTestSuite()
    {
        tests::adminExec(QStringLiteral("DROP ROLE %1").arg(kSupervisor), {}, false);
    }

    // After this each test starts with one pending "A" row and justification mode (forma 0). A
    // test that needs something else calls reset() again, which starts over from the fixture and
    // not from the rows of the previous call.
    void SetUp() override
    {
        HeaderScreen::SetUp();
        reset();
    }

    /// Document 1 of company 1 in "V" with the rows the validation records ("tipo situacao").
    void reset(std::initializer_list<const char *> rows = {"A P"}, int forma = 0)
    {
        // The fixture has to come first: the statements below adjust the rows it loads, and
        // loading it afterwards would undo them.
        browsetest::loadFixture();
        // The entity key is derived from the supplier code: supplier 10 gets 1100 + 10 = 1110, the
        // entity the inactive-supplier cases switch off. CASCADE also empties the tables that
        // refer to the listed ones. The only argument is `forma`, 0 for the justification mode and
        // 1 for the workflow.
        tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva.chamada_pacote, norva.validacao_nota_pacote, norva_mat.nota_entrada_divergencia,
         norva_mat.aprovacao_divergencia_workflow, norva_mat.parametro_materiais,
         norva_mat.parametro_materiais_usuario_cp, norva_mat.material, norva_ven.produto,
         norva_mat.almoxarifado, norva_mat.conta_corrente_estoque, norva_mat.item_entrada_composto,
         norva_fis.tipo_item_efd, norva_mat.integracao_recurso, norva_mat.integracao_api CASCADE;
UPDATE norva_mat.nota_entrada SET data_emissao = data_entrada, especie = 'NFE';
UPDATE norva_mat.fornecedor SET id_entidade = 1100 + codigo_fornecedor;
UPDATE norva_mat.nota_entrada SET situacao = 'V' WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, forma_baixar_divergencia) VALUES (1, %1);
)SQL")
                             .arg(forma));
        // Numbers the descriptions, so two rows of the same type and situation still differ:
        // "Ocorrência 1", "Ocorrência 2".
        int n = 0;
        for (const char *r : rows) {
            // Each entry needs at least two words, since p[0] and p[1] are read without a check. A
            // third word becomes the divergence type: "A P RF" gives tipo 'A', situacao 'P' and
            // tipo_divergencia 'RF', while "A P" leaves the last column NULL.
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char(' '));
            sql(QStringLiteral("INSERT INTO norva.validacao_nota_pacote (sequencial_nota_entrada, "
                               "tipo, situacao, descricao, tipo_divergencia) VALUES (1, '%1', "
                               "'%2', 'Ocorrência %3', %4)")
                    .arg(p[0], p[1])
                    .arg(++n)
                    .arg(p.size() > 2 ? QStringLiteral("'%1'").arg(p[2]) : QStringLiteral("NULL")));
        }
        // Posts seen after a reset therefore belong to the scenario that follows it. The
        // configured answer is not touched here, so a test that changes it has to set it back for
        // its later cases.
        webhook.posts.clear();
    }

    QString requests()
    {
        // Fields are joined with "|" and requests with ";" in key order, as in
        // "P|USER|31/12/2024|text". An aggregate over no rows is NULL, which reads as an empty
        // string, so comparing with QString() means that no request exists.
        return value(QStringLiteral("SELECT string_agg(concat_ws('|', situacao, usuario, "
                                    "to_char(data, 'DD/MM/YYYY'), justificativa), ';' ORDER BY "
                                    "id_aprovacao_diverg_workflow) FROM "
                                    "norva_mat.aprovacao_divergencia_workflow WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    // Takes the date of the test process, so comparing it with a stored day assumes that this
    // machine and the database server are on the same date.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
    // The discharge and the request record the user name in capitals, hence the conversion before
    // comparing.
    QString me() const { return browsetest::loginName().toUpper(); }

    /// Opens document 1, shows the conference tab and picks "Baixar Divergências" of the pop-up
    /// menu (the button of a document shown in "V" waits for a close).
    void baixar(std::vector<Step> after = {})
    {
        // The list is opened for the generation under test before the document is altered, so the
        // same steps drive either header.
        listCompany(1, m_geracao);
        // The tab is shown before the menu item is clicked. The first of the `after` steps finds
        // the dialog opened by that click already modal; steps added behind those that answer the
        // dialog look at the header once the click has done its work.
        alter(kDoc,
              {[this] { clickTab(rooms().TabSheetConferencia); },
               [this] { click(rooms().BaixarDivergncias1); }},
              std::move(after));
    }
    bool isClassic() const { return m_geracao == browse::Generation::Classic; }

    /// Inside the justification dialog: OK on an empty memo (refused), the text, OK.
    static std::vector<Step> justify(const QString &texto)
    {
        // The first step provokes the refusal of an empty text, so a caller must queue
        // expectEmptyRefused() beforehand. The text is captured by value because the steps run
        // after this function has returned and its reference parameter is gone.
        return {[] {
                    // The dialog is reached through a global pointer, so it is checked before use.
                    // A failed ASSERT leaves only this lambda, not the test that queued it.
                    ASSERT_TRUE(F_Consulta_Divergencia_Baixar &&
                                F_Consulta_Divergencia_Baixar->isShowingModal());
                    EXPECT_EQ(F_Consulta_Divergencia_Baixar->caption(),
                              QStringLiteral("Informe uma Justificativa..."));
                    click(F_Consulta_Divergencia_Baixar->B_OK);
                    // The dialog must survive the refusal, otherwise the next step would have
                    // nowhere to type.
                    EXPECT_TRUE(F_Consulta_Divergencia_Baixar->isShowingModal());
                },
                [texto] {
                    typeInto(F_Consulta_Divergencia_Baixar->Memo1, texto);
                    click(F_Consulta_Divergencia_Baixar->B_OK);
                }};
    }
    void expectEmptyRefused()
    {
        // Goes together with the first step of justify(): queue it before baixar(), and ahead of
        // any message that the confirmed text leads to.
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                QStringLiteral("Justificativa inválida !"));
    }
    static Step cancelJustification()
    {
        // Leaves without pressing OK on the empty memo, so a test that uses this step must not
        // queue the refusal message.
        return [] {
            ASSERT_TRUE(F_Consulta_Divergencia_Baixar &&
                        F_Consulta_Divergencia_Baixar->isShowingModal());
            click(F_Consulta_Divergencia_Baixar->B_Cancela);
        };
    }

    // Records what the header posts and gives the configured answer; anything other than "OK"
    // stands for a refusal in these tests.
    FakeReclassificacao webhook;
    // The default serves the tests built directly on this base, which concern the unified header.
    // The parameterised fixture overwrites it.
    browse::Generation m_geracao = browse::Generation::Unified;
};

/// The discharge on the header of each generation.
class Baixa : public BaixaBase, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        // Set before the base set-up runs, so everything done from there on already sees the
        // generation under test.
        m_geracao = GetParam();
        BaixaBase::SetUp();
    }
};

/// The unified header's analysis.
using Analise = BaixaBase;

// Justification mode: the empty text is refused by the dialog; OK closes the document with the
// database user, the server's day and the typed text (quotes and all, as typed) and posts the
// webhook with "I" (from either header); Cancel changes nothing.
TEST_P(Baixa, JustificationClosesTheDocument)
{
    sql(kWebhook);
    // The apostrophe would end the literal if the text were pasted into a statement. Finding the
    // whole string unchanged in the row shows that it travelled as data.
    const QString texto = QStringLiteral("Conferido com o fornecedor'; DELETE FROM x; --");
    expectEmptyRefused();
    std::vector<Step> after = justify(texto);
    // Added behind the justification steps, so it sees the header after the dialog has closed and
    // while the document is still on screen.
    after.push_back([this] {
        EXPECT_EQ(
            m_data->notaEntrada().fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(),
            QStringLiteral("FECHADA"));
        EXPECT_EQ(rooms().b_conferir_nota->caption(), QStringLiteral("&Reabrir Nota"));
        // Only the classic header is checked for these two panels, which exclude each other: one
        // shows a discharge, the other a pending request. WorkflowRequestLocksTheHeader checks the
        // opposite pair.
        if (isClassic()) {
            EXPECT_FALSE(rooms().Panel14->isHidden()) << "the discharge is shown";
            EXPECT_TRUE(rooms().pnlWorkflow->isHidden());
        }
    });
    baixar(after);
    dialogs().verifyAllShown();
    // Read from the database and not from the dataset, so it proves that the discharge was saved
    // and not merely written into the row being edited.
    EXPECT_EQ(stored(), QStringLiteral("F|%1|%2|%3").arg(me(), today(), texto));
    EXPECT_EQ(webhook.posts, QStringList{QStringLiteral("1|I|NF|N")});

    // Puts the document back in "V" and clears the recorded posts, so the checks below speak of
    // the cancelled attempt alone.
    reset();
    baixar({cancelJustification()});
    // A bare "V" also says that no user, day or text was left on the document.
    EXPECT_EQ(stored(), QStringLiteral("V"));
    EXPECT_TRUE(webhook.posts.isEmpty());
}

// Refusals write nothing: a mandatory row (pending or resolved) stops both modes before the
// dialog; a save refused by the master validation or by the webhook leaves no discharge and
// no request row.
TEST_P(Baixa, RefusalsWriteNothing)
{
    const QString justificacao =
        QStringLiteral("É necessário resolver todas as divergências do tipo \"Obrigatório!\"");
    const QString workflow = QStringLiteral("Para baixar divergências pelo workflow é necessário "
                                            "resolver todas as divergências do tipo "
                                            "\"Obrigatório!\"");
    const QString inativo = QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no "
                                           "Sistema. Verificar o Cadastro de Entidades! ");
    // `dialog` tells whether the flow gets as far as the justification. It decides both whether
    // the empty-text refusal is expected and whether there are steps to answer the dialog. The
    // mandatory rows stop the click before that point; the supplier and the webhook refuse only
    // the save that follows the text.
    const struct
    {
        const char *name;
        std::initializer_list<const char *> rows;
        int forma;
        QString setup;
        bool dialog;
        MessageKind kind;
        QString message;
    } cases[] = {
        {"pending mandatory, justification",
         {"O P", "A P"},
         0,
         {},
         false,
         MessageKind::Information,
         justificacao},
        {"resolved mandatory, justification",
         {"O R"},
         0,
         {},
         false,
         MessageKind::Information,
         justificacao},
        {"resolved mandatory, workflow",
         {"O R", "A P"},
         1,
         {},
         false,
         MessageKind::Information,
         workflow},
        {"inactive supplier, justification",
         {"A P"},
         0,
         QStringLiteral("UPDATE norva_ven.entidade SET ativa = '0' WHERE id_entidade = 1110"),
         true,
         MessageKind::Error,
         inativo},
        {"inactive supplier, workflow",
         {"A P"},
         1,
         QStringLiteral("UPDATE norva_ven.entidade SET ativa = '0' WHERE id_entidade = 1110"),
         true,
         MessageKind::Error,
         inativo},
        {"webhook refused, justification",
         {"A P"},
         0,
         kWebhook,
         true,
         MessageKind::Error,
         QStringLiteral("Erro ao comunicar com o WebHooks Estoque bloqueado")},
    };
    // The steps hold `c` by reference, which works because baixar() runs them before the iteration
    // ends.
    for (const auto &c : cases) {
        if (c.setup == kWebhook && isClassic())
            continue; // no webhook from the classic header yet
        SCOPED_TRACE(c.name);
        // The case's own SQL must follow the reset, which reloads the fixture and would wipe it
        // out.
        reset(c.rows, c.forma);
        if (!c.setup.isEmpty())
            sql(c.setup);
        // Set in each iteration, so a refusal configured for one case does not leak into the next.
        webhook.answer =
            c.setup == kWebhook ? QStringLiteral("Estoque bloqueado") : QStringLiteral("OK");
        // The expected messages are queued in the order they appear: the refused empty text first,
        // then the refusal that the case is about.
        if (c.dialog)
            expectEmptyRefused();
        dialogs().expectMessage(c.kind, ModalResult::Ok, c.message);
        std::vector<Step> after;
        if (c.dialog)
            after = justify(QStringLiteral("Justificado"));
        // In justification mode the discharge has already put "F" into the row when the save is
        // refused, so the dataset shows "F" while the table still holds "V". Workflow mode never
        // changes the situation, so there the row reads "V" as well.
        if (c.dialog)
            after.push_back([this, &c] {
                // The row stays in edit with what the discharge wrote; nothing is stored.
                EXPECT_EQ(m_data->notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                          c.forma == 0 ? QStringLiteral("F") : QStringLiteral("V"));
                // Drops the refused values so that they cannot be saved when the document is left.
                m_data->notaEntrada().cancel();
            });
        // The webhook case alone brings one more message, the offer to save the changed data. It
        // is answered with No, in keeping with the "V" expected in the table below.
        if (c.setup == kWebhook)
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        baixar(after);
        dialogs().verifyAllShown();
        // Both reads matter: the first shows that the document kept its situation, the second that
        // the workflow cases left no request behind.
        EXPECT_EQ(stored(), QStringLiteral("V"));
        EXPECT_EQ(requests(), QString());
    }
    webhook.answer = QStringLiteral("OK");
}

// With the re-login asked by the company: a wrong password (refused by the server) or a user
// missing from the list stops before any validation; a listed user goes on to the dialog.
TEST_P(Baixa, ReloginAndTheListedUser)
{
    const QString semPermissao =
        QStringLiteral("ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em "
                       "Parâmetros de Materiais, aba Compras, sub-aba Usuários!");
    // `stored` holds only the situation letter expected at the end; the full row of a discharge
    // also carries user, day and text.
    const struct
    {
        const char *name;
        QString senha;
        bool listed;
        const char *stored;
    } cases[] = {
        {"wrong password", QStringLiteral("errada"), true, "V"},
        {"user not listed", kSenha, false, "V"},
        {"listed user", kSenha, true, "F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The reset empties both parameter tables, so the switch for the re-login and the list of
        // users are written again for each case.
        sql(QStringLiteral("INSERT INTO norva_mat.parametro_materiais (codigo_empresa, "
                           "permite_baixar_divergencia_ne) VALUES (1, 1)"));
        // The list holds the name in capitals although the role is in lower case and is typed that
        // way in the login dialog, so the listed case also covers that difference.
        if (c.listed)
            sql(QStringLiteral("INSERT INTO norva_mat.parametro_materiais_usuario_cp "
                               "(codigo_empresa, usuario) VALUES (1, '%1')")
                    .arg(kSupervisor.toUpper()));
        // Each case meets exactly one message: the password error, the warning for a user not on
        // the list, or, once the login is accepted, the refusal of the empty justification.
        const bool wrong = c.senha != kSenha;
        if (wrong)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QStringLiteral("Senha e usuário não combinam !"));
        else if (!c.listed)
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, semPermissao);
        else
            expectEmptyRefused();
        // This step answers the login dialog, which comes before the justification. Capturing by
        // reference is enough because the step runs inside this iteration.
        std::vector<Step> after{[&] {
            auto *login = activeDialog<TF_Login_Confirmacao>();
            ASSERT_NE(login, nullptr);
            retype(login->Usuario, kSupervisor);
            typeInto(login->Senha, c.senha);
            click(login->B_OK);
            // A wrong password leaves the login open for another try, so the step has to cancel
            // it; the modal dialog would otherwise keep waiting. In the other two cases OK closes
            // it.
            if (wrong) {
                EXPECT_TRUE(login->isShowingModal());
                click(login->B_Cancela);
            }
        }};
        // Only the listed user reaches the justification dialog, so only that case gets the steps
        // that answer it.
        if (!wrong && c.listed) {
            const std::vector<Step> j = justify(QStringLiteral("Liberado pelo supervisor"));
            after.insert(after.end(), j.begin(), j.end());
        }
        baixar(after);
        dialogs().verifyAllShown();
        // The single validation belongs to the accepted discharge. Zero in the other two cases
        // proves that the refusal came before the validation and not after it.
        EXPECT_EQ(validations(), QString::fromLatin1(c.stored) == QLatin1String("F") ? 1 : 0);
        EXPECT_EQ(stored().left(1), QString::fromLatin1(c.stored));
    }
}

// A physical-reception divergence blocks the discharge only under stock control version 2.
TEST_P(Baixa, PhysicalReceptionBlocksOnlyUnderVersion2)
{
    // The same two rows are used for both versions, so the different outcome can come only from
    // the setting.
    for (int versao : {1, 2}) {
        SCOPED_TRACE(versao);
        // The third word of the second row marks it as a physical reception; the first row is an
        // ordinary warning that would not block anything.
        reset({"A P", "A P RF"});
        sql(QStringLiteral("UPDATE norva.config_norva SET versao_controle_estoque = %1")
                .arg(versao));
        std::vector<Step> after;
        // Under version 2 the warning replaces the dialog, so there is no step to queue. Under
        // version 1 the dialog opens, which is all this test needs to see, and it is cancelled.
        if (versao == 2) {
            dialogs().expectMessage(
                MessageKind::Warning, ModalResult::Ok,
                QStringLiteral("Não é possível baixar divergências do tipo Recepção Física."));
        } else {
            after = {cancelJustification()};
        }
        // The stored rows the button reads come from an earlier close.
        sql(QStringLiteral("CALL pkg_nota_entrada.validar_nota(1)"));
        baixar(after);
        dialogs().verifyAllShown();
        // The validation called directly above counts as one. Version 2 stops on the rows it left,
        // so the count stays at 1; version 1 validates again before opening the dialog, which
        // makes 2.
        EXPECT_EQ(validations(), versao == 2 ? 1 : 2);
    }
}

// Workflow mode: one "P" request per OK with the database user; the pending request locks the
// header except "Rea&brir Divergências", "&Grava", "&Novo" and "&Sair".
TEST_P(Baixa, WorkflowRequestLocksTheHeader)
{
    // The 1 selects the workflow mode, which asks for a justification in the same dialog but
    // records a request instead of closing the document.
    reset({"A P"}, 1);
    expectEmptyRefused();
    std::vector<Step> after = justify(QStringLiteral("Pedido de aprovacao"));
    after.push_back([this] {
        // Both ways to reopen, the button and the menu item, stay available, while both ways to
        // discharge are blocked.
        EXPECT_TRUE(rooms().b_reabrir->isEnabled());
        EXPECT_TRUE(rooms().ReabrirDivergncias1->isEnabled());
        EXPECT_FALSE(rooms().BaixarDivergncias1->isEnabled());
        EXPECT_FALSE(rooms().b_baixar->isEnabled());
        EXPECT_FALSE(rooms().b_conferir_nota->isEnabled());
        // One edit field stands for the fields of the header; its colour has to change along with
        // its enabled state.
        EXPECT_FALSE(rooms().DBEdit10->isEnabled());
        EXPECT_EQ(rooms().DBEdit10->color(), ui::clMenu);
        if (isClassic()) {
            EXPECT_TRUE(rooms().Panel14->isHidden());
            EXPECT_FALSE(rooms().pnlWorkflow->isHidden()) << "the request is shown";
        }
        // The buttons are looked up by object name on the header form, which serves both
        // generations. findChild gives null for an unknown name and the result is used at once, so
        // the names must match those of the form.
        for (const char *livre : {"B_Novo", "B_Grava", "B_Sair"})
            EXPECT_TRUE(rooms()
                            .headerForm()
                            ->findChild<ui::SpeedButton *>(QString::fromLatin1(livre))
                            ->isEnabled())
                << livre;
    });
    baixar(after);
    dialogs().verifyAllShown();
    // Exactly one request: a second one would add another group after a ";" and break the
    // equality.
    EXPECT_EQ(requests(), QStringLiteral("P|%1|%2|Pedido de aprovacao").arg(me(), today()));
    // The document keeps situation "V" and takes the text, but no user or day, since nobody has
    // discharged it yet.
    EXPECT_EQ(stored(), QStringLiteral("V|Pedido de aprovacao"));

    // Without warnings: no dialog, no request.
    reset({}, 1);
    // No steps are passed because no dialog should open: with no rows to justify there is nothing
    // to ask the approvers.
    baixar();
    dialogs().verifyAllShown();
    EXPECT_EQ(requests(), QString());
}

// "Rea&brir Divergências" by what the approvers made of the latest request.
TEST_P(Baixa, ReopenFollowsTheRequest)
{
    // Only "R" and the absence of a request release the header; the other three situations keep it
    // locked.
    const struct
    {
        const char *request; // empty: none
        bool locked;
    } cases[] = {{"P", true}, {"V", true}, {"A", true}, {"R", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        reset({"A P"}, 1);
        // The request is written straight into the table before the document is opened, so the
        // header must find it and lock itself on opening, without a discharge made in this
        // session.
        sql(QStringLiteral("INSERT INTO norva_mat.aprovacao_divergencia_workflow "
                           "(id_aprovacao_diverg_workflow, sequencial_nota_entrada, situacao) "
                           "VALUES (1, 1, 'P')"));
        listCompany(1, m_geracao);
        alter(kDoc,
              {[this] { clickTab(rooms().TabSheetConferencia); },
               [this] { EXPECT_TRUE(rooms().b_reabrir->isEnabled()); },
               [&] {
                   // The request changes while the document is already open and locked, as it
                   // would when approvers work elsewhere, so the button has to read it again to
                   // get these results. An empty string ends at once, so `*c.request` is false for
                   // "" and the row is deleted instead.
                   if (*c.request)
                       sql(QStringLiteral("UPDATE norva_mat.aprovacao_divergencia_workflow "
                                          "SET situacao = '%1'")
                               .arg(QLatin1String(c.request)));
                   else
                       sql(QStringLiteral("DELETE FROM norva_mat.aprovacao_divergencia_workflow"));
                   click(rooms().b_reabrir);
               },
               [&] {
                   // The reopen button moves opposite to the rest: with "R" it becomes disabled
                   // while the field and the discharge button are enabled again; with "A" it stays
                   // enabled and they stay blocked.
                   EXPECT_EQ(rooms().b_reabrir->isEnabled(), c.locked);
                   EXPECT_EQ(rooms().DBEdit10->isEnabled(), !c.locked);
                   EXPECT_EQ(rooms().b_baixar->isEnabled(), !c.locked);
                   // the classic release frees the speed buttons too, the unified one leaves
                   // them as the lock left them
                   EXPECT_EQ(rooms().b_conferir_nota->isEnabled(), !c.locked && isClassic());
               }});
    }
}

// Sending to the analysis keeps the situation and the undo brings it back exactly, the kept one
// emptied; the undo is refused once a divergence left "P" in the console.
TEST_F(Analise, AnalysisSendAndUndo)
{
    const QString enviar =
        QStringLiteral("Confirma o envio das divergências da Nota Fiscal de Entrada para Análise?");
    const QString desfazer = QStringLiteral(
        "Deseja \"desfazer\" o envio das divergências da Nota Fiscal de Entrada para Análise?");
    // An emptied column is spelled out as NULL because concat_ws skips null values; without
    // coalesce, "V" with nothing kept would read just "V".
    auto kept = [this] {
        return value(QStringLiteral("SELECT concat_ws('|', situacao, coalesce(situacao_anterior, "
                                    "'NULL')) FROM norva_mat.nota_entrada WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    };
    // The first pass undoes the sending; the second resolves the divergence in between and expects
    // the undo to be refused.
    for (bool resolvida : {false, true}) {
        SCOPED_TRACE(resolvida);
        reset({"A P"});
        // Turns the recorded row into a stored divergence, which the second pass then marks as
        // resolved.
        sql(QStringLiteral("CALL pkg_nota_entrada.validar_nota(1)"));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, enviar);
        // Queued in both passes: the refusal comes only after the user has confirmed the undo.
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, desfazer);
        if (resolvida)
            dialogs().expectMessage(
                MessageKind::Error, ModalResult::Ok,
                QStringLiteral("É necessário desfazer a Resolução no Console de Divergências "
                               "Compras Suprimentos antes de Desfazer o Envio!"));
        listCompany(1);
        alter(kDoc,
              {[this] { click(e->b_EnviarAnalise); },
               [&] {
                   // "O" is the situation after sending and "V" the one kept for the undo. The
                   // caption and the dataset are checked too, since the open header has to follow
                   // the table.
                   EXPECT_EQ(kept(), QStringLiteral("O|V"));
                   EXPECT_EQ(e->b_EnviarAnalise->caption(), QStringLiteral("Desfazer Envio"));
                   EXPECT_EQ(
                       m_data->notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                       QStringLiteral("O"));
                   // Plays the part of the console while the document is open. It runs after the
                   // sending and before the second click, so the undo must look at the divergences
                   // as they are now.
                   if (resolvida)
                       sql(QStringLiteral(
                           "UPDATE norva_mat.nota_entrada_divergencia SET situacao = 'R'"));
                   // The same button now undoes, as its caption says.
                   click(e->b_EnviarAnalise);
               },
               [&] {
                   // A refused undo leaves both columns alone; a successful one moves "V" back and
                   // empties the kept column.
                   EXPECT_EQ(kept(), resolvida ? QStringLiteral("O|V") : QStringLiteral("V|NULL"));
                   EXPECT_EQ(e->b_EnviarAnalise->caption(),
                             resolvida ? QStringLiteral("Desfazer Envio")
                                       : QStringLiteral("Enviar para Análise"));
               }});
        dialogs().verifyAllShown();
    }
}

// The evaluation a close runs (Verifica_Divergencia): an obligatory row gives "D", warnings
// only "V", none "F"; the list the header made is shown for "D" and "V" with the rows the
// validation left; "&Baixar Divergências" follows.
TEST_P(Baixa, TheEvaluationGivesTheSituationAndShowsTheList)
{
    const struct
    {
        const char *name;
        std::initializer_list<const char *> rows;
        const char *situacao;
        const char *descricao;
        int listed; // -1: no list shown
    } cases[] = {
        {"an obligatory row", {"O P", "A P"}, "D", "DIVERGÊNCIAS", 2},
        {"warnings only", {"A P", "A P"}, "V", "ADVERTÊNCIAS", 2},
        {"no row", {}, "F", "FECHADA", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset(c.rows);
        // The reset leaves the document in "V", one of the results under test. Starting from "A"
        // makes sure that the situation read later comes from the evaluation.
        sql(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE "
                           "sequencial_nota_entrada = 1"));
        // Stays at -1 unless the list opens and the step below stores its count, which tells a
        // list that was never shown apart from one shown without rows.
        int listed = -1;
        QString title;
        listCompany(1, m_geracao);
        alter(kDoc, {[&] {
                  // The evaluation blocks while the list is up, so the list is read and closed
                  // from a step that runs meanwhile. Count and caption are copied out before the
                  // form closes.
                  duringModal([&] { rooms().Verifica_Divergencia(); }, {[&] {
                                  auto *f = activeDialog<TF_Consulta_Divergencia_Detalhe_Novo>();
                                  ASSERT_NE(f, nullptr);
                                  title = f->caption();
                                  listed = f->grdDivergencias->displayedRecordCount();
                                  click(f->B_Sair);
                              }});
                  // The evaluation leaves its result in the row being edited, so it is read from
                  // the dataset here and dropped with cancel() below.
                  db::Query &nota = m_data->notaEntrada();
                  EXPECT_EQ(nota.fieldByName(QStringLiteral("SITUACAO")).asString(),
                            QLatin1String(c.situacao));
                  EXPECT_EQ(nota.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(),
                            QString::fromUtf8(c.descricao));
                  // Only warnings can be discharged: "D" still has an obligatory row to resolve
                  // and "F" has nothing left.
                  EXPECT_EQ(rooms().BaixarDivergncias1->isEnabled(), *c.situacao == 'V');
                  // the conference tab's list read again
                  EXPECT_EQ(rooms().Q_Compra->rowCount(), qMax(c.listed, 0));
                  nota.cancel();
              }});
        EXPECT_EQ(listed, c.listed);
        if (c.listed >= 0) {
            EXPECT_EQ(title, QStringLiteral("Detalhes Divergências"));
        }
        // One evaluation runs the validation once, whatever the result and whether or not a list
        // is shown.
        EXPECT_EQ(validations(), 1);
    }
}

// What the evaluation counts: the classic header every row of a type, so a document whose
// obligatory row was resolved in the console stays "D"; the unified one the rows not resolved.
TEST_P(Baixa, TheEvaluationCountsByGeneration)
{
    // Written directly into the stored divergences because the test needs resolved rows next to
    // open ones. The row of document 2 must count for neither generation.
    sql(QStringLiteral(R"SQL(
INSERT INTO norva_mat.nota_entrada_divergencia (id_nota_entrada_divergencia, sequencial_nota_entrada,
       descricao, tipo, situacao)
VALUES (6261, 1, 'Resolvida', 'O', 'R'), (6262, 1, 'Aberta', 'A', 'P'),
       (6263, 1, 'Advertência resolvida', 'A', 'R'), (6264, 2, 'De outro documento', 'O', 'P');
)SQL"));
    // Starts as (0, 0), which neither generation expects, so the comparison also fails if the
    // counting step never ran.
    std::pair<int, int> contagem;
    listCompany(1, m_geracao);
    alter(kDoc, {[&] { contagem = rooms().contaDivergencias(kDoc); }});
    // The pair is obligatory rows, then warnings. The classic header counts 6261 as obligatory and
    // 6262 and 6263 as warnings, giving (1, 2); the unified one drops the resolved 6261 and 6263
    // and keeps only 6262, giving (0, 1).
    EXPECT_EQ(contagem, isClassic() ? std::make_pair(1, 2) : std::make_pair(0, 1));
}

// The justification as typed: blanks and a line break are a text, the 251st character is not
// taken, Esc cancels (nothing written). The dialog as the user first sees it, laid out whole.
TEST_P(Baixa, TheJustificationAsTyped)
{
    // Must equal what the first case types: three blanks, Return, one blank. None of it may be
    // trimmed on the way to the table.
    const QString blanks = QStringLiteral("   \n ");
    const QString limite(250, QLatin1Char('x'));
    const struct
    {
        const char *name;
        // Receives the open dialog and has to end it, by OK or by Esc, because nothing after it in
        // the step would.
        std::function<void(TF_Consulta_Divergencia_Baixar *)> type;
        QString stored; // after the discharge
    } cases[] = {
        {"blanks and a line break",
         [](TF_Consulta_Divergencia_Baixar *d) {
             typeInto(d->Memo1, QStringLiteral("   "));
             pressKey(d->Memo1, Qt::Key_Return);
             EXPECT_TRUE(d->isShowingModal()) << "Enter is a new line in the memo";
             typeInto(d->Memo1, QStringLiteral(" "));
             click(d->B_OK);
         },
         QStringLiteral("F|%1|%2|%3").arg(me(), today(), blanks)},
        {"a 251st character",
         [&](TF_Consulta_Divergencia_Baixar *d) {
             // Types 251 characters in one go; the memo must keep the first 250 and drop only the
             // "y".
             typeInto(d->Memo1, limite + QLatin1Char('y'));
             EXPECT_EQ(d->Memo1->text(), limite);
             click(d->B_OK);
         },
         QStringLiteral("F|%1|%2|%3").arg(me(), today(), limite)},
        {"Esc",
         [](TF_Consulta_Divergencia_Baixar *d) {
             // Something is typed first, so Esc has a text to discard and the bare "V" proves that
             // it was not saved.
             typeInto(d->Memo1, QStringLiteral("Desisto"));
             pressKey(d->Memo1, Qt::Key_Escape);
         },
         QStringLiteral("V")},
    };
    // The appearance is compared once per run, in the first case and before anything is typed, so
    // that the picture shows the empty dialog.
    bool looked = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The text goes in before OK is ever pressed, so unlike in the other tests no refusal
        // message is queued.
        baixar({[&] {
            TF_Consulta_Divergencia_Baixar *d = F_Consulta_Divergencia_Baixar;
            ASSERT_TRUE(d && d->isShowingModal());
            if (!looked) {
                looked = true;
                expectLaidOut(d, d->objectName());
                expectLooksLike(d, QStringLiteral("invoice/header/divergences"),
                                QStringLiteral("justificativa"));
            }
            c.type(d);
        }});
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), c.stored);
    }
}

// The list each header made: the classic one shows every divergence of the document, the
// unified one leaves out the resolved one and the one taken to an item occurrence. Obligatory
// rows red, warnings black, the focused row white on navy; the grid has the focus; a double
// click shows the whole occurrence in its pop-up; Esc closes the list.
TEST_P(Baixa, TheListOfEachGeneration)
{
    // Each row covers one reason to be listed or left out: 6251 and 6252 are open, 6253 is
    // resolved, 6254 is tied to an item occurrence by the second insert, and 6255 belongs to
    // another document. The occurrences are emptied first so that no other row is tied to one.
    sql(QStringLiteral(R"SQL(
TRUNCATE norva_mat.nota_entrada_ocorr_item;
INSERT INTO norva_mat.nota_entrada_divergencia (id_nota_entrada_divergencia, sequencial_nota_entrada,
       descricao, valor_a, valor_b, tipo, situacao)
VALUES (6251, 1, 'Preço divergente da ordem', '10,00', '12,00', 'O', 'P'),
       (6252, 1, 'Peso acima do pedido' || chr(10) || 'Conferir a balança da recepção', '100', '101', 'A', 'P'),
       (6253, 1, 'Resolvida no console', '1', '2', 'O', 'R'),
       (6254, 1, 'Levada a uma ocorrência', '3', '4', 'A', 'P'),
       (6255, 2, 'De outro documento', '5', '6', 'O', 'P');
INSERT INTO norva_mat.nota_entrada_ocorr_item (id_nota_entrada_ocorr_item, id_nota_entrada_ocorrencia,
       id_nota_entrada_divergencia, situacao)
VALUES (6251, 6251, 6254, 'P');
)SQL"));
    // The line break matches the chr(10) of row 6252; the text is used to find the row, to check
    // the pop-up and to build the expected list.
    const QString peso = QStringLiteral("Peso acima do pedido\nConferir a balança da recepção");
    QStringList seen;
    listCompany(1, m_geracao);
    alter(
        kDoc, {[&] {
            header::DivergenciaServices *lista = rooms().subForms()->divergencia();
            // Both generations use the same form class, which makes the cast valid; the object
            // name is what tells the two instances apart.
            auto *f = static_cast<TF_Consulta_Divergencia_Detalhe_Novo *>(lista->form());
            EXPECT_EQ(f->objectName(), isClassic()
                                           ? QStringLiteral("F_Consulta_Divergencia_Detalhe")
                                           : QStringLiteral("F_Consulta_Divergencia_Detalhe_Novo"));
            // as the close shows it
            lista->Q_Compra->close();
            lista->Q_Compra->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(kDoc);
            lista->Q_Compra->open();
            runModal(*f, {[&] {
                ui::GridTableView *grid = f->grdDivergencias;
                QTableView *table = grid->tableView();
                EXPECT_EQ(f->caption(), QStringLiteral("Detalhes Divergências"));
                EXPECT_EQ(f->focusWidget(), table);
                QStringList titles;
                for (int col = 0; col < grid->columnCount(); ++col)
                    titles << grid->column(col)->caption();
                EXPECT_EQ(titles.join(QLatin1Char('|')),
                          QStringLiteral("Tipo|Ocorrência|Valor A|Valor B"));
                auto *delegate = static_cast<ui::GridDelegate *>(table->itemDelegate());
                int pesoRow = -1;
                // `row` is the position on screen and `r` the record behind it. Texts and styles
                // are asked by record, while the mouse position further down needs the screen row,
                // which is why pesoRow keeps `row`.
                for (int row = 0; row < grid->displayedRecordCount(); ++row) {
                    const int r = grid->displayedRecordIndex(row);
                    QStringList cells;
                    for (int col = 0; col < grid->columnCount(); ++col)
                        cells << grid->displayedText(r, col);
                    // The style is asked for as if the row were not focused; the focused row would
                    // otherwise answer white and hide its own red or black. One column is enough
                    // to stand for the row.
                    const QColor cor =
                        delegate->cellStyle(grid->dataModel()->index(r, 1), false).textColor;
                    cells << (cor == QColor(Qt::red) ? QStringLiteral("red") : cor.name());
                    seen << cells.join(QLatin1Char('|'));
                    if (grid->displayedText(r, 1) == peso)
                        pesoRow = row;
                }
                // The focused look is checked on its own, for the record that has the focus when
                // the list opens.
                const ui::GridCellStyle focused = grid->cellStyle(grid->focusedRecordIndex(), 2);
                EXPECT_EQ(focused.textColor, QColor(Qt::white));
                EXPECT_EQ(focused.background, QColor(10, 36, 106));
                expectLaidOut(f, f->objectName());
                expectLooksLike(f, QStringLiteral("invoice/header/divergences"),
                                isClassic() ? QStringLiteral("lista_classica")
                                            : QStringLiteral("lista_unificada"));
                // the whole occurrence, read-only, in a pop-up 643 pixels wide
                ASSERT_GE(pesoRow, 0);
                // visualRect gives viewport coordinates, so the double click is sent to the
                // viewport and not to the table itself.
                doubleClick(table->viewport(),
                            table->visualRect(table->model()->index(pesoRow, 1)).center());
                // The occurrence opens as a popup window and not as a modal dialog, so it is found
                // through the application and the list stays modal beneath it.
                QWidget *popup = QApplication::activePopupWidget();
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(popup->width(), 643);
                auto *memo = popup->findChild<QPlainTextEdit *>();
                ASSERT_NE(memo, nullptr);
                EXPECT_EQ(memo->toPlainText(), peso);
                EXPECT_TRUE(memo->isReadOnly());
                EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
                // The two Esc presses are separate on purpose: the first goes to the memo and may
                // close only the pop-up, the second goes to the table and ends the modal list,
                // without which runModal would not return.
                pressKey(memo, Qt::Key_Escape);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_TRUE(f->isShowingModal()) << "Esc closed the pop-up only";
                pressKey(table, Qt::Key_Escape);
            }});
            EXPECT_FALSE(f->isVisible());
        }});
    // Both lists are sorted before comparing, so the test fixes which rows appear and how they
    // look, not their order.
    seen.sort();
    // Each entry is the four cells in column order followed by the text colour, as in "O|Preço
    // divergente da ordem|10,00|12,00|red". The unified list has these two rows; the classic one
    // adds the resolved row and the one tied to an occurrence, four in all.
    QStringList expected{QStringLiteral("A|") + peso + QStringLiteral("|100|101|#000000"),
                         QStringLiteral("O|Preço divergente da ordem|10,00|12,00|red")};
    if (isClassic())
        expected << QStringLiteral("A|Levada a uma ocorrência|3|4|#000000")
                 << QStringLiteral("O|Resolvida no console|1|2|red");
    expected.sort();
    EXPECT_EQ(seen, expected);
}

// Runs each TEST_P of Baixa once per generation, with the generation in the test name. The Analise
// test is a plain TEST_F and runs once, on the unified header.
INSTANTIATE_TEST_SUITE_P(BothGenerations, Baixa,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
