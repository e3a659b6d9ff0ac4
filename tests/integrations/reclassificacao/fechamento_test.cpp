// The close and reopen of a document with composed items on the unified header post the
// reclassification webhook through the real client to the fake receiver: the close button clicked,
// its dialogs answered, the rows and the log read back from the database.
#include "fixture.h"

#include <integrations/webhooks/Webhooks.API.Reclassificacao.h>

#include <tests/integrations/modulehost.h>
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/support/db_environment.h>
#include <tests/support/fakepeer.h>

#include <invoice/header/context/services/reclassificacao.h>
#include <platform/ui/speedbutton.h>

#include <gtest/gtest.h>

#include <optional>

namespace reclassificacaotest {
namespace {

using ui::MessageKind;
using ui::ModalResult;

// Document 1 of the browse fixture (company 1, supplier 10 of entity 1110, number 120, series
// "1") buys 501, made of 502; its item is composed of the stock of 502 and its reception brings
// 502.
const QString kDocumento = QStringLiteral(R"SQL(
TRUNCATE norva.chamada_pacote, norva.falha_pacote, norva.validacao_nota_pacote, norva_mat.nota_entrada_divergencia,
         norva_fis.tipo_item_efd, norva_mat.material, norva_ven.produto, norva_ven.composicao, norva_mat.almoxarifado,
         norva_mat.conta_corrente_estoque, norva_mat.item_entrada_composto, norva_ven.recepcao_produto,
         norva_ven.item_recepcao_produto, norva_pcp.parametros, norva_pcp.inventario, norva_fin.titulo_pagar CASCADE;
UPDATE norva_mat.nota_entrada SET data_emissao = data_entrada, especie = 'NFE';
UPDATE norva_mat.fornecedor SET id_entidade = 1100 + codigo_fornecedor;
UPDATE norva.config_norva SET valida_situacao_ne_fechamento = 0, aprovacao_pagamento = 0;
INSERT INTO norva_fis.tipo_item_efd (id_tipo_item_efd, codigo, descricao) VALUES (1, '00', 'Mercadoria para revenda');
INSERT INTO norva_mat.material (codigo_material, nome, id_tipo_item_efd) VALUES (501, 'Boi gordo', 1), (502, 'Traseiro', 1);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material) VALUES (601, 501), (602, 502);
INSERT INTO norva_ven.composicao (id_composicao, sequencial_produto, codigo_material, quantidade) VALUES (41, 601, 502, 1);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) VALUES (31, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado, quantidade)
VALUES (701, 1, 501, 31, 1);
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material, codigo_almoxarifado, codigo_empresa) VALUES (901, 502, 31, 1);
INSERT INTO norva_mat.item_entrada_composto (sequencial_nota_entrada, sequencial_item_entrada, sequencial_estoque) VALUES (1, 701, 901);
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie)
VALUES (1, 1, 1110, 120, '1');
INSERT INTO norva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, codigo_almoxarifado, quantidade, peso)
VALUES (2, 1, 602, 31, 1, 180.5);
)SQL");

// Drives the close button of the header screens with the real webhook client registered and a fake
// receiver behind it. A test configures the address, scripts the receiver, sets the starting
// situation and clicks; the results are then read from the database and from the receiver.
class FechamentoReclassificacao : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        // The base goes first because kDocumento updates and extends the browse fixture's rows,
        // document 1 among them.
        HeaderScreen::SetUp();
        tests::adminExec(kDocumento);
        // The host is built only now, after the base has been set up, and must exist before a
        // click, since the webhook client opens its own connection with the role password the host
        // installs.
        host.emplace();
        // Registration replaces a factory shared by the whole binary and returns the one it
        // replaced, which TearDown puts back.
        m_previous = webhooks::registerReclassificacao();
    }
    void TearDown() override
    {
        // Restored first, so that the webhook client does not stay registered for tests that run
        // later in the same process. The host goes last, after the base has torn down its screen.
        header::registerReclassificacaoFactory(std::move(m_previous));
        HeaderScreen::TearDown();
        host.reset();
    }

    // Writes the situation directly, without passing through the screen. In these tests "A" is the
    // document before a close and "F" the closed one.
    static void situation(const char *s)
    {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' WHERE "
                                        "sequencial_nota_entrada = 1")
                             .arg(QLatin1String(s)));
    }

    // Asks the database and not the screen, so a save that was undone shows the situation from
    // before the click.
    QString stored()
    {
        return value(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }

    /// "identificador|chave|situacao" per log row, oldest first.
    QString logRows()
    {
        // string_agg over no rows gives NULL; coalesce turns that into an empty text, which
        // compares equal to QString() when a test expects an empty log.
        return value(QStringLiteral("SELECT coalesce(string_agg(concat_ws('|', identificador, "
                                    "chave, situacao), E'\\n' ORDER BY id_integracao_log), '') "
                                    "FROM norva_mat.integracao_log"))
            .toString();
    }

    /// The operations posted, in order ("insert,delete").
    QString operations()
    {
        // Cuts the value out of the raw body. The searched text "operacao":" with its quotes is 12
        // characters long, so at + 12 is the first letter of the value, and the next quote ends
        // it: "operacao":"insert" gives insert. Each body has to contain that pair.
        QStringList out;
        for (const tests::ReceivedRequest &r : peer.requests()) {
            const int at = r.body.indexOf("\"operacao\":\"");
            out << QString::fromUtf8(r.body.mid(at + 12, r.body.indexOf('"', at + 12) - at - 12));
        }
        return out.join(QLatin1Char(','));
    }

    // The same button closes and reopens, depending on the situation stored at that moment.
    // Listing the company again before each click makes a second call work on the document as the
    // first one left it.
    void clickClose()
    {
        listCompany(1);
        alter(1, {[this] { ui::test::click(e->b_conferir_nota); }});
    }

    // Optional, so that SetUp can build the host after the base and TearDown can destroy it after
    // the base, an order that a plain member would not give.
    std::optional<tests::ModuleHost> host;
    tests::FakePeer peer{QStringLiteral("reclassificacao")};
    // Holds the factory that was registered before the test, between SetUp and TearDown.
    header::ReclassificacaoFactory m_previous;
};

// Closing posts "insert", reopening "delete" (log identifier "EXCLUSÃO"); both saves commit.
TEST_F(FechamentoReclassificacao, CloseAndReopenPostTheirOperation)
{
    // This call also empties the log, so the rows compared at the end come from this test alone.
    configureWebhook(peer.baseUrl());
    peer.script("POST", "/reclassificacao", QStringLiteral("ok"));
    situation("A");
    clickClose();
    EXPECT_EQ(stored(), QStringLiteral("F"));
    // The document is now "F", so the second click reopens it and brings it back to "A".
    clickClose();
    EXPECT_EQ(stored(), QStringLiteral("A"));
    EXPECT_EQ(operations(), QStringLiteral("insert,delete"));
    EXPECT_EQ(logRows(), QStringLiteral("INCLUSÃO|1|Integração Concluida\n"
                                        "EXCLUSÃO|1|Integração Concluida"));
}

// A receiver's refusal fails the save with its message: the close is undone, the document keeps
// its situation and the call's two log rows stay, without the API's credentials.
TEST_F(FechamentoReclassificacao, RefusalUndoesTheCloseAndKeepsItsLog)
{
    // Both outcomes must look the same to the user. Each pass configures the webhook again, which
    // empties the log, and so the two expected rows are those of one call.
    for (const char *outcome : {"recusado", "recusado_mensagem"}) {
        SCOPED_TRACE(outcome);
        configureWebhook(peer.baseUrl());
        peer.script("POST", "/reclassificacao", QString::fromUtf8(outcome));
        situation("A");
        // The dialog joins the close's own prefix with the text the receiver sent, "Estoque
        // bloqueado".
        const QString message =
            QStringLiteral("Erro ao comunicar com o WebHooks Estoque bloqueado");
        // The answer has to be registered before the click, because the dialog appears while the
        // click is still being handled.
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, message);
        clickClose();
        dialogs().verifyAllShown();
        // Stops here when nothing was shown, since back() on an empty list is undefined.
        ASSERT_FALSE(dialogs().shown().empty());
        EXPECT_EQ(dialogs().shown().back().text, message);
        EXPECT_EQ(stored(), QStringLiteral("A"));
        // The log rows remain although the close was undone, so they must be committed apart from
        // the save's transaction. The first row records that a reply arrived, the second that the
        // reply was a refusal.
        EXPECT_EQ(logRows(), QStringLiteral("INCLUSÃO|1|Integração Concluida\n"
                                            "INCLUSÃO|1|Integração Pendente (Cliente)"));
        // concat treats NULL as empty, so a row with a missing reply or message is still searched;
        // joining with || would make the whole text NULL and leave the row out of the count.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.integracao_log WHERE "
                                       "strpos(concat(json_envio, json_retorno, mensagem_retorno), "
                                       "'%1') > 0 OR strpos(concat(json_envio, json_retorno, "
                                       "mensagem_retorno), '%2') > 0")
                            .arg(QLatin1String(kUsuario), QLatin1String(kSenha)))
                      .toInt(),
                  0);
        // The password must be absent from every dialog shown so far, not only from the last one.
        for (const auto &shown : dialogs().shown())
            EXPECT_FALSE(shown.text.contains(QLatin1String(kSenha)));
    }
}

// The classic header's close posts its operation through the same client.
TEST_F(FechamentoReclassificacao, TheClassicClosePostsItsOperation)
{
    configureWebhook(peer.baseUrl());
    peer.script("POST", "/reclassificacao", QStringLiteral("ok"));
    situation("A");
    // The classic generation has its own screen object, so the step clicks the button of classic
    // and not the one of e.
    listCompany(1, browse::Generation::Classic);
    alter(1, {[this] { ui::test::click(classic->b_conferir_nota); }});
    EXPECT_EQ(stored(), QStringLiteral("F"));
    EXPECT_EQ(operations(), QStringLiteral("insert"));
    EXPECT_EQ(logRows(), QStringLiteral("INCLUSÃO|1|Integração Concluida"));
}

// Without the webhook's address the close commits and nothing is sent.
TEST_F(FechamentoReclassificacao, NotConfiguredSendsNothing)
{
    // A null text reaches the SQL as '' and NULLIF stores it as NULL, which is the state of an API
    // without an address.
    configureWebhook(QString());
    situation("A");
    clickClose();
    EXPECT_EQ(stored(), QStringLiteral("F"));
    // The fake receiver is running but no stored address points to it; a request arriving here
    // would mean the client took the address from somewhere else.
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_EQ(logRows(), QString());
}

} // namespace
} // namespace reclassificacaotest
