// Close, reopen and save of a document on the real unified header: the close button, "&Grava" and
// "&Novo" clicked, their dialogs answered by the script, the rows read back from the database.
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/header/support/webhookfake.h>

#include <invoice/browse/importcontext.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/guard.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 of the browse fixture (company 1, supplier 10, number 120, series "1", entered
// yesterday) is the one closed and reopened here.
constexpr double kDoc = 1;

const QString kItem = kItemDocumento1;
// A finished inventory of the item's product counted until tomorrow.
const QString kInventario = kItem + QStringLiteral(R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET atualiza_estoque_entrada = 'N' WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_pcp.parametros (codigo_empresa, utiliza_data_base_inventario) VALUES (1, 0);
INSERT INTO norva_pcp.inventario (id_inventario, codigo_almoxarifado, situacao, data_fim_contagem) VALUES (7, 31, 2, current_date + 1);
INSERT INTO norva_pcp.inventario_produto (id_inventario, sequencial_produto) VALUES (7, 601);
)SQL");
const QString kApuracaoIcms =
    QStringLiteral("INSERT INTO norva_fis.apuracao_icms (codigo_empresa, data_inicial, data_final, "
                   "data_fechamento) VALUES (1, current_date - 30, current_date, current_date);");
const QString kApuracaoPisCofins = QStringLiteral(
    "INSERT INTO norva_fis.apuracao_pis_cofins (codigo_empresa, data_inicial, data_final, "
    "data_fechamento) VALUES (1, current_date - 30, current_date, current_date);");
// The document returns goods of an outgoing note whose NF-e is in situation :nfe.
const QString kDevolucao = QStringLiteral(R"SQL(
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao) VALUES (50, 50, 1, '%1');
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, id_nota_fiscal) VALUES (40, 1, 40, '1', 50);
INSERT INTO norva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) VALUES (30, 40);
INSERT INTO norva_mat.entrada_nota_devolucao (id_entrada_nota_devolucao, id_nota_devolucao, sequencial_nota_entrada) VALUES (20, 30, 1);
)SQL");
// Title 801 of the document, species 1 in approval type 1 whose approvers are employee 1.
const QString kTitulo = QStringLiteral(R"SQL(
UPDATE norva.config_norva SET aprovacao_pagamento = 1;
INSERT INTO norva_fin.parametros (codigo_empresa, aprova_titulo_fechamento_nota, permite_aprovacao_criador) VALUES (1, %1, %2);
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, necessita_aprovacao, id_tipo_alcada) VALUES (1, %3, 1);
INSERT INTO norva_ger.tipo_alcada (id_tipo_alcada) VALUES (1);
INSERT INTO norva_ger.alcada (id_alcada, id_tipo_alcada) VALUES (1, 1);
INSERT INTO norva_ger.alcada_hierarquia (id_alcada_hierarquia, id_alcada, codigo_funcionario, tipo) VALUES (1, 1, 1, 'A');
INSERT INTO norva_rh.funcionario (codigo_funcionario, nome, username) VALUES (1, 'Aprovador', '%5');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, sequencial_especie_titulo, origem, situacao_aprovacao, observacao)
VALUES (801, 1, 1, 'M', '%4', E'Pagar no banco\n[Itens da nota] 501 - lote 3');
)SQL");

// The document's rows for the close; with the webhook, its item is composed and the receiver
// configured, so that a close or reopen of document 1 posts.
template <bool kWebhook> class FechamentoOf : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        reset();
    }

    /// The browse fixture again, without any of the rows a case added.
    void reset()
    {
        browsetest::loadFixture();
        tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva.chamada_pacote, norva.falha_pacote, norva.validacao_nota_pacote, norva.situacao_chave_pacote, norva_mat.nota_entrada_divergencia,
         norva_mat.material, norva_ven.produto, norva_mat.almoxarifado, norva_pcp.parametros,
         norva_pcp.inventario, norva_pcp.inventario_produto, norva_fis.apuracao_icms,
         norva_fis.apuracao_pis_cofins, norva_mat.nota_saida, norva_mat.nota_devolucao,
         norva_mat.entrada_nota_devolucao, norva_fin.parametros, norva_fin.especie_titulo,
         norva_ger.tipo_alcada, norva_ger.alcada, norva_ger.alcada_hierarquia, norva_rh.funcionario,
         norva_fin.titulo_pagar, norva_ven.lote_devolucao, norva_ven.recepcao_produto,
         norva_mat.conta_corrente_estoque, norva_mat.item_entrada_composto, norva_fis.tipo_item_efd,
         norva_mat.integracao_recurso, norva_mat.integracao_api, norva_ven.motivo_devolucao_venda,
         norva_ven.boletim_ocorrencia_dev, norva_ven.parametros, norva.log_norva CASCADE;
DELETE FROM norva_nfe.nota_fiscal WHERE id_nota_fiscal <> 1;
UPDATE norva_mat.nota_entrada SET data_emissao = data_entrada, especie = 'NFE';
UPDATE norva_mat.fornecedor SET id_entidade = 1100 + codigo_fornecedor;
UPDATE norva.config_norva SET valida_situacao_ne_fechamento = 0, aprovacao_pagamento = 0;
)SQL"));
        if constexpr (kWebhook)
            sql(kWebhookDocumento1);
    }

    /// Document 1 in situation s ("F" closed, "A" open), with no discharge.
    static void situation(const char *s)
    {
        sql(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1', "
                           "usuario_baixa_divergencia = NULL, data_baixa_divergencia = NULL, "
                           "justificativa_baixa_divergen = NULL WHERE sequencial_nota_entrada = 1")
                .arg(QLatin1String(s)));
    }

    /// Rows the server's validation records for the document: type "O" or "A", pending or resolved.
    static void divergences(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        sql(QStringLiteral("DELETE FROM norva.validacao_nota_pacote"));
        int n = 0;
        for (const auto &[tipo, situacao] : rows)
            sql(QStringLiteral("INSERT INTO norva.validacao_nota_pacote (sequencial_nota_entrada, "
                               "tipo, situacao, descricao) VALUES (1, '%1', '%2', 'Ocorrência %3')")
                    .arg(QLatin1String(tipo), QLatin1String(situacao))
                    .arg(++n));
    }

    static Step closeDivergenceList()
    {
        return [] {
            ASSERT_TRUE(F_Consulta_Divergencia_Detalhe_Novo->isShowingModal());
            click(F_Consulta_Divergencia_Detalhe_Novo->B_Sair);
        };
    }

    /// Opens document 1 of company 1 and clicks button, then runs the steps.
    template <class Owner>
    void clickOn(ui::SpeedButton *Owner::*button, std::vector<Step> after = {})
    {
        listCompany(1);
        alter(kDoc, {[this, button] { click(e->*button); }}, std::move(after));
    }

    FakeReclassificacao webhook;
};

using Fechamento = FechamentoOf<false>;

// The close ends "D", "V" or "F" from the rows the validation recorded: a divergence outweighs a
// warning, a resolved row counts for nothing; the list is shown only when something is left.
TEST_F(Fechamento, CloseOutcomeFollowsTheDivergenceRows)
{
    const struct
    {
        const char *name;
        std::initializer_list<std::pair<const char *, const char *>> rows;
        const char *stored;
        const char *descricao;
        bool listShown;
    } cases[] = {
        {"divergence and warning", {{"O", "P"}, {"A", "P"}}, "D", "DIVERGÊNCIAS", true},
        {"warning only", {{"A", "P"}}, "V", "ADVERTÊNCIAS", true},
        {"resolved divergence", {{"O", "R"}}, "F", "FECHADA", false},
        {"nothing", {}, "F", "FECHADA", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        divergences(c.rows);
        const bool fechada = QString::fromUtf8(c.stored).startsWith(QLatin1Char('F'));
        std::vector<Step> after;
        if (c.listShown)
            after.push_back(closeDivergenceList());
        after.push_back([&] {
            EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
            EXPECT_EQ(
                m_data->notaEntrada().fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(),
                QString::fromUtf8(c.descricao));
            EXPECT_EQ(e->Tipo_Operacao, QStringLiteral("I"));
            EXPECT_EQ(e->b_conferir_nota->caption(),
                      fechada ? QStringLiteral("&Reabrir Nota") : QStringLiteral("&Fechar Nota"));
        });
        if (QString::fromUtf8(c.stored).startsWith(QLatin1Char('D')))
            dialogs().expectMessage(
                MessageKind::Confirmation, ModalResult::Yes,
                QStringLiteral(
                    "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?"));
        clickOn(&header::HeaderControls::b_conferir_nota, after);
        dialogs().verifyAllShown();
    }
    EXPECT_TRUE(webhook.posts.isEmpty());
}

// Each guard of the reopen refuses with its message; the document stays closed in the database.
TEST_F(Fechamento, ReopenGuardsRefuseWithTheirMessage)
{
    const struct
    {
        const char *name;
        QString setup;
        MessageKind kind;
        const char *message;
    } cases[] = {
        {"generated by the system",
         QStringLiteral(
             "UPDATE norva_mat.nota_entrada SET origem = 'A' WHERE sequencial_nota_entrada = 1"),
         MessageKind::Warning,
         "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. "
         "Por favor Verifique."},
        {"imported by the accounting API",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET importacao_quintara_api = current_date "
                        "WHERE sequencial_nota_entrada = 1"),
         MessageKind::Error,
         "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção "
         "utilizar o cadastro de Manutenção Nota Entrada! "},
        {"finished inventory", kInventario, MessageKind::Error,
         "Atenção! Não é possível Reabrir a Nota pois existe o Inventário 7 finalizado com data "
         "posterior a data de Entrada da Nota."},
        {"both apurações closed", kItem + kApuracaoIcms + kApuracaoPisCofins, MessageKind::Error,
         "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período já "
         "estão fechadas. Por favor, reabra as apurações para prosseguir com a reabertura da "
         "Nota!"},
        {"ICMS/IPI apuração closed", kItem + kApuracaoIcms, MessageKind::Error,
         "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está fechada. "
         "Por favor, reabra a apuração para prosseguir com a reabertura da Nota!"},
        {"PIS/COFINS apuração closed", kItem + kApuracaoPisCofins, MessageKind::Error,
         "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está "
         "fechada. Por favor, reabra a apuração para prosseguir com a reabertura da Nota!"},
        {"linked return not cancelled", kDevolucao.arg(QLatin1Char('A')), MessageKind::Error,
         "Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de "
         "Devolução. \nPor favor, verifique!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("F");
        sql(c.setup);
        dialogs().expectMessage(c.kind, ModalResult::Ok, QString::fromUtf8(c.message));
        clickOn(&header::HeaderControls::b_conferir_nota);
        dialogs().verifyAllShown();
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().shown().back().text, QString::fromUtf8(c.message));
        EXPECT_EQ(stored(), QStringLiteral("F"));
    }
}

// The linked return on a close and on a reopen: a return whose NF-e was cancelled no longer
// holds the document, which stops counting as imported and goes on; one still valid refuses only
// the reopen of a closed document (in the table of refusals), a close of an open one goes on.
TEST_F(Fechamento, ALinkedReturnOnACloseAndOnAReopen)
{
    const struct
    {
        const char *name;
        const char *shown;
        char nfe;
        const char *stored;
        int importada;
    } cases[] = {
        {"close, return cancelled", "A", 'C', "F", 0},
        {"close, return valid", "A", 'A', "F", 1},
        {"reopen, return cancelled", "F", 'C', "A", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation(c.shown);
        sql(kDevolucao.arg(QLatin1Char(c.nfe)) +
            QStringLiteral("UPDATE norva_mat.nota_entrada SET importada = 1 WHERE "
                           "sequencial_nota_entrada = 1;"));
        clickOn(&header::HeaderControls::b_conferir_nota);
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        EXPECT_EQ(value(QStringLiteral("SELECT importada FROM norva_mat.nota_entrada WHERE "
                                       "sequencial_nota_entrada = 1"))
                      .toInt(),
                  c.importada);
    }
}

// The payables approval guard: which combinations of the company's rule, the species and the
// titles' approval refuse the reopen.
TEST_F(Fechamento, PayablesApprovalGuard)
{
    const QString me = browsetest::loginName();
    const struct
    {
        const char *name;
        int aprovaNoFechamento, permiteCriador, especieAprova;
        const char *situacaoTitulo;
        QString aprovador;
        bool refused;
    } cases[] = {
        {"approved, no rule", 0, 0, 0, "V", me, true},
        {"approved in part, no rule", 0, 0, 0, "A", me, true},
        {"awaiting approval", 0, 0, 0, "P", me, false},
        {"cancelled title is not counted", 0, 0, 0, "C", me, false},
        {"approved at the close", 1, 0, 0, "V", me, false},
        {"species approves, creator may not", 0, 0, 1, "V", me, false},
        {"approver reopens", 0, 1, 1, "A", me, false},
        {"someone else's approval", 0, 1, 1, "A", QStringLiteral("OUTRO"), true},
    };
    const QString message = QStringLiteral(
        "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o "
        "cancelamento da aprovação para depois reabrir a nota!");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("F");
        sql(kTitulo.arg(c.aprovaNoFechamento)
                .arg(c.permiteCriador)
                .arg(c.especieAprova)
                .arg(QLatin1String(c.situacaoTitulo), c.aprovador));
        if (c.refused)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, message);
        clickOn(&header::HeaderControls::b_conferir_nota);
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), c.refused ? QStringLiteral("F") : QStringLiteral("A"));
    }
}

// A reopen refused after it marked the return lots, removed the payables notes and reset the
// receptions leaves all of them as they were; the reopen that goes through resets only the
// document's own reception (its company, its supplier's entity), not those of the same number.
TEST_F(Fechamento, RefusedReopenUndoesItsEffectsAndTheReopenResetsOnlyItsReception)
{
    situation("F");
    sql(kTitulo.arg(0).arg(0).arg(0).arg(QStringLiteral("V"), browsetest::loginName()) +
        QStringLiteral(R"SQL(
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, sequencial_nota_entrada) VALUES (1, 90, 1);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_pedido) VALUES (41, 1, 90);
INSERT INTO norva_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev, data_fim_processo, usuario_fim_processo)
VALUES (61, 1, '2026-01-05', 'EXPEDICAO');
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie, data_fim_processo, usuario_fim_processo)
VALUES (1, 1, 1110, 120, '1', '2026-01-05', 'RECEPCAO'),
       (2, 2, 1110, 120, '1', '2026-01-05', 'RECEPCAO'),
       (3, 1, 1111, 120, '1', '2026-01-05', 'RECEPCAO');
)SQL"));
    const auto effects = [this] {
        return value(QStringLiteral(
                         "SELECT (SELECT concat_ws('/', to_char(data_fim_processo, 'DD/MM/YYYY'), "
                         "usuario_fim_processo) FROM norva_ven.lote_devolucao) || ' | ' || "
                         "(SELECT replace(observacao, E'\\n', '//') FROM norva_fin.titulo_pagar) "
                         "|| ' | ' || (SELECT string_agg(id_recepcao_produto || '=' || "
                         "coalesce(usuario_fim_processo, '-'), ' ' ORDER BY id_recepcao_produto) "
                         "FROM norva_ven.recepcao_produto)"))
            .toString();
    };
    const QString before = effects();
    EXPECT_EQ(before, QStringLiteral("05/01/2026/EXPEDICAO | Pagar no banco//[Itens da nota] 501 "
                                     "- lote 3 | 1=RECEPCAO 2=RECEPCAO 3=RECEPCAO"));
    dialogs().expectMessage(
        MessageKind::Error, ModalResult::Ok,
        QStringLiteral("Os títulos a pagar dessa nota já passaram por aprovação financeira! Por "
                       "favor efetue o cancelamento da aprovação para depois reabrir a nota!"));
    clickOn(&header::HeaderControls::b_conferir_nota);
    dialogs().verifyAllShown();
    EXPECT_EQ(stored(), QStringLiteral("F"));
    EXPECT_EQ(effects(), before);

    sql(QStringLiteral("UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'P'"));
    clickOn(&header::HeaderControls::b_conferir_nota);
    EXPECT_EQ(stored(), QStringLiteral("A"));
    EXPECT_EQ(effects(), QStringLiteral(" | Pagar no banco | 1=- 2=RECEPCAO 3=RECEPCAO"));
}

using FechamentoWebhook = FechamentoOf<true>;

// The webhook of a close or reopen of a document with composed items: posted inside the save; a
// receiver's refusal or a failing post fails the save, and the document keeps its situation and
// discharge columns, with nothing left to post.
TEST_F(FechamentoWebhook, PostedWithTheSaveOrTheSaveIsUndone)
{
    const struct
    {
        const char *name;
        bool reopen;
        const char *answer;
        const char *raises;
        const char *error; // empty: the save goes through
        const char *stored;
    } cases[] = {
        {"close posted", false, "OK", "", "", "F"},
        {"close refused by the receiver", false, "Estoque bloqueado", "",
         "Erro ao comunicar com o WebHooks Estoque bloqueado", "A"},
        {"close with the receiver unreachable", false, "OK", "Conexão recusada",
         "Erro ao comunicar com o WebHooks Conexão recusada", "A"},
        {"reopen posted", true, "OK", "", "", "A"},
        {"reopen refused by the receiver", true, "Estoque bloqueado", "",
         "Erro ao comunicar com o WebHooks Estoque bloqueado",
         "F|SUPERVISOR|10/01/2026|Conferido com o fornecedor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation(c.reopen ? "F" : "A");
        sql(QStringLiteral("UPDATE norva_mat.nota_entrada SET usuario_baixa_divergencia = "
                           "'SUPERVISOR', data_baixa_divergencia = '2026-01-10', "
                           "justificativa_baixa_divergen = 'Conferido com o fornecedor' WHERE "
                           "sequencial_nota_entrada = 1 AND situacao = 'F'"));
        webhook.posts.clear();
        webhook.answer = QString::fromUtf8(c.answer);
        webhook.raises = QString::fromUtf8(c.raises);
        if (*c.error)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QString::fromUtf8(c.error));
        clickOn(&header::HeaderControls::b_conferir_nota,
                {[&] { EXPECT_EQ(e->EnviaWebHooks, QStringLiteral("N")); }});
        dialogs().verifyAllShown();
        if (*c.error) {
            EXPECT_EQ(dialogs().shown().back().text, QString::fromUtf8(c.error));
        }
        EXPECT_EQ(webhook.posts,
                  QStringList{c.reopen ? QStringLiteral("1|D|NF|N") : QStringLiteral("1|I|NF|N")});
        EXPECT_EQ(webhook.alive, 0);
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    }
}

// A close that fails after the evaluation gave "F" (the conference list waiting on another
// session's lock, the receiver refusing the webhook, the database refusing the write) puts
// the kept situation back on the screen: the next "&Grava" closes it through the routine, with
// its validation and its webhook, and nothing of the failed close is stored.
TEST_F(FechamentoWebhook, AFailureAfterTheEvaluationLeavesTheKeptSituation)
{
    std::unique_ptr<db::Database> other = tests::openDatabase({}, QStringLiteral("Outra"));
    const struct
    {
        const char *name;
        std::function<void()> fault;
        std::function<void()> mend;
        std::vector<std::pair<MessageKind, QString>> messages;
        /// Posts the failed close made.
        int failedPosts = 0;
    } cases[] = {
        {"the conference list waits on a lock",
         [&] {
             m_db->exec(QStringLiteral("SET lock_timeout = '300ms'"));
             other->startTransaction();
             other->exec(QStringLiteral(
                 "LOCK TABLE norva_mat.nota_entrada_ocorr_item IN ACCESS EXCLUSIVE MODE"));
         },
         [&] {
             other->rollback();
             m_db->exec(QStringLiteral("RESET lock_timeout"));
         },
         {{MessageKind::Error, QStringLiteral("canceling statement due to lock timeout")}}},
        {"the receiver refuses the webhook",
         [&] { webhook.answer = QStringLiteral("Estoque bloqueado"); },
         [&] { webhook.answer = QStringLiteral("OK"); },
         {{MessageKind::Error,
           QStringLiteral("Erro ao comunicar com o WebHooks Estoque bloqueado")}},
         1},
        {"the database refuses the write",
         [] {
             failWrites(QStringLiteral("norva_mat.nota_entrada"),
                        QStringLiteral("Gravação recusada"));
         },
         [] { stopFailingWrites(); },
         {{MessageKind::Error, QStringLiteral("Gravação recusada")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        webhook.posts.clear();
        listCompany(1);
        alter(kDoc, {[&] {
                  c.fault();
                  for (const auto &[kind, text] : c.messages)
                      dialogs().expectMessage(kind, ModalResult::Ok, text);
                  click(e->b_conferir_nota);
                  c.mend();
                  dialogs().verifyAllShown();
                  EXPECT_EQ(
                      m_data->notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                      QStringLiteral("A"));
                  EXPECT_EQ(e->b_conferir_nota->caption(), QStringLiteral("&Fechar Nota"));
                  EXPECT_EQ(stored(), QStringLiteral("A"));
                  EXPECT_EQ(validations(), 0);
                  EXPECT_EQ(webhook.posts.size(), c.failedPosts);
                  click(e->B_Grava);
              }});
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), QStringLiteral("F"));
        EXPECT_EQ(validations(), 1);
        EXPECT_EQ(webhook.posts.size(), c.failedPosts + 1);
        EXPECT_EQ(webhook.posts.value(c.failedPosts), QStringLiteral("1|I|NF|N"));
    }
}

// User A shows document 1 open; user B, on a connection of his own, closes it (or reopens it
// after A showed it closed). A's click on the button his stale screen still shows is refused:
// nothing runs again, no validation, no webhook; the screen shows the document as stored.
// Another user's close still in progress holds A's close until it ends, and A finds it closed.
TEST_F(FechamentoWebhook, AStaleScreenNeitherClosesNorReopensAgain)
{
    const QString message =
        QStringLiteral("A nota foi alterada por outro usuário e a tela foi atualizada com a "
                       "situação gravada. Verifique a nota e tente novamente.");
    std::unique_ptr<db::Database> other = tests::openDatabase({}, QStringLiteral("Outra"));
    const struct
    {
        const char *name;
        const char *shown;
        const char *byOther;
        bool otherStillSaving;
        const char *caption;
    } cases[] = {
        {"closed by another user", "A", "F", false, "&Reabrir Nota"},
        {"reopened by another user", "F", "A", false, "&Fechar Nota"},
        {"another user's close ends while this one waits", "A", "F", true, "&Reabrir Nota"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation(c.shown);
        webhook.posts.clear();
        listCompany(1);
        alter(kDoc, {[&] {
                  const QString byOther =
                      QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' WHERE "
                                     "sequencial_nota_entrada = 1")
                          .arg(QLatin1String(c.byOther));
                  std::thread commitsLater;
                  if (c.otherStillSaving) {
                      other->startTransaction();
                      other->exec(byOther);
                      commitsLater = std::thread([&] {
                          std::this_thread::sleep_for(std::chrono::milliseconds(300));
                          other->commit();
                      });
                  } else {
                      other->exec(byOther);
                  }
                  dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, message);
                  click(e->b_conferir_nota);
                  if (commitsLater.joinable())
                      commitsLater.join();
                  dialogs().verifyAllShown();
                  EXPECT_EQ(
                      m_data->notaEntrada().fieldByName(QStringLiteral("SITUACAO")).asString(),
                      QString::fromUtf8(c.byOther));
                  EXPECT_EQ(e->b_conferir_nota->caption(), QString::fromUtf8(c.caption));
              }});
        EXPECT_EQ(stored(), QString::fromUtf8(c.byOther));
        EXPECT_EQ(validations(), 0);
        EXPECT_TRUE(webhook.posts.isEmpty());
    }
}

// The classic close posts its webhook inside the save, and a refusal undoes the close.
TEST_F(FechamentoWebhook, TheClassicClosePostsItsWebhook)
{
    const struct
    {
        const char *name;
        const char *answer;
        const char *error;
        const char *stored;
    } cases[] = {
        {"posted", "OK", "", "F"},
        {"refused", "Estoque bloqueado", "Erro ao comunicar com o WebHooks Estoque bloqueado", "A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        webhook.posts.clear();
        webhook.answer = QString::fromUtf8(c.answer);
        if (*c.error)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QString::fromUtf8(c.error));
        listCompany(1, browse::Generation::Classic);
        alter(kDoc, {[this] { click(classic->b_conferir_nota); }},
              {[this] { EXPECT_EQ(classic->EnviaWebHooks, QStringLiteral("N")); }});
        dialogs().verifyAllShown();
        EXPECT_EQ(webhook.posts, QStringList{QStringLiteral("1|I|NF|N")});
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    }
}

// "&Grava" per situation: an open document without discharge is closed through the close
// routine and its guards; with a discharge the bare evaluation may give "D" or "V" but never
// closes it; a closed, cancelled or refused document is saved without any evaluation.
TEST_F(Fechamento, GravaPerSituation)
{
    const struct
    {
        const char *name;
        QString setup;
        std::vector<Step> dialogSteps;
        const char *refusal;
        const char *stored;
        int validations;
    } cases[] = {
        {"open: closed by the routine", QStringLiteral(""), {}, "", "F", 1},
        {"open: the close's inventory guard holds",
         kInventario,
         {},
         "Atenção! Não é possível Fechar a Nota pois existe o Inventário 7 finalizado com data "
         "posterior a data de Entrada da Nota.",
         "A",
         0},
        {"discharged, clean: stays open",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET data_baixa_divergencia = "
                        "'2026-01-10' WHERE sequencial_nota_entrada = 1"),
         {},
         "",
         "A|10/01/2026",
         1},
        {"discharged, with a warning: V",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET data_baixa_divergencia = "
                        "'2026-01-10' WHERE sequencial_nota_entrada = 1; INSERT INTO "
                        "norva.validacao_nota_pacote (sequencial_nota_entrada, tipo, situacao, "
                        "descricao) VALUES (1, 'A', 'P', 'Advertência')"),
         {closeDivergenceList()},
         "",
         "V|10/01/2026",
         1},
        {"closed: no evaluation",
         QStringLiteral(
             "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 1"),
         {},
         "",
         "F",
         0},
        {"cancelled: no evaluation",
         QStringLiteral(
             "UPDATE norva_mat.nota_entrada SET situacao = 'C' WHERE sequencial_nota_entrada = 1"),
         {},
         "",
         "C",
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        sql(c.setup);
        if (*c.refusal)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QString::fromUtf8(c.refusal));
        // A step after the click runs only while the header is still open.
        bool stillOpen = false;
        std::vector<Step> after = c.dialogSteps;
        after.push_back([&] { stillOpen = true; });
        clickOn(&TF_Nota_Entrada_Detalhe_Novo::B_Grava, after);
        dialogs().verifyAllShown();
        EXPECT_EQ(stillOpen, bool(*c.refusal));
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        EXPECT_EQ(validations(), c.validations);
    }
}

// A return whose occurrence report counts a weight loss, without a physical reception of its
// own, is not closed while its reception shows a difference; an import run only marks it.
TEST_F(Fechamento, ReceptionDifferenceOfAWeightLossReturn)
{
    const QString message = QStringLiteral(
        "Existe divergência, por favor verificar na aba conferência, detalhes da recepção física "
        "(Diferença)!");
    const struct
    {
        const char *name;
        const char *conferida;
        double limite;
        bool refused;
    } cases[] = {
        {"counted less than the note", "0.5", 1, true},
        {"counted in full", "1", 1, false},
        {"no weight-loss limit for the company", "0.5", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        sql(kItem + QStringLiteral(R"SQL(
UPDATE norva_mat.item_entrada SET quantidade = 2, quantidade_conferida = 2 * %1 WHERE sequencial_item_entrada = 701;
INSERT INTO norva_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao, quebra_peso) VALUES (3, 'Quebra de peso', 1);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, gera_recepcao_fisica, codigo_motivo_devolucao_venda)
VALUES (1, 1, 0, 3);
INSERT INTO norva_ven.parametros (codigo_empresa, limite_quebra_peso) VALUES (1, %2);
UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1 WHERE sequencial_categoria_entrada = 1;
)SQL")
                        .arg(QLatin1String(c.conferida))
                        .arg(c.limite));
        if (c.refused)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, message);
        clickOn(&header::HeaderControls::b_conferir_nota);
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), c.refused ? QStringLiteral("A") : QStringLiteral("F"));
    }
}

// With the tax authority's check on, a key whose situation is not authorised refuses the close
// with the situation the reply ends with (the whole reply without "|"); an authorised NF-e key
// gets its confirmation manifest once.
TEST_F(Fechamento, TaxAuthoritySituationAndConfirmationManifest)
{
    const QString chave = QStringLiteral("50261212345678000195550010000001201000000010");
    const QString prefixo = QStringLiteral("Nota de Entrada 120, Chave de Acesso ") + chave +
                            QStringLiteral(" não pode ser fechada, pois encontra-se com a "
                                           "situação na sefaz de: ");
    const struct
    {
        const char *name;
        const char *resposta;
        const char *situacao; // empty: authorised
    } cases[] = {
        {"cancelled", "101|CANCELADA", "CANCELADA"},
        {"several fields", "110|DENEGADA|USO", "USO"},
        {"reply without a bar", "SEM RESPOSTA", "SEM RESPOSTA"},
        {"authorised", "100|AUTORIZADA", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        sql(QStringLiteral("UPDATE norva.config_norva SET valida_situacao_ne_fechamento = 1; "
                           "INSERT INTO norva.situacao_chave_pacote (chave, resposta) VALUES "
                           "('%1', '%2')")
                .arg(chave, QLatin1String(c.resposta)));
        if (*c.situacao)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    prefixo + QString::fromUtf8(c.situacao) + QLatin1Char('!'));
        clickOn(&header::HeaderControls::b_conferir_nota);
        dialogs().verifyAllShown();
        if (*c.situacao) {
            EXPECT_EQ(dialogs().shown().back().text,
                      prefixo + QString::fromUtf8(c.situacao) + QLatin1Char('!'));
        }
        EXPECT_EQ(stored(), *c.situacao ? QStringLiteral("A") : QStringLiteral("F"));
        EXPECT_EQ(calls(QStringLiteral("pkg_mde.manifesto_mde_individual")),
                  *c.situacao ? QString()
                              : QStringLiteral("pkg_mde.manifesto_mde_individual(1, NFE, ") +
                                    chave + QStringLiteral(", 1)"));
    }
    // A second close finds the confirmation and sends none.
    situation("A");
    sql(QStringLiteral("UPDATE norva_mat.nota_entrada SET chave_acesso_nfe = '%1' WHERE "
                       "sequencial_nota_entrada = 1")
            .arg(chave));
    clickOn(&header::HeaderControls::b_conferir_nota);
    EXPECT_EQ(stored(), QStringLiteral("F"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_nfe.historico_manifesto WHERE "
                                   "evento = '1' AND chave_acesso = '%1'")
                        .arg(chave))
                  .toInt(),
              1);
}

// The import closes the document it just wrote inside its own unit, without the header on
// screen: no dialog, the remaining warnings marked for the next showing, a refusal raised with
// its text, nothing committed by the close itself.
TEST_F(Fechamento, CloseDuringAnImport)
{
    situation("A");
    sql(QStringLiteral("UPDATE norva_mat.nota_entrada SET data_emissao = NULL WHERE "
                       "sequencial_nota_entrada = 1"));
    divergences({{"A", "P"}});
    listCompany(1);
    db::Query &nota = m_data->notaEntrada();
    ASSERT_TRUE(nota.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), kDoc));
    browse::importContext().FechamentoViaImportacao = true;
    e->SequenceNotaEntradaImportacao = kDoc;
    e->encontrouDivergencia = false;
    {
        db::SaveScope importacao(nota.database());
        e->b_conferir_notaClick(e->b_conferir_nota);
        // No emission-date refusal: the server's validation records the missing date instead.
        EXPECT_TRUE(e->encontrouDivergencia);
        EXPECT_EQ(nota.fieldByName(QStringLiteral("SITUACAO")).asString(), QStringLiteral("D"));
        // the import gives up: the close kept nothing of its own
    }
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(stored(), QStringLiteral("A"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada_divergencia")).toInt(),
        0);

    sql(QStringLiteral("UPDATE norva.config_norva SET valida_situacao_ne_fechamento = 1; INSERT "
                       "INTO norva.situacao_chave_pacote (chave, resposta) SELECT "
                       "chave_acesso_nfe, '101|CANCELADA' FROM norva_mat.nota_entrada WHERE "
                       "sequencial_nota_entrada = 1"));
    listCompany(1);
    ASSERT_TRUE(nota.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), kDoc));
    try {
        db::SaveScope importacao(nota.database());
        e->b_conferir_notaClick(e->b_conferir_nota);
        ADD_FAILURE() << "the close went on";
    } catch (const shell::Error &erro) {
        EXPECT_TRUE(erro.message().endsWith(QStringLiteral("situação na sefaz de: CANCELADA!")))
            << erro.message().toStdString();
    }
    EXPECT_TRUE(dialogs().shown().empty());
}

// "&Grava" on a stored document whose number changed writes one audit row with the old and the
// new number. No control of a stored document's header offers its number, so the test changes it
// in the row.
TEST_F(Fechamento, NumberChangeWritesOneAuditRow)
{
    LogAuditoriaAtivo = true;
    sql(QStringLiteral("UPDATE norva.config_norva SET ativa_log_auditoria = 0"));
    situation("A");
    listCompany(1);
    alter(kDoc, {[this] {
              EXPECT_FALSE(e->DBEdit4->isEnabled());
              m_data->notaEntrada().fieldByName(QStringLiteral("NOTA_ENTRADA")).setValue(4321);
              click(e->B_Grava);
          }});
    EXPECT_EQ(stored(), QStringLiteral("F"));
    EXPECT_EQ(value(QStringLiteral("SELECT nota_entrada FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toInt(),
              4321);
    const QString today =
        value(QStringLiteral("SELECT to_char(current_date, 'DD/MM/YYYY')")).toString();
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(action || ': ' || observacao, E'\\n') FROM "
                                   "norva.log_norva WHERE form = 'F_Nota_Entrada_Detalhe'"))
                  .toString(),
              QStringLiteral("update: (Alteração) Numero Antigo da Nota: 120 - Numero Novo da "
                             "Nota: 4321 - Usuário: %1 - Data: %2")
                  .arg(browsetest::loginName(), today));
}

// Two finished inventories of the item's product (warehouse 31), counted (%1 = 0) or based
// (%1 = 1) on the date %2.
const QString kInventarioDe = QStringLiteral(R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET atualiza_estoque_entrada = 'N' WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_pcp.parametros (codigo_empresa, utiliza_data_base_inventario) VALUES (1, %1);
INSERT INTO norva_pcp.inventario (id_inventario, codigo_almoxarifado, situacao, data_base_estoque, data_fim_contagem)
SELECT 6212, 31, 2, %2, %2 FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_pcp.inventario (id_inventario, codigo_almoxarifado, situacao, data_base_estoque, data_fim_contagem)
SELECT 6211, 31, 2, %2, %2 FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_pcp.inventario_produto (id_inventario, sequencial_produto) VALUES (6211, 601), (6212, 601);
)SQL");

// The close of either header, clicked on its button.
class FechamentoDe : public Fechamento, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void clickClose(std::vector<Step> after = {})
    {
        listCompany(1, GetParam());
        alter(kDoc, {[this] { click(rooms().b_conferir_nota); }}, std::move(after));
    }

    /// An imported document 1 with an automatic tax line, a marked return lot, a payable whose
    /// note holds the items, and receptions of its number: its own, another company's and
    /// another supplier's.
    static void effectsFixture()
    {
        sql(kItem + QStringLiteral(R"SQL(
UPDATE norva_mat.nota_entrada SET importada = 1 WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto, codigo_natureza_operacao, origem)
VALUES (6201, 1, 1, 1102, 'A');
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, sequencial_nota_entrada) VALUES (6201, 6290, 1);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_pedido) VALUES (6241, 1, 6290);
INSERT INTO norva_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev, data_fim_processo, usuario_fim_processo)
VALUES (6201, 6201, '2026-01-05', 'EXPEDICAO');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, origem, situacao_aprovacao, observacao)
VALUES (6201, 1, 'M', 'P', E'Pagar no banco\n[Itens da nota] 501 - lote 3');
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie, data_fim_processo, usuario_fim_processo)
VALUES (6201, 1, 1110, 120, '1', '2026-01-05', 'RECEPCAO'),
       (6202, 2, 1110, 120, '1', '2026-01-05', 'RECEPCAO'),
       (6203, 1, 1111, 120, '1', '2026-01-05', 'RECEPCAO');
)SQL"));
    }

    /// The lot's mark, the payables' notes, the receptions' marks and the document's tax lines.
    QString effects()
    {
        return value(QStringLiteral(R"SQL(
SELECT (SELECT concat_ws('/', to_char(data_fim_processo, 'DD/MM/YYYY'), usuario_fim_processo)
          FROM norva_ven.lote_devolucao)
       || ' | ' || (SELECT string_agg(replace(observacao, E'\n', '//'), ' ' ORDER BY sequencial_titulo_pagar)
                      FROM norva_fin.titulo_pagar)
       || ' | ' || (SELECT string_agg(id_recepcao_produto || '=' || coalesce(usuario_fim_processo, '-'), ' '
                                      ORDER BY id_recepcao_produto) FROM norva_ven.recepcao_produto)
       || ' | ' || coalesce((SELECT string_agg(sequencial_tributacao_entrada::text, ' ')
                               FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1), '-')
)SQL"))
            .toString();
    }
};

// The guards of a close and of a reopen: each refusal shows its whole message and leaves the
// document, the return lot, the payables' notes, the receptions and the tax lines as stored,
// though the tax lines were regenerated and the lot marked before it; where a guard lets the
// document through it ends closed or open.
TEST_P(FechamentoDe, EveryGuardRefusesWithItsMessageAndUndoesWhatRanBeforeIt)
{
    const bool classica = GetParam() == browse::Generation::Classic;
    const QString me = browsetest::loginName();
    const QString fecharInventario = QStringLiteral(
        "Atenção! Não é possível Fechar a Nota pois existe o Inventário 6211 finalizado com data "
        "posterior a data de Entrada da Nota.");
    const QString reabrirInventario = QStringLiteral(
        "Atenção! Não é possível Reabrir a Nota pois existe o Inventário 6211 finalizado com data "
        "posterior a data de Entrada da Nota.");
    const QString aprovados = QStringLiteral(
        "Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o "
        "cancelamento da aprovação para depois reabrir a nota!");
    const QString api = QStringLiteral(
        "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção "
        "utilizar o cadastro de Manutenção Nota Entrada! ");
    const QString automatica = QStringLiteral(
        "Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. "
        "Por favor Verifique.");
    const QString devolucao =
        QStringLiteral("Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma "
                       "Nota de Devolução. ") +
        (classica ? QStringLiteral("\r\n") : QStringLiteral("\n")) +
        QStringLiteral("Por favor, verifique!");
    const QString titulo = kTitulo.arg(QStringLiteral("%1"), QStringLiteral("%2"),
                                       QStringLiteral("%3"), QStringLiteral("%4"), me);
    const struct
    {
        const char *name;
        const char *shown;
        QString setup;
        MessageKind kind;
        QString message; // empty: the guard lets the document through
        const char *stored;
    } cases[] = {
        {"close: a weight-loss return counted short", "A", QStringLiteral(R"SQL(
UPDATE norva_mat.item_entrada SET quantidade = 2, quantidade_conferida = 1 WHERE sequencial_item_entrada = 701;
INSERT INTO norva_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao, quebra_peso) VALUES (6203, 'Quebra de peso', 1);
UPDATE norva_ven.boletim_ocorrencia_dev SET gera_recepcao_fisica = 0, codigo_motivo_devolucao_venda = 6203 WHERE id_boletim_ocorrencia_dev = 6201;
INSERT INTO norva_ven.parametros (codigo_empresa, limite_quebra_peso) VALUES (1, 1);
UPDATE norva_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1 WHERE sequencial_categoria_entrada = 1;
)SQL"),
         MessageKind::Error,
         QStringLiteral("Existe divergência, por favor verificar na aba conferência, detalhes da "
                        "recepção física (Diferença)!"),
         "A"},
        {"close: imported by the accounting API", "A",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET importacao_quintara_api = current_date "
                        "WHERE sequencial_nota_entrada = 1"),
         MessageKind::Error, api, "A"},
        {"reopen: imported by the accounting API", "F",
         QStringLiteral("UPDATE norva_mat.nota_entrada SET importacao_quintara_api = current_date "
                        "WHERE sequencial_nota_entrada = 1"),
         MessageKind::Error, api, "F"},
        {"close: generated by the system", "A",
         QStringLiteral(
             "UPDATE norva_mat.nota_entrada SET origem = 'A' WHERE sequencial_nota_entrada = 1"),
         MessageKind::Warning, automatica, "A"},
        {"reopen: generated by the system", "F",
         QStringLiteral(
             "UPDATE norva_mat.nota_entrada SET origem = 'A' WHERE sequencial_nota_entrada = 1"),
         MessageKind::Warning, automatica, "F"},
        {"reopen: linked return not cancelled", "F", kDevolucao.arg(QLatin1Char('A')),
         MessageKind::Error, devolucao, "F"},
        {"reopen: linked return cancelled", "F", kDevolucao.arg(QLatin1Char('C')),
         MessageKind::Error, QString(), "A"},
        {"close: inventory counted after the entry", "A",
         kInventarioDe.arg(0).arg(QStringLiteral("data_entrada + interval '2 days'")),
         MessageKind::Error, fecharInventario, "A"},
        {"close: inventory based after the entry", "A",
         kInventarioDe.arg(1).arg(QStringLiteral("data_entrada + interval '2 days'")),
         MessageKind::Error, fecharInventario, "A"},
        // (not imported: the unified evaluation's average cost would find the item incomplete)
        {"close: inventory based on the entry date", "A",
         kInventarioDe.arg(1).arg(QStringLiteral("data_entrada")) +
             QStringLiteral("UPDATE norva_mat.nota_entrada SET importada = 0;"),
         MessageKind::Error, QString(), "F"},
        {"reopen: inventory counted after the entry", "F",
         kInventarioDe.arg(0).arg(QStringLiteral("data_entrada + interval '2 days'")),
         MessageKind::Error, reabrirInventario, "F"},
        {"reopen: inventory based on the entry date", "F",
         kInventarioDe.arg(1).arg(QStringLiteral("data_entrada")), MessageKind::Error,
         reabrirInventario, "F"},
        {"reopen: inventory based before the entry", "F",
         kInventarioDe.arg(1).arg(QStringLiteral("data_entrada - interval '1 day'")),
         MessageKind::Error, QString(), "A"},
        {"reopen: both apurações closed", "F", kApuracaoIcms + kApuracaoPisCofins,
         MessageKind::Error,
         QStringLiteral("Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS "
                        "deste período já estão fechadas. Por favor, reabra as apurações para "
                        "prosseguir com a reabertura da Nota!"),
         "F"},
        {"reopen: ICMS/IPI apuração closed", "F", kApuracaoIcms, MessageKind::Error,
         QStringLiteral("Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período "
                        "já está fechada. Por favor, reabra a apuração para prosseguir com a "
                        "reabertura da Nota!"),
         "F"},
        {"reopen: PIS/COFINS apuração closed", "F", kApuracaoPisCofins, MessageKind::Error,
         QStringLiteral("Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período "
                        "já está fechada. Por favor, reabra a apuração para prosseguir com a "
                        "reabertura da Nota!"),
         "F"},
        {"reopen: titles approved, no rule", "F", titulo.arg(0).arg(0).arg(0).arg(QLatin1Char('V')),
         MessageKind::Error, aprovados, "F"},
        {"reopen: titles approved at the close", "F",
         titulo.arg(1).arg(0).arg(0).arg(QLatin1Char('V')), MessageKind::Error, QString(), "A"},
        {"reopen: titles awaiting approval", "F", titulo.arg(0).arg(0).arg(0).arg(QLatin1Char('P')),
         MessageKind::Error, QString(), "A"},
        {"reopen: species approves, creator may not", "F",
         titulo.arg(0).arg(0).arg(1).arg(QLatin1Char('V')), MessageKind::Error, QString(), "A"},
        {"reopen: the approver reopens", "F", titulo.arg(0).arg(1).arg(1).arg(QLatin1Char('A')),
         MessageKind::Error, QString(), "A"},
        {"reopen: approved by someone else's hierarchy", "F",
         titulo.arg(0).arg(1).arg(1).arg(QLatin1Char('A')) +
             QStringLiteral("UPDATE norva_rh.funcionario SET username = 'OUTRO';"),
         MessageKind::Error, aprovados, "F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation(c.shown);
        effectsFixture();
        sql(c.setup);
        const QString antes = effects();
        if (!c.message.isEmpty())
            dialogs().expectMessage(c.kind, ModalResult::Ok, c.message);
        // The button names what it will do next; nothing is left to discharge.
        clickClose({[&] {
            EXPECT_EQ(rooms().b_conferir_nota->caption(),
                      QLatin1String(c.stored) == QLatin1String("F")
                          ? QStringLiteral("&Reabrir Nota")
                          : QStringLiteral("&Fechar Nota"));
            EXPECT_FALSE(rooms().b_baixar->isEnabled());
        }});
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(effects(), antes);
        }
    }
}

// A linked return whose NF-e was cancelled no longer holds the document: the reopen stores it as
// no longer imported.
TEST_P(FechamentoDe, AReopenPastACancelledReturnStoresTheDocumentAsNotImported)
{
    situation("F");
    effectsFixture();
    sql(kDevolucao.arg(QLatin1Char('C')));
    clickClose();
    EXPECT_EQ(stored(), QStringLiteral("A"));
    EXPECT_EQ(value(QStringLiteral("SELECT importada FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toInt(),
              0);
    // Only the document's own reception is reset, the lot unmarked, the notes removed.
    EXPECT_EQ(effects().section(QStringLiteral(" | "), 0, 2),
              QStringLiteral(" | Pagar no banco | 6201=- 6202=RECEPCAO 6203=RECEPCAO"));
}

// A final save the database refuses (here: any change of the situation) puts the five kept
// values back on the row and saves them again in a unit of their own; nothing of the close or
// reopen is stored and no webhook is left to post.
TEST_P(FechamentoDe, AFailedFinalSaveRestoresTheKeptSituation)
{
    const struct
    {
        const char *name;
        const char *shown;
        const char *kept;
        const char *stored;
    } cases[] = {
        {"close", "A", "A|ABERTA|||", "A"},
        {"reopen", "F", "F|FECHADA|SUPERVISOR|10/01/2026|Conferido com o fornecedor",
         "F|SUPERVISOR|10/01/2026|Conferido com o fornecedor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation(c.shown);
        effectsFixture();
        sql(QStringLiteral(R"SQL(
UPDATE norva_mat.nota_entrada SET usuario_baixa_divergencia = 'SUPERVISOR', data_baixa_divergencia = '2026-01-10',
       justificativa_baixa_divergen = 'Conferido com o fornecedor'
 WHERE sequencial_nota_entrada = 1 AND situacao = 'F';
CREATE OR REPLACE FUNCTION norva.teste_recusa_situacao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.situacao IS DISTINCT FROM OLD.situacao
       AND EXISTS (SELECT 1 FROM norva.falha_pacote WHERE rotina = 'grava situacao') THEN
        RAISE EXCEPTION 'Mudança de situação recusada';
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS teste_recusa_situacao ON norva_mat.nota_entrada;
CREATE TRIGGER teste_recusa_situacao BEFORE UPDATE ON norva_mat.nota_entrada
    FOR EACH ROW EXECUTE FUNCTION norva.teste_recusa_situacao();
INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES ('grava situacao', '');
-- not imported: the unified evaluation's average cost would find the item incomplete
UPDATE norva_mat.nota_entrada SET importada = 0 WHERE sequencial_nota_entrada = 1;
)SQL"));
        const QString antes = effects();
        const auto row = [this] {
            QStringList v;
            for (const char *coluna :
                 {"SITUACAO", "DESCRICAO_SITUACAO", "USUARIO_BAIXA_DIVERGENCIA",
                  "DATA_BAIXA_DIVERGENCIA", "JUSTIFICATIVA_BAIXA_DIVERGEN"}) {
                const db::Field &f = m_data->notaEntrada().fieldByName(QLatin1String(coluna));
                v << (f.isNull() || QLatin1String(coluna) != QLatin1String("DATA_BAIXA_DIVERGENCIA")
                          ? f.asString()
                          : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy")));
            }
            return v.join(QLatin1Char('|'));
        };
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                QStringLiteral("Mudança de situação recusada"));
        clickClose({[&] {
            EXPECT_EQ(row(), QString::fromUtf8(c.kept));
            EXPECT_EQ(rooms().EnviaWebHooks, QStringLiteral("N"));
        }});
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        EXPECT_EQ(effects(), antes);
    }
}

// A pending edit is saved in a unit of its own before the guards that follow: a close the
// inventory refuses keeps the typed observation, and nothing else of the close.
TEST_P(FechamentoDe, APendingEditIsSavedOnItsOwnBeforeARefusal)
{
    situation("A");
    effectsFixture();
    sql(kInventarioDe.arg(0).arg(QStringLiteral("data_entrada + interval '2 days'")));
    const QString antes = effects();
    dialogs().expectMessage(
        MessageKind::Error, ModalResult::Ok,
        QStringLiteral("Atenção! Não é possível Fechar a Nota pois existe o Inventário 6211 "
                       "finalizado com data posterior a data de Entrada da Nota."));
    listCompany(1, GetParam());
    alter(kDoc, {[this] {
              typeInto(rooms().DBMemo1, QStringLiteral("Conferir o peso do lote"));
              click(rooms().b_conferir_nota);
          }},
          {});
    dialogs().verifyAllShown();
    EXPECT_EQ(stored(), QStringLiteral("A"));
    EXPECT_EQ(value(QStringLiteral("SELECT observacoes FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("Conferir o peso do lote"));
    EXPECT_EQ(effects(), antes);
}

// A divergence resolved in the console: the classic evaluation counts every obligatory row, so its
// close ends "D" with the list shown; the unified one leaves the resolved row out and closes.
TEST_P(FechamentoDe, AResolvedDivergenceStillCountsOnTheClassicClose)
{
    const bool classico = GetParam() == browse::Generation::Classic;
    situation("A");
    divergences({{"O", "R"}});
    std::vector<Step> after;
    bool listaMostrada = false;
    if (classico)
        after.push_back([&] {
            auto *lista = activeDialog<TF_Consulta_Divergencia_Detalhe_Novo>();
            ASSERT_NE(lista, nullptr);
            listaMostrada = true;
            click(lista->B_Sair);
        });
    after.push_back([&] {
        EXPECT_EQ(stored(), classico ? QStringLiteral("D") : QStringLiteral("F"));
        EXPECT_EQ(rooms().b_conferir_nota->caption(),
                  classico ? QStringLiteral("&Fechar Nota") : QStringLiteral("&Reabrir Nota"));
    });
    if (classico)
        dialogs().expectMessage(
            MessageKind::Confirmation, ModalResult::Yes,
            QStringLiteral(
                "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?"));
    clickClose(after);
    dialogs().verifyAllShown();
    EXPECT_EQ(listaMostrada, classico);
}

// The commit hook either header installs, called as the framework's save calls it: it posts only
// for a save that is no delete, with the integration set up, after a close ("I") or a reopen ("D")
// still to post, for a document with composed items; posted once, nothing is left to post; a
// reply other than "OK" or a failing post fails the save with its reason.
TEST_P(FechamentoDe, TheCommitHookPostsOnlyWhenEveryConditionHolds)
{
    const struct
    {
        const char *name;
        bool excluindo;
        QString setup;
        const char *operacao;
        const char *envia;
        const char *answer;
        const char *raises;
        bool posted;
        const char *error; // empty: the save may go on
        const char *enviaDepois;
    } cases[] = {
        {"a close", false, {}, "I", "S", "OK", "", true, "", "N"},
        {"a reopen", false, {}, "D", "S", "OK", "", true, "", "N"},
        {"a delete", true, {}, "I", "S", "OK", "", false, "", "S"},
        {"the integration not set up", false,
         QStringLiteral("DELETE FROM norva_mat.integracao_recurso"), "I", "S", "OK", "", false, "",
         "S"},
        {"no operation", false, {}, "N", "S", "OK", "", false, "", "S"},
        {"nothing left to post", false, {}, "I", "N", "OK", "", false, "", "N"},
        {"no composed items", false, QStringLiteral("DELETE FROM norva_mat.item_entrada_composto"),
         "I", "S", "OK", "", false, "", "S"},
        {"the receiver refuses",
         false,
         {},
         "I",
         "S",
         "Estoque bloqueado",
         "",
         true,
         "Erro ao comunicar com o WebHooks Estoque bloqueado",
         "S"},
        {"the post fails",
         false,
         {},
         "D",
         "S",
         "OK",
         "Conexão recusada",
         true,
         "Erro ao comunicar com o WebHooks Conexão recusada",
         "S"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation("A");
        sql(kWebhookDocumento1);
        sql(c.setup);
        listCompany(1, GetParam());
        webhook.posts.clear();
        webhook.answer = QString::fromUtf8(c.answer);
        webhook.raises = QString::fromUtf8(c.raises);
        QString error;
        alter(kDoc, {[&] {
                  const framework::CommitHook hook =
                      GetParam() == browse::Generation::Classic ? classic->OnCommit : e->OnCommit;
                  rooms().Tipo_Operacao = QString::fromUtf8(c.operacao);
                  rooms().EnviaWebHooks = QString::fromUtf8(c.envia);
                  // a second save of the same action posts nothing more
                  for (int save = 0; save < 2 && error.isEmpty(); ++save) {
                      try {
                          hook(c.excluindo);
                      } catch (const std::exception &x) {
                          error = ui::exceptionMessage(x);
                      }
                  }
                  EXPECT_EQ(rooms().EnviaWebHooks, QString::fromUtf8(c.enviaDepois));
              }});
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_EQ(webhook.posts,
                  c.posted
                      ? QStringList{QStringLiteral("1|%1|NF|N").arg(QString::fromUtf8(c.operacao))}
                      : QStringList{});
        EXPECT_EQ(webhook.alive, 0);
    }
}

// "&Grava" on the classic header: an open document without discharge is closed through the close
// routine, but not without the requester of its purchase; with a discharge it is only saved,
// without any evaluation; a closed document is only saved; a stored document whose number
// changed writes one audit row.
TEST_F(Fechamento, ClassicGravaPerSituation)
{
    LogAuditoriaAtivo = true;
    const QString requisitante =
        QStringLiteral("UPDATE norva_mat.nota_entrada SET codigo_funcionario = 6301 WHERE "
                       "sequencial_nota_entrada = 1;");
    const struct
    {
        const char *name;
        QString setup;
        double numero; // 0: unchanged
        const char *refusal;
        const char *stored;
        int validations;
        const char *audit;
    } cases[] = {
        {"open without the requester: refused before the close",
         QStringLiteral("INSERT INTO norva_ger.grupo_workflow (id_grupo_workflow, id_tabela_base, "
                        "descricao, ativo) VALUES (6301, 1, 'Aprovação de compras', 1); "
                        "UPDATE norva_mat.categoria_nota_entrada SET obrigatorio_ordem_compra = 0, "
                        "contrato_despesa = 0 WHERE sequencial_categoria_entrada = 1"),
         0, "Informe o solicitante da ordem de compra!", "A", 0, ""},
        {"open: closed by the routine", requisitante, 0, "", "F", 1, ""},
        {"discharged with a warning: saved without an evaluation",
         requisitante +
             QStringLiteral("UPDATE norva_mat.nota_entrada SET data_baixa_divergencia = "
                            "'2026-01-10' WHERE sequencial_nota_entrada = 1; INSERT INTO "
                            "norva.validacao_nota_pacote (sequencial_nota_entrada, tipo, situacao, "
                            "descricao) VALUES (1, 'A', 'P', 'Advertência')"),
         0, "", "A|10/01/2026", 0, ""},
        {"closed: only saved, the requester not asked",
         QStringLiteral(
             "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 1"),
         0, "", "F", 0, ""},
        {"open, its number changed", requisitante, 6301, "", "F", 1,
         "update: (Alteração) Numero Antigo da Nota: 120 - Numero Novo da Nota: 6301 - Usuário: "
         "%1 - Data: %2"},
    };
    const QString today =
        value(QStringLiteral("SELECT to_char(current_date, 'DD/MM/YYYY')")).toString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        sql(QStringLiteral("UPDATE norva.config_norva SET ativa_log_auditoria = 0; DELETE FROM "
                           "norva_ger.grupo_workflow WHERE id_grupo_workflow = 6301"));
        situation("A");
        sql(c.setup);
        listCompany(1, browse::Generation::Classic);
        if (*c.refusal)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                    QString::fromUtf8(c.refusal));
        bool stillOpen = false;
        alter(kDoc, {[&] {
                  if (c.numero != 0)
                      m_data->notaEntrada()
                          .fieldByName(QStringLiteral("NOTA_ENTRADA"))
                          .setValue(c.numero);
                  click(classic->B_Grava);
              }},
              {[&] { stillOpen = true; }});
        dialogs().verifyAllShown();
        EXPECT_EQ(stillOpen, bool(*c.refusal));
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        EXPECT_EQ(validations(), c.validations);
        EXPECT_EQ(value(QStringLiteral("SELECT coalesce(string_agg(action || ': ' || observacao, "
                                       "E'\\n'), '') FROM norva.log_norva WHERE form = "
                                       "'F_Nota_Entrada_Detalhe'"))
                      .toString(),
                  *c.audit ? QString::fromUtf8(c.audit).arg(browsetest::loginName(), today)
                           : QString());
    }
    sql(QStringLiteral("DELETE FROM norva_ger.grupo_workflow WHERE id_grupo_workflow = 6301"));
}

// "&Novo" per situation on either header: a document that closes to "D" keeps the header on it,
// in edit; one that closes to "V" or "F", or is already closed, is saved and a new document
// begins with the party code and tax id open.
TEST_P(FechamentoDe, NovoPerSituation)
{
    const struct
    {
        const char *name;
        const char *situacao;
        std::initializer_list<std::pair<const char *, const char *>> rows;
        const char *stored;
        bool staysOnTheDocument;
    } cases[] = {
        {"closes with a divergence", "A", {{"O", "P"}}, "D", true},
        {"closes with a warning", "A", {{"A", "P"}}, "V", false},
        {"closes clean", "A", {}, "F", false},
        {"already closed", "F", {{"O", "P"}}, "F", false},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        situation(c.situacao);
        divergences(c.rows);
        std::vector<Step> after;
        if (QLatin1String(c.situacao) == QLatin1String("A") && c.rows.size())
            after.push_back([] {
                auto *lista = activeDialog<TF_Consulta_Divergencia_Detalhe_Novo>();
                ASSERT_NE(lista, nullptr);
                click(lista->B_Sair);
            });
        db::DataSetState state = db::DataSetState::Browse;
        QVariant key;
        bool partyOpen = false;
        after.push_back([&] {
            state = m_data->notaEntrada().state();
            key = m_data->notaEntrada()
                      .fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                      .value();
            partyOpen = rooms().DBEdit1->isEnabled() && rooms().DBEdtCNPJPessoa->isEnabled();
        });
        if (c.staysOnTheDocument)
            dialogs().expectMessage(
                MessageKind::Confirmation, ModalResult::Yes,
                QStringLiteral(
                    "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?"));
        else // leaving the new document unsaved
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        listCompany(1, g);
        alter(kDoc,
              {[&] { click(g == browse::Generation::Classic ? classic->B_Novo : e->B_Novo); }},
              after);
        dialogs().verifyAllShown();
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
        EXPECT_TRUE(partyOpen);
        if (c.staysOnTheDocument) {
            EXPECT_EQ(state, db::DataSetState::Edit);
            EXPECT_EQ(key.toDouble(), kDoc);
        } else {
            EXPECT_EQ(state, db::DataSetState::Insert);
            EXPECT_NE(key.toDouble(), kDoc);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, FechamentoDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
