// The checks of a title before it is stored, run by the title editor's save: each refusal shows
// its message and stores nothing, the row staying as typed; input that cannot be read names its
// field; the due-date horizon, the issue-date window, the payee account and the payee of an
// approved title.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using payablestest::PayablesTest;
using ui::MessageKind;

// Fixture for saving titles through the editor. Its members are public because the lambdas in the
// case tables receive a BeforePost reference and call f, dia and janela on it, which protected
// access would not allow from a derived test class.
class BeforePost : public PayablesTest
{
public:
    void SetUp() override
    {
        PayablesTest::SetUp();
        // Contract 600 belongs to supplier 104, and 602 to supplier 100 but with a type of its
        // own, LO. Enrolment 77 leads through serie 1 and curso 1 to company 1, and enrolment 78
        // through serie 2 and curso 2 to company 2.
        exec(QStringLiteral(R"(
INSERT INTO norva_fin.tipo_contrato (id_tipo_contrato, descricao, tipo)
VALUES (1, 'FORNECIMENTO', 'FO'), (2, 'LOCACAO', 'LO');
INSERT INTO norva_fin.contrato (id_contrato, descricao, id_tipo_contrato, codigo_fornecedor)
VALUES (600, 'DE OUTRO FORNECEDOR', 1, 104), (601, 'DE QUALQUER FORNECEDOR', 1, NULL),
       (602, 'DE OUTRO TIPO', 2, 100);
INSERT INTO norva_acad.curso (id_curso, codigo_empresa, descricao) VALUES (1, 1, 'UM'), (2, 2, 'DOIS');
INSERT INTO norva_acad.serie (id_serie, id_curso, descricao) VALUES (1, 1, 'A'), (2, 2, 'B');
INSERT INTO norva_acad.matricula (id_matricula, id_serie) VALUES (77, 1), (78, 2);
)"));
        // The host comes after the rows, and abre needs the host.
        criaHost();
        abre(1);
    }
    // The title query of the host. The editor is handed this same dataset, so a value set here is
    // a value the editor's save will see.
    db::Query &q() { return *host->tituloPagar(); }
    db::Field &f(const char *nome) { return q().fieldByName(QString::fromLatin1(nome)); }
    TF_Titulo_Pagar_Detalhe *editor() { return F_Titulo_Pagar_Detalhe; }
    // Counts the stored rows of one title with a select of its own instead of looking at q(),
    // whose dataset would show the row being typed even when nothing was stored. The result is 0
    // after a refusal and 1 after a save.
    int gravados(QVariant chave)
    {
        return emOutraSessaoValor(QStringLiteral("SELECT count(*) FROM "
                                                 "norva_fin.titulo_pagar WHERE "
                                                 "sequencial_titulo_pagar = %1")
                                      .arg(chave.toDouble()))
            .toInt();
    }
    // Sets the number of days back that an issue date may lie, with 0 meaning no window. The
    // delete empties the parameter table first, so repeated calls replace the value instead of
    // adding rows.
    void janela(int dias)
    {
        exec(QStringLiteral("DELETE FROM norva_fis.parametro_contabil;"
                            "INSERT INTO norva_fis.parametro_contabil (nome, valor_n) VALUES "
                            "('p$dias_emissao_titulo_avulso', %1)")
                 .arg(dias));
    }
    // Midnight of the day that lies deHoje days from hoje(): dia(1) is tomorrow and dia(-5) five
    // days ago.
    QDateTime dia(int deHoje) { return QDateTime(hoje().addDays(deHoje), QTime(0, 0)); }
};

TEST_F(BeforePost, EachRefusalShowsItsMessageAndStoresNothing)
{
    // Each case spoils one thing in an otherwise valid title, so the message that appears can be
    // put down to that one change. The title stays null where the caption of the message box is
    // not checked.
    struct Case
    {
        const char *what;
        std::function<void(BeforePost &)> typed;
        MessageKind kind;
        const char *text;
        const char *title = nullptr;
    };
    const Case cases[] = {
        {"no supplier name", [](BeforePost &t) { t.f("RAZAO_SOCIAL_FORNECEDOR").clear(); },
         MessageKind::Error, "Fornecedor inexistente ou inativo!"},
        {"an enrolment of another company",
         [](BeforePost &t) {
             // With origin C the document is read as an enrolment number. Number 78 belongs to
             // company 2, whereas 77, which a later test saves without complaint, belongs to
             // company 1.
             t.f("ORIGEM").setValue(QStringLiteral("C"));
             t.f("DOCUMENTO").setValue(QStringLiteral("78"));
         },
         MessageKind::Error, "A matrícula informada não pertence a mesma empresa do título!"},
        {"a supplier in situation I", [](BeforePost &t) { t.f("CODIGO_FORNECEDOR").setValue(101); },
         MessageKind::Error, "ATENÇÃO: Este fornecedor está inativo !"},
        {"a supplier of an inactive entity",
         [](BeforePost &t) { t.f("CODIGO_FORNECEDOR").setValue(102); }, MessageKind::Error,
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
         "Entidades! "},
        {"a contract title without contract",
         [](BeforePost &t) { t.f("ORIGEM").setValue(QStringLiteral("T")); }, MessageKind::Warning,
         "É necessário informar o contrato !"},
        {"a contract of another supplier",
         [](BeforePost &t) {
             // Origin T alone already asks for a contract, as the case before shows. Contract 600
             // gets past that check and is refused because it belongs to supplier 104.
             t.f("ORIGEM").setValue(QStringLiteral("T"));
             t.f("ID_CONTRATO").setValue(600);
         },
         MessageKind::Warning, "Este contrato não pertence a este fornecedor !"},
        {"a contract of another type",
         [](BeforePost &t) {
             // Contract 602 is held by supplier 100 and stands out by its type, yet the refusal
             // carries the same text as the one for a contract of another supplier.
             t.f("ORIGEM").setValue(QStringLiteral("T"));
             t.f("ID_CONTRATO").setValue(602);
         },
         MessageKind::Warning, "Este contrato não pertence a este fornecedor !"},
        {"a company not permitted", [](BeforePost &t) { t.f("CODIGO_EMPRESA").setValue(3); },
         MessageKind::Error, "Empresa não permitida para este usuário! "},
        {"a local company not permitted",
         [](BeforePost &t) { t.f("CODIGO_EMPRESA_LOCAL").setValue(3); }, MessageKind::Error,
         "Local de Cobrança não permitido para este usuário! "},
        {"a discount without its date", [](BeforePost &t) { t.f("DESCONTO").setValue(5); },
         MessageKind::Error,
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do "
         "Desconto. Por favor, verifique!"},
        {"a species the user may not use",
         [](BeforePost &t) { t.f("CODIGO_ESPECIE").setValue(QStringLiteral("REC")); },
         MessageKind::Error,
         "Espécie de título não permitida para o usuário! Por favor, verifique!"},
        // the save button refuses it before the post
        {"no species at all", [](BeforePost &t) { t.f("CODIGO_ESPECIE").clear(); },
         MessageKind::Error,
         "Espécie de Título não permitida para o usuário! Por favor, verifique!"},
        {"an issue date outside the window",
         [](BeforePost &t) {
             // The window is opened for this case alone. It runs from five days ago to today, so
             // tomorrow is already outside.
             t.janela(5);
             t.f("DATA_EMISSAO").setValue(t.dia(1));
         },
         MessageKind::Warning,
         "Data de Emissão não permitida!\n Informe uma data entre <hoje-5> e <hoje>", "Atenção"},
    };
    using namespace ui::test;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the step because it is read once more after the editor has closed.
        QVariant chave;
        // the title editor's new row, its values as the header sets them, then its "&Grava"
        duringModal(
            [&] { editor()->NovoRegistro(&q()); }, {[&] {
                preencheTitulo();
                f("NUMERO_TITULO").setValue(QStringLiteral("7001")); // the save button asks for it
                // The key has to be read now: the cancel below discards the new row and its values
                // with it.
                chave = f("SEQUENCIAL_TITULO_PAGAR").value();
                // Applied last, so that the faulty value replaces the good one filled in above and
                // is not overwritten by it.
                c.typed(*this);
                // The dates in the text depend on the day of the run and are filled in here. The
                // two replacements do not disturb each other, since "<hoje>" with its closing
                // bracket does not occur within "<hoje-5>".
                const QString texto =
                    QString::fromUtf8(c.text)
                        .replace(QStringLiteral("<hoje-5>"),
                                 hoje().addDays(-5).toString(QStringLiteral("dd/MM/yyyy")))
                        .replace(QStringLiteral("<hoje>"),
                                 hoje().toString(QStringLiteral("dd/MM/yyyy")));
                // The answer is queued before the click, because the message box comes up while
                // the click is still being handled.
                dialogs().expectMessage(c.kind, ui::ModalResult::Ok, texto);
                click(editor()->B_Grava);
                dialogs().verifyAllShown();
                if (c.title) {
                    EXPECT_EQ(dialogs().shown().back().title, QString::fromUtf8(c.title));
                }
                // A refusal must leave the user where he was: the editor open, the new row still
                // in insert state, and nothing in the table.
                EXPECT_TRUE(editor()->isVisible());
                EXPECT_EQ(q().state(), db::DataSetState::Insert);
                EXPECT_EQ(gravados(chave), 0);
                // The pending row is dropped before the editor closes, so the next case begins
                // with a dataset that is not in insert state.
                q().cancel();
                editor()->close();
            }});
        // Counted again after the close, which must not store the row either.
        EXPECT_EQ(gravados(chave), 0);
        // Takes back the window that the issue-date case opened; for the others it changes
        // nothing.
        janela(0);
    }
}

// In the title editor as the user works in it: the refusal sends him to the discount date,
// where he types it, and the save goes through.
TEST_F(BeforePost, ADiscountWithoutDateSendsTheUserToItsEdit)
{
    using namespace ui::test;
    QVariant chave;
    editor()->AtivaOuDesativa = true; // as the browse's "&Novo" opens it
    // Two steps in the same modal run. The first is refused and checks where the focus lands, and
    // the second types the date there and saves, with no new message expected.
    duringModal(
        [&] { editor()->NovoRegistro(&q()); },
        {[&] {
             chave = f("SEQUENCIAL_TITULO_PAGAR").value();
             f("CODIGO_FORNECEDOR").setValue(100);
             f("RAZAO_SOCIAL_FORNECEDOR").setValue(QStringLiteral("FORNECEDOR ATIVO"));
             f("DATA_VENCIMENTO").setValue(dia(20));
             f("VALOR").setValue(300);
             f("NUMERO_TITULO").setValue(QStringLiteral("7002"));
             // The discount is the only thing wrong with this title: no limit date is set
             // alongside it.
             f("DESCONTO").setValue(5);
             dialogs().expectMessage(
                 MessageKind::Error, ui::ModalResult::Ok,
                 QStringLiteral("Foi informado Desconto para este Título mas não foi informado a "
                                "Data Limite do Desconto. Por favor, verifique!"));
             click(editor()->B_Grava);
             EXPECT_TRUE(editor()->isVisible());
             EXPECT_EQ(editor()->focusWidget(), editor()->DBDateEdit4);
             EXPECT_EQ(gravados(chave), 0);
         },
         [&] {
             // Typed as digits only, without separators, as at the keyboard.
             typeInto(editor()->DBDateEdit4,
                      hoje().addDays(10).toString(QStringLiteral("ddMMyyyy")));
             click(editor()->B_Grava);
         }});
    // A save that goes through closes the editor, unlike the refused one above.
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(gravados(chave), 1);
    // Reads the date back from the table to show that what was typed reached the row. The cast
    // drops the time of day so that plain dates are compared.
    EXPECT_EQ(
        stored(QStringLiteral("SELECT CAST(data_desconto AS date) FROM norva_fin.titulo_pagar "
                              "WHERE sequencial_titulo_pagar = %1")
                   .arg(chave.toDouble()))
            .toDate(),
        hoje().addDays(10));
}

TEST_F(BeforePost, UnreadableInputNamesItsFieldAndStoresNothing)
{
    struct Case
    {
        const char *what;
        const char *origem, *campo, *valor;
        const char *nome; // what the message names
    };
    // With origin C neither "12A" nor an empty text can be read as an enrolment number. The third
    // case keeps origin D and fails on the species code instead.
    const Case cases[] = {
        {"an enrolment that is no whole number", "C", "DOCUMENTO", "12A", "DOCUMENTO"},
        {"an empty enrolment", "C", "DOCUMENTO", "", "DOCUMENTO"},
        {"a species code of no species", "D", "CODIGO_ESPECIE", "XYZ", "CODIGO_ESPECIE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        novoTitulo();
        const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
        f("ORIGEM").setValue(QString::fromLatin1(c.origem));
        f(c.campo).setValue(QString::fromLatin1(c.valor));
        try {
            // Grava is called directly, without the modal editor. Unreadable input arrives as a
            // shell::Error that carries the message, whereas the refusals in the tests below show
            // a message box and then throw db::Abort.
            editor()->Grava();
            ADD_FAILURE() << "stored";
        } catch (const shell::Error &e) {
            // Only the name of the field is looked for, so the wording around it may change
            // freely.
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.nome))) << e.what();
        }
        EXPECT_EQ(q().state(), db::DataSetState::Insert);
        EXPECT_EQ(gravados(chave), 0);
        // Ends the insert, so that novoTitulo can start a fresh row in the next pass.
        q().cancel();
    }
    // the enrolment of the title's company passes
    novoTitulo();
    f("ORIGEM").setValue(QStringLiteral("C"));
    f("DOCUMENTO").setValue(QStringLiteral("77"));
    editor()->Grava();
    // No cancel has happened here, so the key can still be read from the saved row.
    EXPECT_EQ(gravados(f("SEQUENCIAL_TITULO_PAGAR").value()), 1);
}

TEST_F(BeforePost, TheDueDateHorizonHoldsOnlyWithADistribution)
{
    struct Case
    {
        int dias; // from the issue date to the due date
        bool distribuicao;
        bool gravado;
    };
    // The limit itself is allowed: 30 days pass and 31 are refused. The same 31 days pass when the
    // title has no cost distribution.
    const Case cases[] = {
        {31, true, false},
        {31, false, true},
        {30, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dias << " days, distribution " << c.distribuicao);
        novoTitulo();
        const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
        // Both dates are counted from today, so the distance between them is exactly c.dias.
        f("DATA_EMISSAO").setValue(dia(0));
        f("DATA_VENCIMENTO").setValue(dia(c.dias));
        db::Query &custo = *editor()->Q_Custo_Titulo_Pagar;
        // Closed in each case, so that the distribution loaded by the case before does not count
        // for this title.
        custo.close();
        if (c.distribuicao) {
            // The distribution is written straight to the tables while the title itself is still
            // unsaved. Its key also serves as commitment code and as cost id, which keeps the
            // cases from colliding.
            exec(QStringLiteral("INSERT INTO norva_ger.empenho (codigo_empenho) VALUES (%1); "
                                "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
                                "sequencial_titulo_pagar, codigo_empenho, valor) VALUES (%1, %1, "
                                "%1, 100)")
                     .arg(chave.toDouble()));
            custo.paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
            custo.open();
            // If the query found nothing, the title would count as one without distribution and
            // the case would no longer test the limit.
            ASSERT_FALSE(custo.isEmpty());
        }
        if (!c.gravado) {
            dialogs().expectMessage(MessageKind::Information, ui::ModalResult::Ok,
                                    QStringLiteral("Data vencimento maior que 30 dias!"));
            // The message tells the user and db::Abort then stops the save, so both have to be
            // expected.
            EXPECT_THROW(editor()->Grava(), db::Abort);
            q().cancel();
        } else {
            editor()->Grava();
        }
        EXPECT_EQ(gravados(chave), c.gravado ? 1 : 0);
    }
}

TEST_F(BeforePost, TheIssueDateWindowOfANewOtherExpensesTitle)
{
    struct Case
    {
        const char *what;
        int janela;
        const char *origem;
        int emissao; // days from today
        bool gravado;
    };
    // Both ends of a five-day window belong to it: today and day -5 pass, day -6 and tomorrow do
    // not. Day -30 passes when the window is 0, and also when the origin is M.
    const Case cases[] = {
        {"today", 5, "D", 0, true},
        {"the window's first day", 5, "D", -5, true},
        {"a day before the window", 5, "D", -6, false},
        {"tomorrow", 5, "D", 1, false},
        {"no window", 0, "D", -30, true},
        {"an invoice title", 5, "M", -30, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        janela(c.janela);
        // A case that passes the window leaves this edit locked, so it is unlocked before each new
        // title.
        editor()->DBDateEdit1->setEnabled(true);
        novoTitulo();
        const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
        f("ORIGEM").setValue(QString::fromLatin1(c.origem));
        f("DATA_EMISSAO").setValue(dia(c.emissao));
        // The host answers yes only when a window is set and the origin is D, so the last two
        // cases give false for different reasons.
        EXPECT_EQ(host->habilitarDataEmissao(&q()), c.janela > 0 && *c.origem == 'D');
        if (c.gravado) {
            editor()->Grava();
        } else {
            // The 5 can be written out because both refused cases use a window of five days.
            const QString de = hoje().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
            const QString ate = hoje().toString(QStringLiteral("dd/MM/yyyy"));
            dialogs().expectMessage(MessageKind::Warning, ui::ModalResult::Ok,
                                    QStringLiteral("Data de Emissão não permitida!\n Informe uma "
                                                   "data entre %1 e %2")
                                        .arg(de, ate));
            EXPECT_THROW(editor()->Grava(), db::Abort);
            q().cancel();
        }
        EXPECT_EQ(gravados(chave), c.gravado ? 1 : 0);
        // a date that passes the window locks the issue-date edit
        EXPECT_EQ(editor()->DBDateEdit1->isEnabled(),
                  !(c.gravado && c.janela > 0 && *c.origem == 'D'));
    }
    // changing a stored title runs no window check
    janela(5);
    // An existing row in edit state. Day -30 lies far outside the five-day window and would be
    // refused for a new title of origin D.
    abre(9001);
    q().edit();
    f("DATA_EMISSAO").setValue(dia(-30));
    editor()->Grava();
    EXPECT_EQ(stored(QStringLiteral("SELECT CAST(data_emissao AS date) FROM norva_fin.titulo_pagar "
                                    "WHERE sequencial_titulo_pagar = 9001"))
                  .toDate(),
              hoje().addDays(-30));
}

// The workstation's clock in a zone whose date is not the server's (within the clock tolerance
// the two differ around midnight): the default issue date and the window follow the server.
TEST_F(BeforePost, TheIssueDateAndItsWindowFollowTheServersDate)
{
    // Taken before the zone changes and used for all dates below, so the expectations do not
    // depend on the workstation's clock.
    const QDate servidor = hoje();
    payablestest::WorkstationZone zona(servidor);
    // If the two dates were the same, the cases below would pass whichever clock the code used.
    ASSERT_NE(QDate::currentDate(), servidor);
    janela(5);
    struct Case
    {
        int emissao; // days from the server's date
        bool gravado;
    };
    // The four bounds tell the clocks apart. Measured from a workstation one day ahead, day 1
    // would be accepted and day -5 refused; from one a day behind, day 0 would be refused and day
    // -6 accepted.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{-5, true}, Case{-6, false}}) {
        SCOPED_TRACE(c.emissao);
        editor()->DBDateEdit1->setEnabled(true);
        novoTitulo();
        // The default is the server's date at midnight, with no time of day.
        EXPECT_EQ(f("DATA_EMISSAO").asDateTime(), QDateTime(servidor, QTime(0, 0)));
        const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
        f("DATA_EMISSAO").setValue(QDateTime(servidor.addDays(c.emissao), QTime(0, 0)));
        if (c.gravado) {
            editor()->Grava();
        } else {
            dialogs().expectMessage(MessageKind::Warning, ui::ModalResult::Ok,
                                    QStringLiteral("Data de Emissão não permitida!\n Informe uma "
                                                   "data entre %1 e %2")
                                        .arg(servidor.addDays(-5).toString(u"dd/MM/yyyy"),
                                             servidor.toString(u"dd/MM/yyyy")));
            EXPECT_THROW(editor()->Grava(), db::Abort);
            q().cancel();
        }
        EXPECT_EQ(gravados(chave), c.gravado ? 1 : 0);
    }
}

TEST_F(BeforePost, ThePayeeAccountIsTheOneBetweenSupplierAndPayee)
{
    struct Case
    {
        QVariant favorecido;
        QVariant conta;
    };
    // Payee 103 stands for entity 1003, for which account 500 exists. The other three cases have
    // to end without an account, whether the payee has none, is 0 or is null.
    const Case cases[] = {
        {103, 500},        // the account of entity 1000 that favours entity 1003
        {104, QVariant()}, // a payee without account
        {0, QVariant()},   // no payee
        {QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.favorecido.toString().toStdString());
        novoTitulo();
        const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();
        f("CODIGO_FAVORECIDO").setValue(c.favorecido);
        f("ID_CONTA_CORRENTE_ENTIDADE").setValue(999); // a stale account goes
        editor()->Grava();
        // Compared as text, because a null column and an empty QVariant both turn into an empty
        // string, while the first case compares "500" with "500".
        EXPECT_EQ(stored(QStringLiteral("SELECT id_conta_corrente_entidade FROM "
                                        "norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                             .arg(chave.toDouble()))
                      .toString(),
                  c.conta.toString());
    }
}

TEST_F(BeforePost, ThePayeeOfAnApprovedTitleStays)
{
    // Both titles start with payee 104, and only 9001 is approved. That leaves the approval as the
    // difference between the refused change on 9001 and the accepted one on 9002.
    exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET codigo_favorecido = 104 WHERE "
                        "sequencial_titulo_pagar IN (9001, 9002);"
                        "UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'A' WHERE "
                        "sequencial_titulo_pagar = 9001"));
    struct Case
    {
        const char *what;
        double chave;
        const char *campo;
        QVariant valor;
        bool recusado;
    };
    // The first two cases are refused and leave 9001 untouched, so it can be opened again for the
    // next one. Removing the payee counts as changing it.
    const Case cases[] = {
        {"another payee", 9001, "CODIGO_FAVORECIDO", 103, true},
        {"the payee removed", 9001, "CODIGO_FAVORECIDO", QVariant(), true},
        {"another column", 9001, "NUMERO_TITULO", QStringLiteral("NOVO"), false},
        {"a title not approved", 9002, "CODIGO_FAVORECIDO", 103, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        abre(c.chave);
        q().edit();
        f(c.campo).setValue(c.valor);
        if (c.recusado) {
            dialogs().expectMessage(
                MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("Atenção! O Favorecido não pode ser alterado com "
                               "o Título Aprovado, caso necessário desfaça o "
                               "processo de aprovação!"));
            EXPECT_THROW(editor()->Grava(), db::Abort);
            // The row stays in edit state with the refused value in it, and the cancel then
            // restores the stored payee.
            EXPECT_EQ(q().state(), db::DataSetState::Edit);
            q().cancel();
        } else {
            editor()->Grava();
        }
        // The payee becomes 103 only in the last case. It stays 104 where the change was refused,
        // and also where another column was changed.
        EXPECT_EQ(stored(QStringLiteral("SELECT CAST(codigo_favorecido AS integer) FROM "
                                        "norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                             .arg(c.chave))
                      .toInt(),
                  c.recusado || std::string(c.campo) != "CODIGO_FAVORECIDO" ? 104 : 103);
    }
}

} // namespace
