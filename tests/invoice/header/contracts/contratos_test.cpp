// The expense-contract instalment and the sales-commission closing of a document on the unified
// header, typed into their edits and chosen in their lookups: which contracts and accounts are
// offered, what the exits accept, fill and refuse.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QDate>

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
        listCompany(1);
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        m_lookup.reset();
    }
    QString text(const char *name)
    {
        const db::Field &f = m_data->notaEntrada().fieldByName(QString::fromLatin1(name));
        return f.isNull() ? QStringLiteral("<null>") : f.asString();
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
    /// Types text into edit and leaves it with Tab.
    static void typeAndLeave(ui::DBEdit *edit, const QString &text)
    {
        retype(edit, text);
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
                  const db::Field &vencimento =
                      m_data->notaEntrada().fieldByName(QStringLiteral("VENCIMENTO_PARCELA"));
                  EXPECT_EQ(text("SEQUENCIAL_TITULO_PAGAR") + QLatin1Char(' ') +
                                text("NUMERO_TITULO") + QLatin1Char(' ') + text("VALOR_TITULO") +
                                QLatin1Char(' ') +
                                (vencimento.isNull()
                                     ? QStringLiteral("<null>")
                                     : vencimento.asDateTime().date().toString(Qt::ISODate)),
                            QString::fromUtf8(c.titulo));
                  m_data->notaEntrada().cancel();
              }});
    }
}

// The instalment's due date may be the entry's day, not a day before.
TEST_F(Contratos, DueDateNotBeforeTheEntry)
{
    const struct
    {
        int dias; // after the entry
        bool refused;
    } cases[] = {{0, false}, {-1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dias);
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
                  typeAndLeave(e->edtDataVencimento,
                               entrada.addDays(c.dias).toString(QStringLiteral("dd/MM/yyyy")));
                  dialogs().verifyAllShown();
                  EXPECT_EQ(e->edtDataVencimento->hasFocus(), c.refused);
                  m_data->notaEntrada().cancel();
              }});
    }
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

} // namespace
} // namespace headertest
