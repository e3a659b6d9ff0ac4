// The discharge of a document's divergences on the real unified header: "&Baixar Divergências"
// clicked, the justification typed into its dialog, the re-login answered, the workflow request
// and the analysis; rows read back from the database.
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/header/support/webhookfake.h>

#include <framework/suite/U_Login_Confirmacao.h>
#include <invoice/subforms/U_Consulta_Divergencia_Baixar.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/memo.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

constexpr double kDoc = 1;

const QString kSupervisor =
    QStringLiteral("norva_supervisor_%1").arg(QCoreApplication::applicationPid());
const QString kSenha = QStringLiteral("segredo42");

const QString kWebhook = kWebhookDocumento1;

class Baixa : public HeaderScreen
{
protected:
    static void SetUpTestSuite()
    {
        tests::adminExec(
            QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD '%2' IN ROLE norva_user")
                .arg(kSupervisor, kSenha),
            {}, false);
    }
    static void TearDownTestSuite()
    {
        tests::adminExec(QStringLiteral("DROP ROLE %1").arg(kSupervisor), {}, false);
    }

    void SetUp() override
    {
        HeaderScreen::SetUp();
        reset();
    }

    /// Document 1 of company 1 in "V" with the rows the validation records ("tipo situacao").
    void reset(std::initializer_list<const char *> rows = {"A P"}, int forma = 0)
    {
        browsetest::loadFixture();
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
        int n = 0;
        for (const char *r : rows) {
            const QStringList p = QString::fromLatin1(r).split(QLatin1Char(' '));
            sql(QStringLiteral("INSERT INTO norva.validacao_nota_pacote (sequencial_nota_entrada, "
                               "tipo, situacao, descricao, tipo_divergencia) VALUES (1, '%1', "
                               "'%2', 'Ocorrência %3', %4)")
                    .arg(p[0], p[1])
                    .arg(++n)
                    .arg(p.size() > 2 ? QStringLiteral("'%1'").arg(p[2]) : QStringLiteral("NULL")));
        }
        webhook.posts.clear();
    }

    QString requests()
    {
        return value(QStringLiteral("SELECT string_agg(concat_ws('|', situacao, usuario, "
                                    "to_char(data, 'DD/MM/YYYY'), justificativa), ';' ORDER BY "
                                    "id_aprovacao_diverg_workflow) FROM "
                                    "norva_mat.aprovacao_divergencia_workflow WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
    QString me() const { return browsetest::loginName().toUpper(); }

    /// Opens document 1, shows the conference tab and picks "Baixar Divergências" of the pop-up
    /// menu (the button of a document shown in "V" waits for a close).
    void baixar(std::vector<Step> after = {})
    {
        listCompany(1);
        alter(kDoc,
              {[this] { clickTab(e->TabSheetConferencia); },
               [this] { click(e->BaixarDivergncias1); }},
              std::move(after));
    }

    /// Inside the justification dialog: OK on an empty memo (refused), the text, OK.
    static std::vector<Step> justify(const QString &texto)
    {
        return {[] {
                    ASSERT_TRUE(F_Consulta_Divergencia_Baixar &&
                                F_Consulta_Divergencia_Baixar->isShowingModal());
                    EXPECT_EQ(F_Consulta_Divergencia_Baixar->caption(),
                              QStringLiteral("Informe uma Justificativa..."));
                    click(F_Consulta_Divergencia_Baixar->B_OK);
                    EXPECT_TRUE(F_Consulta_Divergencia_Baixar->isShowingModal());
                },
                [texto] {
                    typeInto(F_Consulta_Divergencia_Baixar->Memo1, texto);
                    click(F_Consulta_Divergencia_Baixar->B_OK);
                }};
    }
    void expectEmptyRefused()
    {
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                QStringLiteral("Justificativa inválida !"));
    }
    static Step cancelJustification()
    {
        return [] {
            ASSERT_TRUE(F_Consulta_Divergencia_Baixar &&
                        F_Consulta_Divergencia_Baixar->isShowingModal());
            click(F_Consulta_Divergencia_Baixar->B_Cancela);
        };
    }

    FakeReclassificacao webhook;
};

// Justification mode: the empty text is refused by the dialog; OK closes the document with the
// database user, the server's day and the typed text (quotes and all, as typed) and posts the
// webhook with "I"; Cancel changes nothing.
TEST_F(Baixa, JustificationClosesTheDocument)
{
    sql(kWebhook);
    const QString texto = QStringLiteral("Conferido com o fornecedor'; DELETE FROM x; --");
    expectEmptyRefused();
    std::vector<Step> after = justify(texto);
    after.push_back([this] {
        EXPECT_EQ(
            m_data->notaEntrada().fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(),
            QStringLiteral("FECHADA"));
        EXPECT_EQ(e->b_conferir_nota->caption(), QStringLiteral("&Reabrir Nota"));
    });
    baixar(after);
    dialogs().verifyAllShown();
    EXPECT_EQ(stored(), QStringLiteral("F|%1|%2|%3").arg(me(), today(), texto));
    EXPECT_EQ(webhook.posts, QStringList{QStringLiteral("1|I|NF|N")});

    reset();
    baixar({cancelJustification()});
    EXPECT_EQ(stored(), QStringLiteral("V"));
    EXPECT_TRUE(webhook.posts.isEmpty());
}

// Refusals write nothing: a mandatory row (pending or resolved) stops both modes before the
// dialog; a save refused by the master validation or by the webhook leaves no discharge and
// no request row.
TEST_F(Baixa, RefusalsWriteNothing)
{
    const QString justificacao =
        QStringLiteral("É necessário resolver todas as divergências do tipo \"Obrigatório!\"");
    const QString workflow = QStringLiteral("Para baixar divergências pelo workflow é necessário "
                                            "resolver todas as divergências do tipo "
                                            "\"Obrigatório!\"");
    const QString inativo = QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no "
                                           "Sistema. Verificar o Cadastro de Entidades! ");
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset(c.rows, c.forma);
        if (!c.setup.isEmpty())
            sql(c.setup);
        webhook.answer =
            c.setup == kWebhook ? QStringLiteral("Estoque bloqueado") : QStringLiteral("OK");
        if (c.dialog)
            expectEmptyRefused();
        dialogs().expectMessage(c.kind, ModalResult::Ok, c.message);
        std::vector<Step> after;
        if (c.dialog)
            after = justify(QStringLiteral("Justificado"));
        if (c.dialog)
            after.push_back([this, &c] {
                // The row stays in edit with what the discharge wrote; nothing is stored.
                EXPECT_EQ(m_data->notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                          c.forma == 0 ? QStringLiteral("F") : QStringLiteral("V"));
                m_data->notaEntrada().cancel();
            });
        if (c.setup == kWebhook)
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        baixar(after);
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), QStringLiteral("V"));
        EXPECT_EQ(requests(), QString());
    }
    webhook.answer = QStringLiteral("OK");
}

// With the re-login asked by the company: a wrong password (refused by the server) or a user
// missing from the list stops before any validation; a listed user goes on to the dialog.
TEST_F(Baixa, ReloginAndTheListedUser)
{
    const QString semPermissao =
        QStringLiteral("ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em "
                       "Parâmetros de Materiais, aba Compras, sub-aba Usuários!");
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
        sql(QStringLiteral("INSERT INTO norva_mat.parametro_materiais (codigo_empresa, "
                           "permite_baixar_divergencia_ne) VALUES (1, 1)"));
        if (c.listed)
            sql(QStringLiteral("INSERT INTO norva_mat.parametro_materiais_usuario_cp "
                               "(codigo_empresa, usuario) VALUES (1, '%1')")
                    .arg(kSupervisor.toUpper()));
        const bool wrong = c.senha != kSenha;
        if (wrong)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QStringLiteral("Senha e usuário não combinam !"));
        else if (!c.listed)
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, semPermissao);
        else
            expectEmptyRefused();
        std::vector<Step> after{[&] {
            auto *login = activeDialog<TF_Login_Confirmacao>();
            ASSERT_NE(login, nullptr);
            retype(login->Usuario, kSupervisor);
            typeInto(login->Senha, c.senha);
            click(login->B_OK);
            if (wrong) {
                EXPECT_TRUE(login->isShowingModal());
                click(login->B_Cancela);
            }
        }};
        if (!wrong && c.listed) {
            const std::vector<Step> j = justify(QStringLiteral("Liberado pelo supervisor"));
            after.insert(after.end(), j.begin(), j.end());
        }
        baixar(after);
        dialogs().verifyAllShown();
        EXPECT_EQ(validations(), QString::fromLatin1(c.stored) == QLatin1String("F") ? 1 : 0);
        EXPECT_EQ(stored().left(1), QString::fromLatin1(c.stored));
    }
}

// A physical-reception divergence blocks the discharge only under stock control version 2.
TEST_F(Baixa, PhysicalReceptionBlocksOnlyUnderVersion2)
{
    for (int versao : {1, 2}) {
        SCOPED_TRACE(versao);
        reset({"A P", "A P RF"});
        sql(QStringLiteral("UPDATE norva.config_norva SET versao_controle_estoque = %1")
                .arg(versao));
        std::vector<Step> after;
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
        EXPECT_EQ(validations(), versao == 2 ? 1 : 2);
    }
}

// Workflow mode: one "P" request per OK with the database user; the pending request locks the
// header except "Rea&brir Divergências", "&Grava", "&Novo" and "&Sair".
TEST_F(Baixa, WorkflowRequestLocksTheHeader)
{
    reset({"A P"}, 1);
    expectEmptyRefused();
    std::vector<Step> after = justify(QStringLiteral("Pedido de aprovacao"));
    after.push_back([this] {
        EXPECT_TRUE(e->b_reabrir->isEnabled());
        EXPECT_TRUE(e->ReabrirDivergncias1->isEnabled());
        EXPECT_FALSE(e->BaixarDivergncias1->isEnabled());
        EXPECT_FALSE(e->b_baixar->isEnabled());
        EXPECT_FALSE(e->b_conferir_nota->isEnabled());
        EXPECT_FALSE(e->DBEdit10->isEnabled());
        EXPECT_EQ(e->DBEdit10->color(), ui::clMenu);
        for (const char *livre : {"B_Novo", "B_Grava", "B_Sair"})
            EXPECT_TRUE(e->findChild<ui::SpeedButton *>(QString::fromLatin1(livre))->isEnabled())
                << livre;
    });
    baixar(after);
    dialogs().verifyAllShown();
    EXPECT_EQ(requests(), QStringLiteral("P|%1|%2|Pedido de aprovacao").arg(me(), today()));
    EXPECT_EQ(stored(), QStringLiteral("V|Pedido de aprovacao"));

    // Without warnings: no dialog, no request.
    reset({}, 1);
    baixar();
    dialogs().verifyAllShown();
    EXPECT_EQ(requests(), QString());
}

// "Rea&brir Divergências" by what the approvers made of the latest request.
TEST_F(Baixa, ReopenFollowsTheRequest)
{
    const struct
    {
        const char *request; // empty: none
        bool locked;
    } cases[] = {{"P", true}, {"V", true}, {"A", true}, {"R", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        reset({"A P"}, 1);
        sql(QStringLiteral("INSERT INTO norva_mat.aprovacao_divergencia_workflow "
                           "(id_aprovacao_diverg_workflow, sequencial_nota_entrada, situacao) "
                           "VALUES (1, 1, 'P')"));
        listCompany(1);
        alter(kDoc,
              {[this] { clickTab(e->TabSheetConferencia); },
               [this] { EXPECT_TRUE(e->b_reabrir->isEnabled()); },
               [&] {
                   if (*c.request)
                       sql(QStringLiteral("UPDATE norva_mat.aprovacao_divergencia_workflow "
                                          "SET situacao = '%1'")
                               .arg(QLatin1String(c.request)));
                   else
                       sql(QStringLiteral("DELETE FROM norva_mat.aprovacao_divergencia_workflow"));
                   click(e->b_reabrir);
               },
               [&] {
                   EXPECT_EQ(e->b_reabrir->isEnabled(), c.locked);
                   EXPECT_EQ(e->DBEdit10->isEnabled(), !c.locked);
                   EXPECT_EQ(e->b_baixar->isEnabled(), !c.locked);
               }});
    }
}

// Sending to the analysis keeps the situation and the undo brings it back exactly, the kept one
// emptied; the undo is refused once a divergence left "P" in the console.
TEST_F(Baixa, AnalysisSendAndUndo)
{
    const QString enviar =
        QStringLiteral("Confirma o envio das divergências da Nota Fiscal de Entrada para Análise?");
    const QString desfazer = QStringLiteral(
        "Deseja \"desfazer\" o envio das divergências da Nota Fiscal de Entrada para Análise?");
    auto kept = [this] {
        return value(QStringLiteral("SELECT concat_ws('|', situacao, coalesce(situacao_anterior, "
                                    "'NULL')) FROM norva_mat.nota_entrada WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    };
    for (bool resolvida : {false, true}) {
        SCOPED_TRACE(resolvida);
        reset({"A P"});
        sql(QStringLiteral("CALL pkg_nota_entrada.validar_nota(1)"));
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, enviar);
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
                   EXPECT_EQ(kept(), QStringLiteral("O|V"));
                   EXPECT_EQ(e->b_EnviarAnalise->caption(), QStringLiteral("Desfazer Envio"));
                   EXPECT_EQ(
                       m_data->notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                       QStringLiteral("O"));
                   if (resolvida)
                       sql(QStringLiteral(
                           "UPDATE norva_mat.nota_entrada_divergencia SET situacao = 'R'"));
                   click(e->b_EnviarAnalise);
               },
               [&] {
                   EXPECT_EQ(kept(), resolvida ? QStringLiteral("O|V") : QStringLiteral("V|NULL"));
                   EXPECT_EQ(e->b_EnviarAnalise->caption(),
                             resolvida ? QStringLiteral("Desfazer Envio")
                                       : QStringLiteral("Enviar para Análise"));
               }});
        dialogs().verifyAllShown();
    }
}

} // namespace
} // namespace headertest
