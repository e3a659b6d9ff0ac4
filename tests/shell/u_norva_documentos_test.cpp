// Permission and lookup checks of U_NORVA against real rows, and the error texts of the packages.
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/database.h>
#include <platform/db/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

namespace {

using ui::MessageKind;
using ui::ModalResult;

// Runs the checks against real rows, with scripted dialogs for their warnings. The administrator's
// connection clears the tables involved before each test, so each test inserts precisely the rows
// its answers depend on.
class DocumentRoutines : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The resource rows name their API by number, so they are deleted before the API rows.
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva_fin.homologacao_boleto; DELETE FROM norva_rh.funcionario; "
            "DELETE FROM norva_ven.entidade; DELETE FROM norva_mat.integracao_recurso; "
            "DELETE FROM norva_mat.integracao_api;"));
        // The routines under test take no connection as an argument; this one stays open until the
        // fixture is destroyed.
        database = tests::openDatabase();
    }
    std::unique_ptr<db::Database> database;
};

TEST_F(DocumentRoutines, BoletoHomologationFoundOrWarned)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.homologacao_boleto VALUES (1, 3, 77, '1.2', NULL, 'K')"));
    // The row for 3 and 77 exists, so the answer is true and no dialog appears.
    EXPECT_TRUE(VerificaHomologacaoBoleto(QStringLiteral("1234-5"), 3, 77));
    EXPECT_TRUE(dialogs().shown().empty());

    // The charge type 3 is printed with five digits as 00003, and the two blanks after it belong
    // to the text.
    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::Ok,
        QStringLiteral("ATENÇÃO: Não está homologada a impressão de boleto para a conta 1234-5, "
                       "espécie de cobrança 00003  e não será possível a emissão do boleto, por "
                       "favor, contacte o administrador do sistema!"));
    // Only the last number differs from the stored row, so it must take part in the search.
    EXPECT_FALSE(VerificaHomologacaoBoleto(QStringLiteral("1234-5"), 3, 78));
    // Exactly one dialog over both calls; the assertion also guards the index 0 used next.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(
        dialogs().shown()[0].text,
        QStringLiteral(
            "ATENÇÃO: Não está homologada a impressão de boleto para a conta 1234-5, espécie de "
            "cobrança 00003  e não será possível a emissão do boleto, por favor, contacte o "
            "administrador do sistema!"));
}

TEST_F(DocumentRoutines, CteBillingPermissionOfTheLoggedUser)
{
    // The employee row is stored under the upper-case name of the session's own user, the one
    // whose permission is checked.
    const QString user = database->value(QStringLiteral("SELECT upper(session_user)")).toString();
    struct Case
    {
        const char *name;
        const char *row;
        bool allowed;
    };
    // Only a missing row or a flag of 0 refuses; a null flag counts as permission.
    const Case cases[] = {
        {"no employee row", nullptr, false},
        {"flag 0", "0", false},
        {"flag 1", "1", true},
        {"flag null", "NULL", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case inserts code 1 again, so the previous row has to go first; the case without a
        // row depends on this too.
        tests::adminExec(QStringLiteral("DELETE FROM norva_rh.funcionario"));
        // The flag is pasted in as SQL, so the text NULL becomes a real null and not a string.
        if (c.row)
            tests::adminExec(
                QStringLiteral("INSERT INTO norva_rh.funcionario (codigo_funcionario, username, "
                               "cte_permitir_faturar) VALUES (1, '%1', %2)")
                    .arg(user, QLatin1String(c.row)));
        if (c.allowed) {
            EXPECT_NO_THROW(VerificaPermissaoFaturarCTe());
        } else {
            // The refusal shows its warning first and then throws db::Abort, which stops the
            // caller's action.
            dialogs().expectMessage(
                MessageKind::Warning, ModalResult::Ok,
                QStringLiteral(
                    "O seu Usuário não tem Permissão para Manifestar um CTe "
                    "(Cadastro de Funcionário aba \"Permissões\" sub-aba \"CTe\". Por Favor "
                    "Verifique!"));
            EXPECT_THROW(VerificaPermissaoFaturarCTe(), db::Abort);
        }
        // Run after both outcomes, so that a warning left unshown is reported under its own case.
        dialogs().verifyAllShown();
    }
}

TEST_F(DocumentRoutines, EntityFlagByItsId)
{
    // The first number is the code and the second the id: entity 10 has the id 501. The two ranges
    // do not overlap, so a search by the wrong column finds nothing.
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_ven.entidade VALUES (10, 501, 'ATIVA', '1'), "
                       "(11, 502, 'INATIVA', '0'), (12, 503, 'SEM FLAG', NULL)"));
    EXPECT_EQ(EntidadeAtiva(501), 1);
    EXPECT_EQ(EntidadeAtiva(502), 0);
    // A null flag, like an id without a row, gives 0, so the result does not tell an inactive
    // entity from a missing one.
    EXPECT_EQ(EntidadeAtiva(503), 0);
    EXPECT_EQ(EntidadeAtiva(10), 0) << "the code is not the id";
    EXPECT_EQ(EntidadeAtiva(999), 0);
}

TEST_F(DocumentRoutines, IntegrationNeedsTheResourceAndAnAddress)
{
    // The second API has its resource but no address, and the name of the third contains the LIKE
    // wildcards _ and % as ordinary characters.
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_mat.integracao_api VALUES (1, 'QuintaraWebhooks "
                       "Produção', 'https://hooks.example'), "
                       "(2, 'SemEndereco', NULL), (3, 'Outra_API%', 'https://x.example'); "
                       "INSERT INTO norva_mat.integracao_recurso VALUES (1, 1, 'Reclassificacao'), "
                       "(2, 2, 'Reclassificacao'), "
                       "(3, 3, 'Reclassificacao')"));
    struct Case
    {
        const char *api;
        const char *resource;
        bool configured;
    };
    // The API name may be any part of the stored name, without regard to case: "Webhooks" finds
    // "QuintaraWebhooks Produção". Wildcards count literally: "Outra%" does not occur in
    // "Outra_API%" and fails, though as a pattern it would match, while "_API%" does occur there.
    const Case cases[] = {
        {"QuintaraWebhooks", "Reclassificacao", true},
        {"quintarawebhooks", "RECLASSIFICACAO", true},
        {"Webhooks", "Reclassificacao", true},
        {"QuintaraWebhooks", "Outro", false},
        {"SemEndereco", "Reclassificacao", false},
        {"Outra%", "Reclassificacao", false},
        {"_API%", "Reclassificacao", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.api) + "/" + c.resource);
        EXPECT_EQ(IntegracaoConfigurada(QString::fromUtf8(c.api), QString::fromUtf8(c.resource)),
                  c.configured);
    }
}

TEST_F(DocumentRoutines, ErrorTextOfAPackageOrTheTextItself)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *expected;
    };
    // From a package error and from a server error only the message itself remains: the leading
    // code or "ERRO:" and the lines after the first are dropped. A text with neither form, the
    // empty one included, comes back unchanged.
    const Case cases[] = {
        {"raised by a package", "ORA-20001: Título já baixado!\nORA-06512: em linha 4",
         "Título já baixado!"},
        {"server text", "ERRO:  Nota fechada não pode ser alterada\nCONTEXT: PL/pgSQL",
         "Nota fechada não pode ser alterada"},
        {"plain text", "falha de rede", "falha de rede"},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TraduzMensagemErro(QString::fromUtf8(c.text)).toStdString(), c.expected);
    }
}

} // namespace
