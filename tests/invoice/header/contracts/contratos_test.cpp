// The expense-contract instalment and the sales-commission closing of a document on the unified
// header, typed into their edits and chosen in their lookups: which contracts and accounts are
// offered, what the exits accept, fill and refuse.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <functional>
#include <optional>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (supplier 10 of entity 1110) of an expense-contract category
// that validates commissions. Contracts of supplier 10: 301 with two open titles, 302 whose only
// title document 2 holds, 303 whose title document 1 itself holds; 304 is supplier 77's.
// Commission closings of representative 41 (supplier 10's entity) from 2026-01-10 12:00 on: 601
// calculated, 602 used by document 2, 604 created that day at 08:00, 605 not calculated; 603 is
// representative 42's (supplier 11's entity).
const char *const kContratos = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET contrato_despesa = 1, valida_comissao = 1
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET id_contrato = NULL, vencimento_parcela = NULL,
       sequencial_titulo_pagar = NULL, id_conta_corrente_agente = NULL
 WHERE sequencial_nota_entrada IN (1, 2);
UPDATE norva_mat.nota_entrada SET situacao = 'A', codigo_fornecedor = 10
 WHERE sequencial_nota_entrada = 1;
UPDATE norva.config_norva SET inicio_fechamento_comissao = TIMESTAMP '2026-01-10 12:00:00';
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 8200 AND 8299;
DELETE FROM norva_fin.contrato;
DELETE FROM norva_fin.tipo_contrato;
DELETE FROM norva_fin.conta_corrente_agente;
DELETE FROM norva_fin.representante;
INSERT INTO norva_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) VALUES (1, 'ALUGUEL', 'DP');
INSERT INTO norva_fin.contrato (id_contrato, descricao, id_tipo_contrato, codigo_fornecedor)
VALUES (301, 'GALPAO NORTE', 1, 10), (302, 'GALPAO SUL', 1, 10), (303, 'ESCRITORIO', 1, 10),
       (304, 'DEPOSITO', 1, 77);
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, valor,
       data_vencimento, id_contrato)
VALUES (8201, 1, '1', 500, DATE '2026-04-10', 301), (8202, 1, '2', 300, DATE '2026-05-10', 301),
       (8203, 1, '1', 200, DATE '2026-04-10', 302), (8204, 1, '1', 100, DATE '2026-04-10', 303),
       (8205, 1, '1', 900, DATE '2026-04-10', 304);
UPDATE norva_mat.nota_entrada SET sequencial_titulo_pagar = 8203, id_conta_corrente_agente = 602
 WHERE sequencial_nota_entrada = 2;
UPDATE norva_mat.nota_entrada SET sequencial_titulo_pagar = 8204 WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_fin.representante (codigo_representante, nome_fantasia, id_entidade)
VALUES (41, 'REPRESENTACOES AVILA', 1110), (42, 'BOA VISTA REPRESENTACOES', 1111);
INSERT INTO norva_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_representante, valor,
       data_criacao, id_historico_calculo_comissao)
VALUES (601, 41, 150, TIMESTAMP '2026-02-01 10:00:00', 1), (602, 41, 80, TIMESTAMP '2026-02-01 10:00:00', 2),
       (603, 42, 90, TIMESTAMP '2026-02-01 10:00:00', 3), (604, 41, 70, TIMESTAMP '2026-01-10 08:00:00', 4),
       (605, 41, 60, TIMESTAMP '2026-02-01 10:00:00', NULL);
)SQL";

class Contratos : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kContratos));
        if (!F_PesquisaGlobal5) {
            m_lookup.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
            F_PesquisaGlobal5 = m_lookup.get();
        }
        listCompany(1, generation());
    }
    /// The header the suite lists its documents in.
    virtual browse::Generation generation() const { return browse::Generation::Unified; }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        m_lookup.reset();
    }
    /// The due date typed into the edit edit() gives, on the entry's day, a day before and left
    /// empty: the two last refused (the empty one when emptyRefused), the focus kept there.
    void dueDates(const std::function<ui::DBDateEdit *()> &edit, bool emptyRefused)
    {
        const struct
        {
            const char *name;
            std::optional<int> dias; // after the entry; none: left empty
            bool refused;
        } cases[] = {{"the entry's day", 0, false},
                     {"a day before", -1, true},
                     {"left empty", std::nullopt, emptyRefused}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            alter(1, {[&] {
                      if (c.refused)
                          dialogs().expectMessage(
                              MessageKind::Error, ModalResult::Ok,
                              QStringLiteral(
                                  "Atenção! A data de entrada da nota não pode ser maior que a "
                                  "data de vencimento da parcela do título do contrato!"));
                      const QDate entrada = m_data->notaEntrada()
                                                .fieldByName(QStringLiteral("DATA_ENTRADA"))
                                                .asDateTime()
                                                .date();
                      ui::DBDateEdit *vencimento = edit();
                      typeAndLeave(vencimento, c.dias ? entrada.addDays(*c.dias).toString(
                                                            QStringLiteral("dd/MM/yyyy"))
                                                      : QString());
                      dialogs().verifyAllShown();
                      EXPECT_EQ(vencimento->hasFocus(), c.refused);
                      m_data->notaEntrada().cancel();
                  }});
        }
    }
    /// The instalment on the row: title key, number, value and due date.
    QString parcela()
    {
        const db::Field &vencimento =
            m_data->notaEntrada().fieldByName(QStringLiteral("VENCIMENTO_PARCELA"));
        return text("SEQUENCIAL_TITULO_PAGAR") + QLatin1Char(' ') + text("NUMERO_TITULO") +
               QLatin1Char(' ') + text("VALOR_TITULO") + QLatin1Char(' ') +
               (vencimento.isNull() ? QStringLiteral("<null>")
                                    : vencimento.asDateTime().date().toString(Qt::ISODate));
    }
    /// The values of column of the lookup on screen, in its order.
    static QString offered(const char *column)
    {
        db::Query *q = F_PesquisaGlobal5->Query;
        QStringList values;
        for (q->first(); !q->eof(); q->next())
            values << q->fieldByName(QString::fromUtf8(column)).asString();
        return values.join(QLatin1Char(' '));
    }
    /// Types text into edit (an empty text deletes what it held) and leaves it with Tab.
    static void typeAndLeave(ui::DBEdit *edit, const QString &text)
    {
        retype(edit, text);
        if (text.isEmpty())
            pressKey(edit, Qt::Key_Delete);
        pressKey(edit, Qt::Key_Tab);
    }
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup;
};

// The lookup lists the supplier's contracts with something pending for this document: not one
// every title of which another document holds, nor another supplier's; the document's own title
// still counts. The choice runs the exit.
TEST_F(Contratos, ContractLookupOffersTheSuppliersPendingContracts)
{
    alter(1, {[this] { click(e->btnContrato); },
              [this] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  EXPECT_EQ(offered("Contrato"), QStringLiteral("301 303"));
                  EXPECT_EQ(offered("Valor Pendente"), QStringLiteral("800.00 100.00"));
                  ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(QStringLiteral("Contrato"), 301.0));
                  click(F_PesquisaGlobal5->B_OK);
              },
              [this] {
                  EXPECT_EQ(text("ID_CONTRATO"), QStringLiteral("301"));
                  EXPECT_EQ(text("DESCRICAO_CONTRATO"), QStringLiteral("GALPAO NORTE"));
                  m_data->notaEntrada().cancel();
              }});
}

// A typed contract: its description while something of it is pending, cleared (the code kept)
// when nothing is; another supplier's contract is refused and the link cleared.
TEST_F(Contratos, ContractExit)
{
    const struct
    {
        const char *name;
        const char *typed;
        const char *message;
        const char *contrato;
        const char *descricao;
    } cases[] = {
        {"pending", "301", nullptr, "301", "GALPAO NORTE"},
        {"fully held by another document", "302", nullptr, "302", "<null>"},
        {"its only title held by this document", "303", nullptr, "303", "ESCRITORIO"},
        {"another supplier's", "304", "Contrato não pertence ao fornecedor da nota!", "<null>",
         "<null>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        alter(1, {[&] {
                  if (c.message)
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.message));
                  typeAndLeave(e->edtContrato, QString::fromUtf8(c.typed));
                  dialogs().verifyAllShown();
                  EXPECT_EQ(text("ID_CONTRATO"), QString::fromUtf8(c.contrato));
                  EXPECT_EQ(text("DESCRICAO_CONTRATO"), QString::fromUtf8(c.descricao));
                  if (c.message) {
                      EXPECT_TRUE(e->edtContrato->hasFocus());
                  }
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The instalment: a chosen title decides over a number typed after it; a typed number selects
// the contract's title of that number; an unknown number keeps what was typed; no contract is
// refused; a closed, divergent-locked, cancelled or refused document is left as it is.
TEST_F(Contratos, InstalmentExit)
{
    const struct
    {
        const char *name;
        const char *situacao;
        const char *contrato;  // ID_CONTRATO on the row
        const char *escolhido; // SEQUENCIAL_TITULO_PAGAR on the row
        const char *typed;
        const char *message;
        const char *titulo; // title, number, value, due date afterwards
    } cases[] = {
        {"typed number", "A", "301", nullptr, "2", nullptr, "8202 2 300 2026-05-10"},
        {"typed after a chosen one", "D", "301", "8201", "2", nullptr, "8201 1 500 2026-04-10"},
        {"unknown number", "A", "301", nullptr, "9", nullptr, "<null> 9 <null> <null>"},
        {"no contract", "A", nullptr, nullptr, "2", "É necessário informar o contrato!",
         "<null> <null> <null> <null>"},
        {"closed", "F", "301", nullptr, "2", nullptr, "8204 2 <null> <null>"},
        {"awaiting", "V", "301", nullptr, "2", nullptr, "8204 2 <null> <null>"},
        {"cancelled", "C", "301", nullptr, "2", nullptr, "8204 2 <null> <null>"},
        {"refused", "R", "301", nullptr, "2", nullptr, "8204 2 <null> <null>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1', "
                           "id_contrato = %2, sequencial_titulo_pagar = %3 WHERE "
                           "sequencial_nota_entrada = 1")
                .arg(QString::fromLatin1(c.situacao),
                     c.contrato ? QString::fromLatin1(c.contrato) : QStringLiteral("NULL"),
                     c.escolhido ? QString::fromLatin1(c.escolhido) : QStringLiteral("8204")));
        listCompany(1);
        expectLeavingQuestionOfDivergent(1);
        alter(1, {[&] {
                  if (c.message)
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.message));
                  if (e->edtParcela->isEnabled()) {
                      if (!c.escolhido)
                          m_data->notaEntrada()
                              .fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
                              .clear();
                      typeAndLeave(e->edtParcela, QString::fromUtf8(c.typed));
                  } else {
                      // the import's close runs the exit on a row it filled
                      m_data->notaEntrada().edit();
                      m_data->notaEntrada()
                          .fieldByName(QStringLiteral("NUMERO_TITULO"))
                          .setValue(QString::fromUtf8(c.typed));
                      e->edtParcelaExit();
                  }
                  if (c.message)
                      dialogs().verifyAllShown();
                  EXPECT_EQ(parcela(), QString::fromUtf8(c.titulo));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The instalment's due date may be the entry's day, not a day before; an empty one passes.
TEST_F(Contratos, DueDateNotBeforeTheEntry)
{
    dueDates([this] { return e->edtDataVencimento; }, false);
}

// The commission lookup offers the calculated closings of the supplier's representative that no
// other document settles, from the day the closings start (an account of that day before its
// hour too); the exit accepts one of them from that hour on and clears any other.
TEST_F(Contratos, CommissionClosing)
{
    alter(1, {[this] { click(e->SbtContaCorrente); },
              [this] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  EXPECT_EQ(offered("Código Fechamento Comissão"), QStringLiteral("601 604"));
                  click(F_PesquisaGlobal5->B_Cancela);
              }});
    const struct
    {
        const char *name;
        const char *typed;
        const char *message;
        const char *stored;
    } cases[] = {
        {"calculated and free", "601", nullptr, "601"},
        {"settled by another document", "602",
         "Comissão de Fechamento inválida ou não foi fechada a comissão!", "<null>"},
        {"another representative's", "603",
         "Fornecedor informado na nota diferente do representante informado no fechamento da "
         "comissão!",
         "<null>"},
        {"before the hour the closings start", "604",
         "Comissão de Fechamento inválida ou não foi fechada a comissão!", "<null>"},
        {"not calculated", "605", "Comissão de Fechamento inválida ou não foi fechada a comissão!",
         "<null>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        alter(1, {[&] {
                  if (c.message)
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.message));
                  typeAndLeave(e->DBContaCorrente, QString::fromUtf8(c.typed));
                  dialogs().verifyAllShown();
                  EXPECT_EQ(text("ID_CONTA_CORRENTE_AGENTE"), QString::fromUtf8(c.stored));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The classic header's panels, through its captions: purchase settlements 7041 (commission) and
// 7042 (freight) of supplier 10's entity; rural properties 7040 (postal code of Campo Grande, MS)
// and 7041 (a postal code of no city) of that entity; stamped paper "12345" of supplier 10 valid
// for 90 (7040) and 60 days (7041), "777" of supplier 11 (7042).
const char *const kPaineisClassicos = R"SQL(
UPDATE norva.config_norva SET ini_fechamento_comissao_compra = TIMESTAMP '2026-01-01 00:00:00';
DELETE FROM norva_ven.conta_corrente_entidade;
DELETE FROM norva_fin.especie_comissao;
INSERT INTO norva_fin.especie_comissao (sequencial_especie_comissao, descricao, gerar_titulo)
VALUES (7040, 'FECHAMENTO', 0);
INSERT INTO norva_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade,
       sequencial_especie_comissao, tipo, valor, origem, data_lancamento)
VALUES (7041, 1110, 7040, 'CG', 10, 'E', TIMESTAMP '2026-02-01 00:00:00'),
       (7042, 1110, 7040, 'FG', 20, 'E', TIMESTAMP '2026-02-01 00:00:00');
DELETE FROM norva_fin.cidade WHERE id_cidade = 7040;
INSERT INTO norva_fin.cidade (id_cidade, descricao, uf) VALUES (7040, 'CAMPO GRANDE', 'MS');
DELETE FROM norva_fin.cep WHERE cep IN ('79000-040', '79000-041');
INSERT INTO norva_fin.cep (cep, codigo_cidade) VALUES ('79000-040', 7040), ('79000-041', 7049);
DELETE FROM norva_pec.propriedade_rural WHERE id_propriedade_rural IN (7040, 7041);
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, cep)
VALUES (7040, 1110, 'FAZENDA SANTA FE', '79000-040'), (7041, 1110, 'SITIO SEM CIDADE', '79000-041');
DELETE FROM norva_fis.controle_timbrado;
INSERT INTO norva_fis.controle_timbrado (id_controle_timbrado, numero_timbrado, data_validade,
       codigo_fornecedor)
VALUES (7040, '12345', current_date + 90, 10), (7041, '12345', current_date + 60, 10),
       (7042, '777', current_date + 30, 11);
UPDATE norva_mat.nota_entrada SET id_propriedade_rural = NULL, id_controle_timbrado = NULL,
       importada = 0
 WHERE sequencial_nota_entrada = 1;
)SQL";

class PaineisClassicos : public Contratos
{
protected:
    void SetUp() override
    {
        Contratos::SetUp();
        tests::adminExec(QString::fromUtf8(kPaineisClassicos));
        listCompany(1, browse::Generation::Classic);
    }
    browse::Generation generation() const override { return browse::Generation::Classic; }
    /// The list and the classic header made again, as a new session reads the configuration.
    void relista()
    {
        m_header.reset();
        delete classic;
        classic = nullptr;
        m_data.reset();
        listCompany(1, browse::Generation::Classic);
    }
    /// The classic header's control of that caption, as the user finds it.
    template <typename T = ui::DBEdit> T *campo(const char *caption)
    {
        return qobject_cast<T *>(fieldByCaption(classic, QString::fromUtf8(caption)));
    }
    /// Category 1 asks for this one of its flags (the others 0).
    static void categoria(const char *flag)
    {
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET valida_comissao = 0, "
                           "valida_comissao_compra = 0, valida_fechamento_frete_compra = 0 "
                           "WHERE sequencial_categoria_entrada = 1; "
                           "UPDATE norva_mat.categoria_nota_entrada SET %1 = 1 WHERE "
                           "sequencial_categoria_entrada = 1")
                .arg(QLatin1String(flag)));
    }
};

// The contract and instalment typed on the classic header: the contract's description or the
// core's refusal of another supplier's; a typed instalment fills number, value and due date but
// leaves the title's key as it was, a chosen title decides over the number, an unknown number
// keeps what was typed.
TEST_F(PaineisClassicos, ContractAndInstalmentExits)
{
    const struct
    {
        const char *name;
        const char *contrato; // typed into "Contrato"
        const char *message;
        const char *descricao;
        const char *escolhido; // SEQUENCIAL_TITULO_PAGAR before the instalment
        const char *parcela;   // typed into "Parcela" (nothing: not typed)
        const char *titulo;    // key, number, value and due date afterwards
    } cases[] = {
        {"typed number", "301", nullptr, "GALPAO NORTE", nullptr, "2", "<null> 2 300 2026-05-10"},
        {"typed after a chosen title", "301", nullptr, "GALPAO NORTE", "8201", "2",
         "8201 1 500 2026-04-10"},
        {"unknown number", "301", nullptr, "GALPAO NORTE", nullptr, "9", "<null> 9 <null> <null>"},
        {"nothing pending", "302", nullptr, "<null>", nullptr, nullptr,
         "<null> <null> <null> <null>"},
        {"another supplier's", "304", "Contrato não pertence ao fornecedor da nota!", "<null>",
         nullptr, nullptr, "<null> <null> <null> <null>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                           "sequencial_titulo_pagar = %1 WHERE "
                           "sequencial_nota_entrada = 1")
                .arg(c.escolhido ? QString::fromLatin1(c.escolhido) : QStringLiteral("NULL")));
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  if (c.message)
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.message));
                  typeAndLeave(campo("Contrato"), QString::fromUtf8(c.contrato));
                  dialogs().verifyAllShown();
                  EXPECT_EQ(text("DESCRICAO_CONTRATO"), QString::fromUtf8(c.descricao));
                  if (c.parcela) {
                      EXPECT_TRUE(classic->edtParcela->hasFocus());
                      typeAndLeave(campo("Parcela"), QString::fromUtf8(c.parcela));
                  }
                  EXPECT_EQ(parcela(), QString::fromUtf8(c.titulo));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// F3 in "Contrato" opens the supplier's contracts; the instalment's due date may be the entry's
// day, not a day before, and not left empty.
TEST_F(PaineisClassicos, ContractLookupAndDueDate)
{
    alter(1, {[this] {
                  ui::DBEdit *contrato = campo("Contrato");
                  click(contrato);
                  pressKey(contrato, Qt::Key_F3);
              },
              [this] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  EXPECT_EQ(offered("Contrato"), QStringLiteral("301 303"));
                  click(F_PesquisaGlobal5->B_Cancela);
              }});
    dueDates([this] { return campo<ui::DBDateEdit>("Vencimento"); }, true);
}

// The commission closings typed on the classic header by the category's flag: the sales panel's
// account, the purchase commission's and the freight's settlement (only its own kind accepted,
// each with its wording of the long message); the refused one emptied.
TEST_F(PaineisClassicos, CommissionExitsByCategoryFlag)
{
    const auto naoLocalizado = [](const char *verifique, const char *processo) {
        return QStringLiteral("Código de Fechamento não Localizado!\rVerifique se ") +
               QString::fromUtf8(verifique) +
               QStringLiteral("\rSe este fechamento já foi relacionado a um outra Nota Entrada ou "
                              "\rSe está setado a Data de Início do Processo de Fechamento de ") +
               QString::fromUtf8(processo) +
               QStringLiteral(" no Config do Sistema ou \rSe a Espécie de Comissão de Fechamento "
                              "está configurada para gerar título a pagar!");
    };
    const QString compra = naoLocalizado("a Comissão Compra foi fechada ou ", "Comissão de Compra");
    const QString frete = naoLocalizado("o Frete Compra foi fechado ou ", "Frete Compra");
    const QString invalida =
        QStringLiteral("Comissão de Fechamento inválida ou não foi fechada a comissão!");
    const struct
    {
        const char *flag;
        const char *caption; // of the panel shown
        const char *column;
        const char *typed;
        QString message; // empty: accepted
    } cases[] = {
        {"valida_comissao", "Fechamento Comissão Venda", "ID_CONTA_CORRENTE_AGENTE", "601", {}},
        {"valida_comissao", "Fechamento Comissão Venda", "ID_CONTA_CORRENTE_AGENTE", "602",
         invalida},
        {"valida_comissao_compra",
         "Fechamento Comissão Compra",
         "ID_CONTA_CORRENTE_ENTIDADE",
         "7041",
         {}},
        {"valida_comissao_compra", "Fechamento Comissão Compra", "ID_CONTA_CORRENTE_ENTIDADE",
         "7042", compra},
        {"valida_fechamento_frete_compra",
         "Fechamento Frete Compra",
         "ID_CONTA_CORRENTE_ENTIDADE",
         "7042",
         {}},
        {"valida_fechamento_frete_compra", "Fechamento Frete Compra", "ID_CONTA_CORRENTE_ENTIDADE",
         "7041", frete},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.typed);
        categoria(c.flag);
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  if (!c.message.isEmpty())
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, c.message);
                  ui::DBEdit *edit = campo(c.caption);
                  typeAndLeave(edit, QString::fromLatin1(c.typed));
                  dialogs().verifyAllShown();
                  EXPECT_EQ(text(c.column), c.message.isEmpty() ? QString::fromLatin1(c.typed)
                                                                : QStringLiteral("<null>"));
                  EXPECT_EQ(edit->hasFocus(), !c.message.isEmpty());
                  m_data->notaEntrada().cancel();
              }});
    }
    // F3 in the freight edit offers only freight settlements, whatever its button's state.
    categoria("valida_fechamento_frete_compra");
    listCompany(1, browse::Generation::Classic);
    alter(1, {[this] {
                  classic->b_comissaoentidade->setEnabled(false);
                  ui::DBEdit *frete = campo("Fechamento Frete Compra");
                  click(frete);
                  pressKey(frete, Qt::Key_F3);
              },
              [this] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  EXPECT_EQ(offered("Código Fechamento Comissão"), QStringLiteral("7042"));
                  click(F_PesquisaGlobal5->B_Cancela);
              }});
}

// The rural-property panel of the classic header: Panel1 high while the property or the stamped
// paper shows, low without either (and the property cleared); an imported document shows the
// property but keeps its edit and button disabled.
TEST_F(PaineisClassicos, RuralPropertyPanel)
{
    const struct
    {
        const char *name;
        bool propriedades;
        int importada;
        int pais;
        int altura;
        bool visivel, livre;
        const char *propriedade; // ID_PROPRIEDADE_RURAL afterwards
    } cases[] = {
        {"a supplier with properties", true, 0, 1058, 148, true, true, "7040"},
        {"an imported document", true, 1, 1058, 148, true, false, "7040"},
        {"a supplier without properties", false, 0, 1058, 133, false, false, "<null>"},
        {"without properties, with stamped paper", false, 0, 5860, 148, false, false, "7040"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("UPDATE norva_pec.propriedade_rural SET id_entidade = %1 WHERE "
                           "id_propriedade_rural IN (7040, 7041);"
                           "UPDATE norva_mat.nota_entrada SET id_propriedade_rural = 7040, "
                           "importada = %2 WHERE sequencial_nota_entrada = 1;"
                           "UPDATE norva.config_norva SET codigo_pais_empresa = %3")
                .arg(c.propriedades ? 1110 : 7079)
                .arg(c.importada)
                .arg(c.pais));
        relista();
        alter(1, {[&] {
                  EXPECT_EQ(classic->Panel1->height(), c.altura);
                  EXPECT_EQ(classic->panel_propriedade->isVisibleTo(classic), c.visivel);
                  EXPECT_EQ(classic->DBEdit32->isEnabled(), c.livre);
                  if (c.visivel) {
                      EXPECT_EQ(classic->b_propriedade->isEnabled(), c.livre);
                  }
                  EXPECT_EQ(text("ID_PROPRIEDADE_RURAL"), QString::fromLatin1(c.propriedade));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// A typed property gives the document its description and the state of its postal code's city;
// a postal code of no city leaves the state empty.
TEST_F(PaineisClassicos, RuralPropertyExit)
{
    const struct
    {
        const char *typed, *descricao, *uf;
    } cases[] = {{"7040", "FAZENDA SANTA FE", "MS"}, {"7041", "SITIO SEM CIDADE", "<null>"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        alter(1, {[&] {
                  typeAndLeave(campo("Propriedade Rural"), QString::fromLatin1(c.typed));
                  EXPECT_EQ(text("DESC_PROPRIEDADE_RURAL"), QString::fromLatin1(c.descricao));
                  EXPECT_EQ(text("UF_CLIENTE_FORNECEDOR"), QString::fromLatin1(c.uf));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The stamped-paper number of a company of country 5860: the supplier's row of the earliest
// validity, stored by "&Grava"; another supplier's number, or one that is no number, refused (the
// row as it was); an emptied number clears key and validity; a foreign party takes any number.
TEST_F(PaineisClassicos, StampedPaper)
{
    const QString recusa =
        QStringLiteral("Número Timbrado inválido ou não cadastrado! Por favor, verifique!");
    const struct
    {
        const char *name;
        const char *tipoEntidade;
        const char *typed;
        bool refused;
        const char *controle; // ID_CONTROLE_TIMBRADO afterwards
        int validade;         // days from today of DATA_VALIDADE afterwards; -1: empty
    } cases[] = {
        {"the supplier's number", "J", "12345", false, "7041", 60},
        {"another supplier's number", "J", "777", true, "7040", 90},
        {"no number", "J", "doze", true, "7040", 90},
        {"emptied", "J", "", false, "<null>", -1},
        {"a foreign party", "E", "999", false, "7040", 90},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET codigo_pais_empresa = 5860;"
                                        "UPDATE norva_ven.entidade SET tipo_entidade = '%1' WHERE "
                                        "id_entidade = 1110;"
                                        "UPDATE norva_mat.nota_entrada SET id_controle_timbrado = "
                                        "7040 WHERE sequencial_nota_entrada = 1")
                             .arg(QLatin1String(c.tipoEntidade)));
        relista();
        alter(1, {[&] {
                  ASSERT_TRUE(classic->PnlControleTimbrado->isVisibleTo(classic));
                  EXPECT_EQ(classic->DBComboBox1->items(),
                            QStringList({QStringLiteral("CONTADO"), QStringLiteral("CREDITO")}));
                  if (c.refused)
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, recusa);
                  typeAndLeave(campo("Nº Timbrado"), QString::fromUtf8(c.typed));
                  dialogs().verifyAllShown();
                  EXPECT_EQ(text("ID_CONTROLE_TIMBRADO"), QString::fromLatin1(c.controle));
                  const db::Field &validade =
                      m_data->notaEntrada().fieldByName(QStringLiteral("DATA_VALIDADE"));
                  EXPECT_EQ(validade.isNull()
                                ? -1
                                : QDate::currentDate().daysTo(validade.asDateTime().date()),
                            c.validade);
                  m_data->notaEntrada().cancel();
              }});
    }
    // the earliest row is what the document keeps
    alter(1, {[&] {
              typeAndLeave(campo("Nº Timbrado"), QStringLiteral("12345"));
              click(classic->B_Grava);
          }});
    EXPECT_EQ(value(QStringLiteral("SELECT id_controle_timbrado FROM norva_mat.nota_entrada "
                                   "WHERE sequencial_nota_entrada = 1"))
                  .toInt(),
              7041);
}

// Origin documents of company 1 for the complement lookup (category 1 a complement): 7080 of
// supplier 10, 7081 of customer 20 alone, 7082 of supplier 10 naming customer 20 too, 7083 of
// supplier 10 in company 2, 7084 of customer 9000 naming supplier 10 too. Supplier 20 (entity
// 7080) is another firm than customer 20.
const char *const kOrigens = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 1
 WHERE sequencial_categoria_entrada IN (1, 9000);
DELETE FROM norva_ven.entidade WHERE id_entidade = 7080 OR codigo_entidade = 7080;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (7080, 7080, 'CURTUME VINTE', '1', '70800000000180');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, id_entidade)
VALUES (20, 'CURTUME VINTE', '70800000000180', 'GO', 'A', 7080);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       sequencial_categoria_entrada, situacao, origem, codigo_indice, codigo_fornecedor,
       codigo_cliente, data_entrada, data_emissao, importada, valor_total)
SELECT k, empresa, k - 7000, 'S' || (k - 7080), 1, 'F', 'M', 1, fornecedor, cliente,
       current_date - 30, current_date - 30, 0, 10
  FROM (VALUES (7080, 1, 10, NULL), (7081, 1, NULL, 20), (7082, 1, 10, 20), (7083, 2, 10, NULL),
               (7084, 1, 10, 9000)) AS o(k, empresa, fornecedor, cliente);
)SQL";

// The origin document of a complement on the classic header, chosen with its button or F3 in
// "NF Origem": the documents of the company offered, of the document's party in its own mode (its
// code first, the other party's when it has none); the chosen one's number and series stored by
// "&Grava" with the party it gives. In supplier mode an origin with only a customer hands the
// customer's code to the supplier, which the party exit resolves as a supplier's code.
TEST_F(PaineisClassicos, OriginDocumentLookup)
{
    customerDocument(false);
    tests::adminExec(QString::fromUtf8(kOrigens));
    listCompany(1, browse::Generation::Classic);
    const struct
    {
        const char *name;
        double documento;
        bool semParte;      // the party code emptied first
        bool f3;            // F3 in "NF Origem" instead of the button
        double origem;      // chosen (0: the lookup cancelled)
        const char *oferta; // the offered origins of the fixture
        const char *depois; // origin number/series, supplier/its name, customer
        bool grava;
    } cases[] = {
        {"supplier mode", 1, false, false, 7082, "7080 7082 7084",
         "82/S2 10/D'AVILA CARNES LTDA <null>", true},
        {"supplier mode by F3", 1, false, true, 7080, "7080 7082 7084",
         "80/S0 10/D'AVILA CARNES LTDA <null>", true},
        {"supplier mode, an origin of a customer alone", 1, true, false, 7081,
         "7080 7081 7082 7084", "81/S1 20/CURTUME VINTE <null>", true},
        {"customer mode", 9000, false, false, 7084, "7084", "84/S4 <null>/<null> 9000", true},
        {"customer mode, an origin without a customer", 9000, true, false, 7080,
         "7080 7081 7082 7084", "80/S0 <null>/<null> <null>", false},
        {"cancelled", 1, false, false, 0, "7080 7082 7084",
         "<null>/<null> 10/D'AVILA CARNES LTDA <null>", false},
    };
    const auto depois = [this] {
        return text("NOTA_COMPLEMENTO") + QLatin1Char('/') + text("SERIE_COMPLEMENTO") +
               QLatin1Char(' ') + text("CODIGO_FORNECEDOR") + QLatin1Char('/') +
               text("RAZAO_SOCIAL_FORNECEDOR") + QLatin1Char(' ') + text("CODIGO_CLIENTE");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // the classic "&Grava" closes a document it finds nothing against: each case on the
        // documents as the fixture has them
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.nota_entrada SET situacao = 'A', nota_complemento = NULL, "
            "serie_complemento = NULL, codigo_fornecedor = CASE sequencial_nota_entrada WHEN 1 "
            "THEN 10 END WHERE sequencial_nota_entrada IN (1, 9000)"));
        listCompany(1, browse::Generation::Classic);
        QString antes;
        alter(c.documento,
              {[&] {
                   ui::DBEdit *origem = campo("NF Origem");
                   ASSERT_TRUE(origem->isVisibleTo(classic));
                   if (c.semParte)
                       typeAndLeave(classic->DBEdit1, QString());
                   antes = depois();
                   if (c.f3) {
                       click(origem);
                       pressKey(origem, Qt::Key_F3);
                   } else {
                       click(classic->b_NF_Origem);
                   }
               },
               [&] {
                   ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                   db::Query *q = F_PesquisaGlobal5->Query;
                   QList<int> chaves;
                   for (q->first(); !q->eof(); q->next()) {
                       const int k = q->fieldByName(QStringLiteral("Chave NF")).asInteger();
                       if (k >= 7080 && k < 7100)
                           chaves << k;
                   }
                   std::sort(chaves.begin(), chaves.end());
                   QStringList oferta;
                   for (int k : chaves)
                       oferta << QString::number(k);
                   EXPECT_EQ(oferta.join(QLatin1Char(' ')), QString::fromLatin1(c.oferta));
                   if (c.origem == 0) {
                       click(F_PesquisaGlobal5->B_Cancela);
                       return;
                   }
                   if (!q->locate(QStringLiteral("Chave NF"), c.origem)) {
                       ADD_FAILURE() << "not offered";
                       click(F_PesquisaGlobal5->B_Cancela);
                       return;
                   }
                   click(F_PesquisaGlobal5->B_OK);
               },
               [&] {
                   EXPECT_EQ(depois(), c.origem == 0 ? antes : QString::fromUtf8(c.depois));
                   if (c.grava)
                       click(classic->B_Grava);
                   else
                       m_data->notaEntrada().cancel();
               }});
        if (!c.grava)
            continue;
        EXPECT_EQ(
            value(QStringLiteral("SELECT concat_ws(' ', n.nota_complemento || '/' || "
                                 "n.serie_complemento, coalesce(CAST(n.codigo_fornecedor AS "
                                 "text), '<null>') || '/' || coalesce(f.razao_social, '<null>'), "
                                 "coalesce(CAST(n.codigo_cliente AS text), '<null>')) FROM "
                                 "norva_mat.nota_entrada n LEFT JOIN norva_mat.fornecedor f ON "
                                 "f.codigo_fornecedor = n.codigo_fornecedor WHERE "
                                 "n.sequencial_nota_entrada = %1")
                      .arg(c.documento))
                .toString(),
            QString::fromUtf8(c.depois));
    }
}

// The CNPJ the supplier-mode lookup shows is the supplier's, or the customer's of an origin
// without a supplier; leaving "NF Origem" checks nothing (a typed number is kept and stored);
// F3 does nothing while the button is disabled.
TEST_F(PaineisClassicos, OriginDocumentFieldAndCnpj)
{
    tests::adminExec(QString::fromUtf8(kOrigens));
    listCompany(1, browse::Generation::Classic);
    alter(1, {[&] {
                  typeAndLeave(classic->DBEdit1, QString());
                  click(classic->b_NF_Origem);
              },
              [&] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  db::Query *q = F_PesquisaGlobal5->Query;
                  ASSERT_TRUE(q->locate(QStringLiteral("Chave NF"), 7081.0));
                  EXPECT_EQ(q->fieldByName(QStringLiteral("CGC")).asString(),
                            QStringLiteral("34567890000117"));
                  ASSERT_TRUE(q->locate(QStringLiteral("Chave NF"), 7082.0));
                  EXPECT_EQ(q->fieldByName(QStringLiteral("CGC")).asString(),
                            QStringLiteral("12345678000195"));
                  click(F_PesquisaGlobal5->B_Cancela);
              },
              [&] { m_data->notaEntrada().cancel(); }});
    alter(1, {[&] {
              ui::DBEdit *origem = campo("NF Origem");
              typeAndLeave(origem, QStringLiteral("555"));
              dialogs().verifyAllShown();
              EXPECT_EQ(text("NOTA_COMPLEMENTO"), QStringLiteral("555"));
              EXPECT_EQ(text("CODIGO_FORNECEDOR"), QStringLiteral("10"));
              classic->b_NF_Origem->setEnabled(false);
              click(origem);
              pressKey(origem, Qt::Key_F3);
              EXPECT_EQ(activeDialog<TF_PesquisaGlobal5>(), nullptr);
              click(classic->B_Grava);
          }});
    EXPECT_EQ(value(QStringLiteral("SELECT nota_complemento || '/' || codigo_fornecedor FROM "
                                   "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("555/10"));
}

} // namespace
} // namespace headertest
