// The cost distribution of a title as the user drives it: the permission to change it, the rules
// a row passes before it is stored in both charts of accounts, the check against the title's
// value, the server's rebuild of an invoice title's rows and the distribution from a table, each
// in one unit of work; and the line editor's lookups, exits and locks.
#include "custofixture.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/U_Titulo_Pagar_Detalhe_Custo.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbtext.h>

#include <tests/support/ui_driver.h>

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using custotest::CustoTest;
using ui::MessageKind;
using ui::ModalResult;
using ui::test::click;
using ui::test::focus;
using ui::test::pressKey;
using ui::test::retype;
using ui::test::Step;

// Adds two drivers to the fixture for tests that work in the line editor: adiciona reaches it
// through the title's distribution tab and sees to it that it is closed again, gravaLinha types a
// row and saves it. The tests below loop over cases within one test body, so what one case stores
// is still there for the next unless the loop clears it.
class Custo : public CustoTest
{
protected:
    /// On the distribution tab of the title, b_adiciona opens the line editor; fill types the
    /// row into it (its last step clicks "&Grava" or leaves), then the steps after.
    void adiciona(double chave, const std::function<void()> &fill, std::vector<Step> depois = {})
    {
        // Two steps are needed because the line editor opens as a result of the click in the first
        // one and can be typed into once the second runs. Both capture by reference, which holds
        // as long as edita runs its steps before it returns; the callers rely on the same when
        // they read their captured locals right after.
        std::vector<Step> passos{[&] {
                                     clicaAba(editor()->TabSheet2);
                                     // Enabled by hand so that the click reaches the button's
                                     // handler whatever state the form left it in; the tests are
                                     // after the handler's answer, not the button's greying.
                                     editor()->b_adiciona->setEnabled(true);
                                     click(editor()->b_adiciona);
                                 },
                                 [&] {
                                     ASSERT_TRUE(linha()->isVisible());
                                     fill();
                                     // Still visible here means that the save was refused or that
                                     // fill never saved. The pending row is cancelled before the
                                     // form is closed, so the close meets no unsaved row and the
                                     // next case starts with nothing half typed.
                                     if (linha()->isVisible()) {
                                         custo().cancel();
                                         linha()->Cancela();
                                         linha()->close();
                                     }
                                 }};
        // The extra steps run after the line editor has been left, with the title's editor still
        // open. The vector was taken by value, so its steps can be moved out without touching the
        // caller's.
        for (Step &s : depois)
            passos.push_back(std::move(s));
        edita(chave, std::move(passos));
    }
    /// Types a commitment and an object ("" leaves it empty) and clicks "&Grava".
    void gravaLinha(const char *empenho, const char *objeto)
    {
        // The third argument is the control that gets the focus next, which makes the typed
        // field's exit run. The commitment goes first because its exit can fill or clear the
        // object, as TheLineEditorResolvesTheAccount shows; an object typed earlier could be
        // overwritten.
        digita(linha()->DBEdit3, QString::fromLatin1(empenho), linha()->DBEdit2);
        // With "" the object edit is not touched at all, so the row keeps what the commitment's
        // exit put there. That is how commitment 3102 ends up stored with object 10 in the unified
        // chart though no object was typed.
        if (*objeto)
            digita(linha()->DBEdit2, QString::fromLatin1(objeto), linha()->DBMemo1);
        click(linha()->B_Grava);
    }
};

// Who may change the distribution, and the word each button names in its refusal.
TEST_F(Custo, PermissionToChangeTheDistribution)
{
    // One setup, the button pressed over it and the refusal expected. The refusal text differs by
    // button (adicionar, alterar, excluir), so the cases spread over the three buttons.
    struct Case
    {
        const char *what;
        const char *sql; // over the fixture
        // A pointer to member, because the editor is fetched inside the step; it is bound to the
        // open form there with editor()->*c.botao.
        ui::SpeedButton *TF_Titulo_Pagar_Detalhe::*botao;
        const char *recusa; // nullptr: the command goes on
    };
    using E = TF_Titulo_Pagar_Detalhe;
    // The refusal for approved titles needs four things at once: approvals configured (1),
    // alterar_distribuicao 0, situation A or V, and an origin other than P. The last four cases
    // each lift one of them: origin P, approvals left at 0, situation left at N, and the right
    // NULL instead of 0. The first two cases show the general right, where a missing employee row
    // refuses just as 0 does.
    const Case cases[] = {
        {"right 0", "UPDATE norva_rh.funcionario SET permite_excluir_distrib_fin = 0",
         &E::b_adiciona, "Usuário não possui permissão para adicionar a Distribuição Financeira !"},
        {"no employee row", "DELETE FROM norva_rh.funcionario", &E::b_modifica,
         "Usuário não possui permissão para alterar a Distribuição Financeira !"},
        {"approved title, no right on approved ones",
         "UPDATE norva.config_norva SET aprovacao_pagamento = 1; UPDATE norva_rh.funcionario SET "
         "alterar_distribuicao = 0; UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'A'",
         &E::b_exclui,
         "Usuário não possui permissão para excluir a Distribuição Financeira de Títulos "
         "Aprovados ou Vistados !"},
        {"seen title, no right on approved ones",
         "UPDATE norva.config_norva SET aprovacao_pagamento = 1; UPDATE norva_rh.funcionario SET "
         "alterar_distribuicao = 0; UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'V'",
         &E::b_adiciona,
         "Usuário não possui permissão para adicionar a Distribuição Financeira de Títulos "
         "Aprovados ou Vistados !"},
        {"approved forecast",
         "UPDATE norva.config_norva SET aprovacao_pagamento = 1; UPDATE "
         "norva_rh.funcionario SET alterar_distribuicao = 0; UPDATE "
         "norva_fin.titulo_pagar SET situacao_aprovacao = 'A', origem = 'P'",
         &E::b_adiciona, nullptr},
        {"approvals not configured",
         "UPDATE norva_rh.funcionario SET alterar_distribuicao = 0; "
         "UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'A'",
         &E::b_adiciona, nullptr},
        {"title not approved",
         "UPDATE norva.config_norva SET aprovacao_pagamento = 1; UPDATE "
         "norva_rh.funcionario SET alterar_distribuicao = 0",
         &E::b_adiciona, nullptr},
        {"approved title, right unset",
         "UPDATE norva.config_norva SET aprovacao_pagamento = 1; "
         "UPDATE norva_rh.funcionario SET alterar_distribuicao = "
         "NULL; UPDATE norva_fin.titulo_pagar SET "
         "situacao_aprovacao = 'A'",
         &E::b_adiciona, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case's text may hold several statements and has no closing semicolon, so the wrapper
        // supplies it. Inside one transaction they take effect together or not at all.
        exec(QStringLiteral("BEGIN; ") + QString::fromUtf8(c.sql) + QStringLiteral("; COMMIT;"));
        bool aberta = false;
        edita(9001, {[&] {
                         clicaAba(editor()->TabSheet2);
                         ui::SpeedButton *b = editor()->*c.botao;
                         b->setEnabled(true);
                         // The expected box is queued before the click, since it comes up and has
                         // to be answered while the click is still being handled.
                         if (c.recusa)
                             dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                                     QString::fromUtf8(c.recusa));
                         click(b);
                     },
                     [&] {
                         // After a refusal the line editor was not opened and this step has
                         // nothing to undo. When it did open, the new row is cancelled before the
                         // close, so a permitted case leaves no row either.
                         aberta = linha()->isVisible();
                         if (aberta) {
                             custo().cancel();
                             linha()->close();
                         }
                     }});
        dialogs().verifyAllShown();
        // The editor opens exactly in the cases without a refusal text, and the table stays empty
        // in both outcomes. The title has no rows at this point, so the refusals on alter and
        // delete do not depend on a row being there.
        EXPECT_EQ(aberta, c.recusa == nullptr);
        EXPECT_EQ(linhas(9001), QString());
        // back to the fixture's rights
        exec(QStringLiteral(
            "DELETE FROM norva_rh.funcionario; INSERT INTO norva_rh.funcionario "
            "(codigo_funcionario, username, visualizar_titulo_pagar, permite_excluir_distrib_fin, "
            "alterar_distribuicao) VALUES (1, {USER}, 1, 1, 1); UPDATE norva.config_norva SET "
            "aprovacao_pagamento = 0; UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'N', "
            "origem = 'D' WHERE sequencial_titulo_pagar = 9001;"));
    }
}

// A new row typed into the line editor and saved, in each chart of accounts: what is stored, or
// the refusal that keeps the row in the editor.
TEST_F(Custo, RulesBeforeARowIsStored)
{
    // What is typed and the refusal it meets. The text stored on success is kept apart, in
    // esperado.
    struct Case
    {
        const char *what;
        int plano;
        const char *sql; // over the fixture, nullptr: nothing
        const char *empenho, *objeto;
        const char *recusa; // nullptr: stored
        // Most refusals here are warnings. The two about the due term come as information boxes
        // and override this default.
        MessageKind tipo = MessageKind::Warning;
    };
    // A company-wide minimum of 30 days, which the title used here does not reach.
    const char *prazo = "UPDATE norva_fin.parametros SET dias_minimo_vencimento = 30 WHERE "
                        "codigo_empresa = 1;";
    // The term cases bracket the title's own term: a commitment minimum of 20 stores the row and
    // 21 refuses it, so an equal term passes. A row in parametros_empenho takes precedence over
    // the company's value even when it is 0: with 30 for the company and 0 for commitment 3102 the
    // row is stored.
    const Case cases[] = {
        {"classic, commitment and object", 0, nullptr, "3101", "10", nullptr},
        {"classic, no object, object 0 listed", 0, nullptr, "3102", "", nullptr},
        {"classic, no object, object 0 not listed", 0, nullptr, "3101", "",
         "Empenho não cadastrado ou não permitido para o objeto de custo!"},
        {"unified, two objects, one of the user's", 1, nullptr, "3101", "20", nullptr},
        {"unified, two objects, none of the user's", 1, nullptr, "3108", "",
         "Conta Contábil Inexistente ou não permitida para o usuário!"},
        {"unified, account without objects: stored without one", 1, nullptr, "3107", "", nullptr},
        {"unified, account taking no object", 1, nullptr, "3105", "", nullptr},
        {"unified, one object filled", 1, nullptr, "3102", "", nullptr},
        {"term below the company minimum", 0, prazo, "3102", "",
         "O prazo de vencimento deve ser maior que 30 dias!", MessageKind::Information},
        {"commitment minimum 0 replaces the company's", 0,
         "UPDATE norva_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1; "
         "INSERT INTO norva_fin.parametros_empenho VALUES (1, 3102, 0)",
         "3102", "", nullptr},
        {"term equal to the commitment minimum", 0,
         "INSERT INTO norva_fin.parametros_empenho VALUES (1, 3102, 20)", "3102", "", nullptr},
        {"term below the commitment minimum", 0,
         "INSERT INTO norva_fin.parametros_empenho VALUES (1, 3102, 21)", "3102", "",
         "O prazo de vencimento deve ser maior que 21 dias!", MessageKind::Information},
    };
    // Runs parallel to cases by position, with nullptr where the row is refused; a case added or
    // moved above needs the same change here. Each text is commitment/object/value/origin, with
    // "-" for an empty column. The value 100.00 is not typed by gravaLinha. Compare 3102 typed
    // without an object: "3102/-" in the classic chart, "3102/10" in the unified one.
    const char *esperado[] = {
        "3101/10/100.00/-",
        "3102/-/100.00/-",
        nullptr,
        "3101/20/100.00/-",
        nullptr,
        "3107/-/100.00/-",
        "3105/-/100.00/-",
        "3102/10/100.00/-",
        nullptr,
        "3102/-/100.00/-",
        "3102/-/100.00/-",
        nullptr,
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const char *guardado = esperado[i++];
        // The chart is chosen before the title is opened, so that the editor starts in it.
        modo(c.plano);
        if (c.sql)
            exec(QString::fromUtf8(c.sql));
        adiciona(9001, [&] {
            if (c.recusa)
                dialogs().expectMessage(c.tipo, ModalResult::Ok, QString::fromUtf8(c.recusa));
            gravaLinha(c.empenho, c.objeto);
            // a refusal keeps the editor open with the row
            EXPECT_EQ(linha()->isVisible(), c.recusa != nullptr);
        });
        // Fails the case if a queued box did not come up, which catches a row that was stored
        // where a refusal was due.
        dialogs().verifyAllShown();
        EXPECT_EQ(linhas(9001), guardado ? QString::fromLatin1(guardado) : QString());
        // Rows and both minimums are cleared after each case. Without this a minimum of 30 days
        // left from one case would refuse the rows of the next.
        exec(QStringLiteral(
            "DELETE FROM norva_fin.custo_titulo_pagar; DELETE FROM norva_fin.parametros_empenho; "
            "UPDATE norva_fin.parametros SET dias_minimo_vencimento = NULL; UPDATE "
            "norva.config_norva SET calculo_faturamento = 'METODO_A'"));
    }
}

// A row the invoice generated (its destination locked, so no exit checks it) meets the user's
// right to its commitment at the save, unless the billing method is "METODO_C".
TEST_F(Custo, TheUsersRightToAGeneratedRowsCommitment)
{
    // The same row and the same edit under both billing methods. Commitment 3107 is one that the
    // classic chart's lookup does not list, which is what the save trips over.
    for (const char *metodo : {"METODO_A", "METODO_C"}) {
        SCOPED_TRACE(metodo);
        const bool recusa = QLatin1String(metodo) == QLatin1String("METODO_A");
        // Stored directly with origin 'A', so it stands for a generated row without going through
        // the editor. The delete first lets the second pass use id 1 again.
        exec(QStringLiteral("DELETE FROM norva_fin.custo_titulo_pagar; INSERT INTO "
                            "norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
                            "sequencial_titulo_pagar, codigo_empenho, valor, origem) VALUES (1, "
                            "9001, 3107, 100, 'A'); UPDATE norva.config_norva SET "
                            "calculo_faturamento = '%1'")
                 .arg(QString::fromLatin1(metodo)));
        edita(9001, {[&] {
                         clicaAba(editor()->TabSheet2);
                         editor()->b_modifica->setEnabled(true);
                         click(editor()->b_modifica);
                     },
                     [&] {
                         // The value is the one thing typed; the commitment's exit has no part in
                         // this, and the check has to come from the save itself. On refusal the
                         // row keeps 100.00, otherwise it becomes 80.00.
                         digita(linha()->DBEdit1, QStringLiteral("80"), linha()->DBMemo1);
                         if (recusa)
                             dialogs().expectMessage(
                                 MessageKind::Warning, ModalResult::Ok,
                                 QStringLiteral("Empenho Inexistente ou não permitido para o "
                                                "usuário!"));
                         click(linha()->B_Grava);
                         EXPECT_EQ(linha()->isVisible(), recusa);
                         // Needed after a refusal, which leaves the editor open with the changed
                         // row; the accepted save has closed it already.
                         if (linha()->isVisible()) {
                             custo().cancel();
                             linha()->Cancela();
                             linha()->close();
                         }
                     }});
        dialogs().verifyAllShown();
        EXPECT_EQ(linhas(9001),
                  recusa ? QStringLiteral("3107/-/100.00/A") : QStringLiteral("3107/-/80.00/A"));
    }
}

// An invoice title entered since the cost system started takes its distribution from the
// invoice: a row's value may change, its commitment may not, and no row is added or deleted.
TEST_F(Custo, AnInvoiceTitlesDistributionIsTheInvoices)
{
    // rows already there, so that opening the tab rebuilds nothing
    exec(QStringLiteral("INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
                        "sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor, "
                        "origem) VALUES (501, 9101, 3101, 10, 100, NULL)"));
    // One text for three refusals: changing the commitment, adding a row and deleting one. It
    // comes as an error box, after the save or the delete was asked for.
    const QString bloqueio = QStringLiteral(
        "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de "
        "Notas de Entrada, é necessário ajustar a Distribuição Financeira da Nota!");
    struct Case
    {
        const char *what;
        const char *valor, *empenho; // typed over the row, nullptr: left
        bool recusada;
        const char *guardado;
    };
    // The order matters, as nothing is reset between the two. The first case turns 100.00 into
    // 60.00, and the second expects that same 60.00 with commitment 3101 after its change to 3102
    // was refused.
    const Case cases[] = {
        {"value changed", "60", nullptr, false, "3101/10/60.00/-"},
        {"commitment changed", nullptr, "3102", true, "3101/10/60.00/-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        edita(9101,
              {[&] {
                   clicaAba(editor()->TabSheet2);
                   editor()->b_modifica->setEnabled(true);
                   click(editor()->b_modifica);
               },
               [&] {
                   // A field is typed only if the case names a value for it, so each case changes
                   // one column and the outcome can be put down to that column.
                   if (c.valor)
                       digita(linha()->DBEdit1, QString::fromLatin1(c.valor), linha()->DBMemo1);
                   if (c.empenho)
                       digita(linha()->DBEdit3, QString::fromLatin1(c.empenho), linha()->DBMemo1);
                   if (c.recusada)
                       dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, bloqueio);
                   click(linha()->B_Grava);
                   if (linha()->isVisible()) {
                       custo().cancel();
                       linha()->Cancela();
                       linha()->close();
                   }
               }});
        dialogs().verifyAllShown();
        EXPECT_EQ(linhas(9101), QString::fromLatin1(c.guardado));
    }
    // adding and deleting
    adiciona(9101, [&] {
        // Queued at the start of fill, before gravaLinha clicks the save. The refused row stays in
        // the editor and is thrown away by the closing part of adiciona.
        dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, bloqueio);
        gravaLinha("3101", "20");
    });
    edita(9101, {[&] {
              clicaAba(editor()->TabSheet2);
              editor()->b_exclui->setEnabled(true);
              // Two boxes in this order: the user is asked and answers Yes, and then the delete
              // itself is refused. The question alone therefore does not show that a row may go.
              dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                      QStringLiteral("Deseja excluir registro?"));
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, bloqueio);
              click(editor()->b_exclui);
          }});
    dialogs().verifyAllShown();
    // After a refused change, a refused new row and a refused delete, the row is still the one
    // that the first case left.
    EXPECT_EQ(linhas(9101), QStringLiteral("3101/10/60.00/-"));
}

// The stored distribution against the title's value, compared to the cent: only for a species
// that requires it, never for a title of value 0.
TEST_F(Custo, TheDistributionMustAddUpToTheTitle)
{
    // The species' switch, the title's value and the stored rows, against the message that the
    // check gives.
    struct Case
    {
        const char *what;
        int obrigatorio;
        double valor;       // the title's value as the row holds it
        const char *linhas; // stored rows' values, "" none
        const char *erro;   // nullptr: passes
    };
    // The sums worked out: 1000 + 234.55 = 1234.55 is one cent off 1234.56 and is refused; 60 + 40
    // = 100.00 against 100.004 agrees once both are taken to the cent. The message shows both
    // amounts with a decimal comma and dots between thousands, and has a line break in the middle
    // that the expected text must keep.
    const Case cases[] = {
        {"mandatory, no rows", 1, 100, "",
         "O total do rateio custo ( 0,00 ) não confere com o \r\nvalor do título ( 100,00 ) !"},
        {"mandatory, rows short by a cent", 1, 1234.56, "1000, 234.55",
         "O total do rateio custo ( 1.234,55 ) não confere com o \r\nvalor do título ( 1.234,56 ) "
         "!"},
        {"mandatory, less than half a cent apart", 1, 100.004, "60, 40", nullptr},
        {"mandatory, value 0", 1, 0, "", nullptr},
        {"not mandatory", 0, 100, "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The update has no WHERE, so the switch applies to whatever species the title has.
        exec(QStringLiteral("DELETE FROM norva_fin.custo_titulo_pagar; UPDATE "
                            "norva_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = %1")
                 .arg(c.obrigatorio));
        int id = 600;
        // Skipping empty parts makes "" give no rows at all instead of one row with an empty
        // value. The ids are counted up from 600 by hand because the rows bypass the editor.
        for (const QString &v :
             QString::fromLatin1(c.linhas).split(QStringLiteral(", "), Qt::SkipEmptyParts))
            exec(QStringLiteral("INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
                                "sequencial_titulo_pagar, codigo_empenho, valor) VALUES (%1, "
                                "9001, 3101, %2)")
                     .arg(id++)
                     .arg(v));
        edita(9001, {[&] {
                  // Set on the dataset and not typed, so the value edit's exit does not run and
                  // 100.004 reaches the check unrounded by any edit.
                  titulo().fieldByName(QStringLiteral("VALOR")).setValue(c.valor);
                  if (c.erro) {
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                              QString::fromUtf8(c.erro));
                      // The check shows its own box and then throws db::Abort to stop whatever
                      // called it. A caller that swallowed the exception would carry on with a
                      // distribution that does not add up.
                      EXPECT_THROW(editor()->Verifica_Rateio(), db::Abort);
                  } else {
                      EXPECT_NO_THROW(editor()->Verifica_Rateio());
                  }
              }});
        dialogs().verifyAllShown();
    }
    // "&Novo" stops at it with the title still in edit
    exec(QStringLiteral("DELETE FROM norva_fin.custo_titulo_pagar; UPDATE "
                        "norva_fin.especie_titulo SET obrigatorio_rateio_custo_pagar = 1"));
    edita(9001, {[&] {
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                      QStringLiteral("O total do rateio custo ( 0,00 ) não confere "
                                                     "com o \r\nvalor do título ( 100,00 ) !"));
              editor()->B_Novo->setEnabled(true);
              click(editor()->B_Novo);
              // Still in edit and still on 9001, so the refusal came before the editor left the
              // title for a new one.
              EXPECT_EQ(titulo().state(), db::DataSetState::Edit);
              EXPECT_EQ(titulo().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asInteger(),
                        9001);
          }});
    dialogs().verifyAllShown();
}

// The name under which chamadas counts the calls of the rebuild.
// AFailedRebuildLeavesTitleAndRowsAsBefore spells out the same name to make that routine fail.
const char *kRegenera = "pkg_nota_entrada_custo.gera_custo_titulo_pagar";

// Opening the distribution tab lets the server rebuild an invoice title's rows when it has none
// or its value changed; never for other titles, an unchanged title with rows, or a title only
// shown.
TEST_F(Custo, TheTabRebuildsAnInvoiceTitlesRows)
{
    // A title, the rows it starts with and a value perhaps typed, against the number of rebuilds
    // and the rows afterwards.
    struct Case
    {
        const char *what;
        double chave;
        const char *sql;   // over the fixture, nullptr: nothing
        const char *valor; // typed into the value edit first, nullptr: none
        int chamadas;
        const char *guardado;
    };
    // The rebuild shares the title's value three to one: 75 and 25 of 100, then 150 and 50 of 200.
    // It replaces what was there, as the 3102 row is gone after the change to 200, while with the
    // value unchanged the same row survives. The approval row of type 'A' is what makes the last
    // title open for display only.
    const Case cases[] = {
        {"title without invoice", 9001, nullptr, nullptr, 0, ""},
        {"invoice title without rows", 9101, nullptr, nullptr, 1,
         "3101/10/75.00/A 3101/20/25.00/A"},
        {"rows and the value unchanged", 9101,
         "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
         "sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor) VALUES (1, 9101, "
         "3102, 10, 100)",
         nullptr, 0, "3102/10/100.00/-"},
        {"rows and the value changed", 9101,
         "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
         "sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor) VALUES (1, 9101, "
         "3102, 10, 100)",
         "200", 1, "3101/10/150.00/A 3101/20/50.00/A"},
        {"invoice title only shown", 9101,
         "INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo) VALUES "
         "(9101, 'A')",
         nullptr, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The call log is emptied too, so that the count belongs to this case alone, and the value
        // is put back to 100 after the case that stores 200.
        exec(QStringLiteral("DELETE FROM norva_fin.custo_titulo_pagar; DELETE FROM "
                            "norva_fin.titulo_pagar_aprovacao; DELETE FROM norva.chamada_pacote; "
                            "UPDATE norva_fin.titulo_pagar SET valor = 100"));
        if (c.sql)
            exec(QString::fromUtf8(c.sql));
        QString grade;
        edita(c.chave, {[&] {
                  // Typed before the tab is opened. Leaving the value edit can ask for the rebuild
                  // as well as opening the tab, yet the case expects one call: once the rows match
                  // the new value there is nothing more to rebuild.
                  if (c.valor)
                      digita(editor()->DBEdit7, QString::fromLatin1(c.valor), editor()->DBEdit11);
                  clicaAba(editor()->TabSheet2);
                  // Counted while the editor is open, to show that the grid has the server's two
                  // new rows at once and not on the next opening.
                  grade = QString::number(custo().recordCount());
              }});
        EXPECT_EQ(chamadas(kRegenera), c.chamadas);
        EXPECT_EQ(linhas(c.chave), QString::fromLatin1(c.guardado));
        if (c.chamadas) {
            EXPECT_EQ(grade, QStringLiteral("2"));
        }
        // the value the rebuild shared is stored with it
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT valor FROM norva_fin.titulo_pagar "
                                                    "WHERE sequencial_titulo_pagar = %1")
                                         .arg(c.chave))
                      .toDouble(),
                  c.valor ? QString::fromLatin1(c.valor).toDouble() : 100.0);
    }
}

// A rebuild that fails leaves the title and its rows as they were, whether it ran on its own
// (the tab) or inside the title's save.
TEST_F(Custo, AFailedRebuildLeavesTitleAndRowsAsBefore)
{
    // The row in falha_pacote makes the named routine fail with that message. The title already
    // has a row, which gives the test something that a half-done rebuild could lose.
    exec(QStringLiteral(
        "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, "
        "codigo_empenho, codigo_objeto_custo, valor) VALUES (1, 9101, 3102, 10, 100);"
        "INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
        "('pkg_nota_entrada_custo.gera_custo_titulo_pagar', 'Distribuição da nota "
        "indisponível');"));
    // Nothing is reset between the two passes. Each has to leave title and rows as it found them,
    // or the second would start from other data.
    for (bool naGravacao : {false, true}) {
        SCOPED_TRACE(naGravacao ? "inside the save" : "on its own");
        QVariant valor;
        bool pendente = false;
        edita(9101, {[&] {
                  dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                          QStringLiteral("Distribuição da nota indisponível"));
                  if (naGravacao) {
                      // Set on the dataset so that the value edit's exit does not run; the first
                      // request for the rebuild then comes from the save, which is the path wanted
                      // here.
                      titulo().fieldByName(QStringLiteral("VALOR")).setValue(250);
                      click(editor()->B_Grava);
                  } else {
                      // the value's exit asks for the rebuild
                      digita(editor()->DBEdit7, QStringLiteral("250"), editor()->DBEdit11);
                  }
                  // Taken while the editor is open: the user's 250 must still be there, and still
                  // unsaved, so that he can try again. Either a cached update or a title in edit
                  // counts as unsaved, since the two paths may stop in different states.
                  valor = titulo().fieldByName(QStringLiteral("VALOR")).value();
                  pendente =
                      titulo().updatesPending() || titulo().state() == db::DataSetState::Edit;
                  EXPECT_TRUE(editor()->isVisible());
              }});
        dialogs().verifyAllShown();
        EXPECT_EQ(valor.toDouble(), 250);
        EXPECT_TRUE(pendente);
        // The other session still finds 100, so the title's new value was not committed without
        // the rows that belong to it.
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT valor FROM norva_fin.titulo_pagar "
                                                    "WHERE sequencial_titulo_pagar = 9101"))
                      .toDouble(),
                  100);
        EXPECT_EQ(linhas(9101), QStringLiteral("3102/10/100.00/-"));
    }
}

// The strip above the grid (unified chart): a table's description on the exit, its rows after
// the question, in one unit with the title's save; a text that is not a number is refused
// before anything runs; a failed block stores nothing.
TEST_F(Custo, DistributionFromATable)
{
    modo(1);
    // The text typed as the table, whether the server's block is made to fail and the rows
    // expected afterwards.
    struct Case
    {
        const char *what;
        const char *tabela;
        bool falha;
        const char *guardado;
    };
    // Table 1 splits the title's 100 into 60 and 40, and its rows carry origin T. The display-only
    // case has to stay last: the approval row it inserts is not deleted by the loop and would turn
    // any case after it into a display-only one.
    const Case cases[] = {
        {"not a number", "1;", false, ""},
        {"table 1", "1", false, "3101/10/60.00/T 3101/20/40.00/T"},
        {"the block fails", "1", true, ""},
        {"a title only shown", "1", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM norva_fin.custo_titulo_pagar; DELETE FROM "
                            "norva.falha_pacote;"));
        if (c.falha)
            exec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
                                "('pkg_tabela_rateio_item.incluir_custo_titulo_pagar', "
                                "'Tabela indisponível')"));
        // Recognised by the case's label, so rewording that label would silently drop the setup
        // that makes the title display-only.
        const bool visualizacao = QLatin1String(c.what) == QLatin1String("a title only shown");
        if (visualizacao)
            exec(QStringLiteral("INSERT INTO norva_fin.titulo_pagar_aprovacao "
                                "(sequencial_titulo_pagar, tipo) VALUES (9001, 'A')"));
        QString descricao;
        edita(9001, {[&] {
                  clicaAba(editor()->TabSheet2);
                  if (!visualizacao)
                      digita(editor()->DBEdit7, QStringLiteral("100"), editor()->Edit2);
                  // Moving on to the grid runs the exit of the table edit, which is what fills
                  // Label44; the description can be read only after this.
                  digita(editor()->Edit2, QString::fromLatin1(c.tabela), editor()->DBGrid2);
                  descricao = editor()->Label44->text();
                  editor()->SpeedButton5->setEnabled(true);
                  if (visualizacao) {
                      // no question, nothing saved
                  } else if (QString::fromLatin1(c.tabela) == QLatin1String("1;")) {
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                              QStringLiteral("Tabela de rateio inválida!"));
                  } else {
                      // The question names the table by its description, so it also shows that the
                      // exit had resolved the number before the button was used.
                      dialogs().expectMessage(
                          MessageKind::Confirmation, ModalResult::Yes,
                          QStringLiteral("Deseja incluir a Distribuição Financeira com base na "
                                         "Tabela ABATE E DESOSSA?"));
                      // Comes after the Yes: the failure is met when the block runs, not when the
                      // table is looked up.
                      if (c.falha)
                          dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                                  QStringLiteral("Tabela indisponível"));
                  }
                  click(editor()->SpeedButton5);
              }});
        dialogs().verifyAllShown();
        // The description depends on the text alone. "1" shows it even where the block fails or
        // the title is only shown, and "1;" leaves it empty.
        EXPECT_EQ(descricao, QString::fromLatin1(c.tabela) == QLatin1String("1")
                                 ? QStringLiteral("ABATE E DESOSSA")
                                 : QString());
        EXPECT_EQ(linhas(9001), QString::fromLatin1(c.guardado));
        // One call is expected where rows are expected, going by whether the text is non-empty.
        // The failing block counts 0 as well, so it must leave no entry in the log either.
        EXPECT_EQ(chamadas("pkg_tabela_rateio_item.incluir_custo_titulo_pagar"),
                  c.guardado[0] ? 1 : 0);
        // Cleared here because the delete at the head of the loop leaves the call log alone; the
        // call made for table 1 would otherwise be counted again.
        exec(QStringLiteral("DELETE FROM norva.chamada_pacote"));
    }
}

// The table's lookup by F3 in its edit: the choice and its description.
TEST_F(Custo, TheTableLookup)
{
    modo(1);
    QString texto, descricao;
    // Three steps, because F3 opens the lookup form: the second step works in that form, and the
    // third reads the title's editor after the lookup has closed.
    edita(9001, {[&] {
                     clicaAba(editor()->TabSheet2);
                     focus(editor()->Edit2);
                     pressKey(editor()->Edit2, Qt::Key_F3);
                 },
                 [&] {
                     // Located by the column title the list shows. If table 1 is not listed, the
                     // assertion leaves this step alone, not the whole test.
                     ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(QStringLiteral("Tabela"), 1));
                     click(F_PesquisaGlobal5->B_OK);
                 },
                 [&] {
                     texto = editor()->Edit2->text();
                     descricao = editor()->Label44->text();
                 }});
    EXPECT_EQ(texto, QStringLiteral("1"));
    EXPECT_EQ(descricao, QStringLiteral("ABATE E DESOSSA"));
}

} // namespace

namespace {

// The line editor's account resolution in the unified chart: an account with one cost object
// fills and locks it, one taking no object clears and locks it, one with several leaves it to
// the user.
TEST_F(Custo, TheLineEditorResolvesTheAccount)
{
    modo(1);
    // The object present before the commitment is typed, against the object and the lock after the
    // commitment's exit.
    struct Case
    {
        const char *what;
        const char *empenho;
        const char *objeto; // typed first
        const char *depois; // the row's object after the exit
        bool travado;
    };
    // Object 20 is there beforehand in all three cases, so each outcome can be told apart: 3102
    // replaces it with its single object 10, 3105 empties it, and 3101 leaves 20 for the user to
    // decide.
    const Case cases[] = {
        {"one object", "3102", "20", "10", true},
        {"no cost object", "3105", "20", "", true},
        {"several objects", "3101", "20", "20", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString objeto, descricao, rotulo;
        bool travado = false;
        adiciona(9001, [&] {
            rotulo = linha()->Label3->text();
            // Put into the row directly, so the object edit's own exit does not check it and the
            // result is the work of the commitment's exit.
            custo()
                .fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
                .setValue(QString::fromLatin1(c.objeto).toInt());
            digita(linha()->DBEdit3, QString::fromLatin1(c.empenho), linha()->DBMemo1);
            objeto = custo().fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asString();
            descricao = custo().fieldByName(QStringLiteral("DESCRICAO_EMPENHO")).asString();
            // Locked here means that the lookup button is disabled and the edit is read-only, both
            // together. Rows generated by an invoice are locked differently, with the edits
            // themselves disabled; see RowsTheUserMayNotChange.
            travado = !linha()->b_objeto->isEnabled() && linha()->DBEdit2->isReadOnly();
        });
        EXPECT_EQ(rotulo, QStringLiteral("Conta Contábil"));
        EXPECT_EQ(objeto, QString::fromLatin1(c.depois));
        EXPECT_EQ(travado, c.travado);
        EXPECT_TRUE(descricao.startsWith(QStringLiteral("(") + QString::fromLatin1(c.empenho) +
                                         QStringLiteral(") ")));
    }
}

// The exits refuse what the user may not use and keep him in the field.
TEST_F(Custo, TheLineEditorsExitsRefuse)
{
    // The commitment, perhaps an object, and the text of the refusal, which has its own wording in
    // each chart.
    struct Case
    {
        const char *what;
        int plano;
        const char *empenho, *objeto; // objeto nullptr: only the commitment
        const char *recusa;
    };
    const Case cases[] = {
        {"classic, another company's commitment", 0, "3109", nullptr,
         "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
         "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"},
        {"classic, object outside the user's list", 0, "3101", "30",
         "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
         "pode não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!"},
        {"unified, commitment without an account", 1, "3109", nullptr,
         "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
         "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!"},
        {"unified, inactive object", 1, "3101", "40",
         "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
         "pode não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de "
         "Conta Contábil!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        modo(c.plano);
        adiciona(9001, [&] {
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                    QString::fromUtf8(c.recusa));
            // With an object given, the commitment has to pass its exit first. One box is queued,
            // so it has to be the object's exit that refuses; a refusal of 3101 would show another
            // text.
            if (c.objeto) {
                digita(linha()->DBEdit3, QString::fromLatin1(c.empenho), linha()->DBEdit2);
                digita(linha()->DBEdit2, QString::fromLatin1(c.objeto), linha()->DBMemo1);
            } else {
                digita(linha()->DBEdit3, QString::fromLatin1(c.empenho), linha()->DBEdit2);
            }
            // Lets pending events run before the focus is read, since it may be put back in the
            // refused field after the exit has finished.
            QApplication::processEvents();
            // The focus must be on the field that was refused. The cast gives both branches of the
            // conditional the plain widget type that focusWidget returns.
            EXPECT_EQ(QApplication::focusWidget(),
                      c.objeto ? static_cast<QWidget *>(linha()->DBEdit2) : linha()->DBEdit3);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(linhas(9001), QString());
    }
}

// A row the invoice generated keeps its destination locked and still shows its account; a
// closed invoice's row may be opened but never stored, not even by the close's question.
TEST_F(Custo, RowsTheUserMayNotChange)
{
    // A complete row with origin 'A', shared by both passes, as neither of them may change it.
    exec(QStringLiteral("INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
                        "sequencial_titulo_pagar, codigo_empenho, codigo_objeto_custo, valor, "
                        "origem) VALUES (1, 9001, 3101, 10, 100, 'A')"));
    exec(QStringLiteral("UPDATE norva_fis.conta_contabil SET codigo_empresa = 1"));
    bool destinoTravado = false, gravaTravado = false;
    QString conta, descricao;
    for (bool fechada : {false, true}) {
        SCOPED_TRACE(fechada ? "closed invoice" : "generated row");
        edita(9001, {[&] {
                         // The flag is set on the title's editor before the line editor is opened,
                         // so the line editor finds it when it decides whether saving is allowed.
                         editor()->v_nota_entrada_fechado = fechada;
                         clicaAba(editor()->TabSheet2);
                         editor()->b_modifica->setEnabled(true);
                         click(editor()->b_modifica);
                     },
                     [&] {
                         // Both edits of the destination are disabled in the two passes; the save
                         // button follows the flag alone, so the row of an open invoice can still
                         // be saved.
                         destinoTravado =
                             !linha()->DBEdit3->isEnabled() && !linha()->DBEdit2->isEnabled();
                         conta = linha()->L_Conta_Contabil->text();
                         descricao = linha()->DBText1->text();
                         gravaTravado = !linha()->B_Grava->isEnabled();
                         // For the closed invoice something is really changed: the note is retyped
                         // and the focus moved on so that the text reaches the row. Leaving must
                         // then drop it, and no question is queued for the close.
                         if (fechada) {
                             retype(linha()->DBMemo1, QStringLiteral("alterado"));
                             focus(linha()->DBEdit4);
                         }
                         click(linha()->B_Sair);
                         EXPECT_FALSE(linha()->isVisible());
                     }});
        dialogs().verifyAllShown();
        EXPECT_TRUE(destinoTravado);
        EXPECT_EQ(gravaTravado, fechada);
        EXPECT_EQ(conta, QStringLiteral("3101 - COMPRA DE GADO"));
        EXPECT_EQ(descricao, QStringLiteral("(10) ABATE"));
        // COALESCE makes a NULL note read as an empty text. There is one row in the table, so the
        // query needs no condition.
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT COALESCE(observacao, '') FROM "
                                                    "norva_fin.custo_titulo_pagar"))
                      .toString(),
                  QString());
    }
}

// The history by its lookup: its description shows, its key is stored with the row; a save
// without commitment is refused first.
TEST_F(Custo, TheHistoryAndTheSave)
{
    adiciona(9001, [&] {
        // The first save comes before anything is typed. It has to stop at the missing commitment
        // and leave the editor open, as the rest of the test goes on in the same row.
        dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                QStringLiteral("Cadastre um empenho válido!"));
        click(linha()->B_Grava);
        EXPECT_TRUE(linha()->isVisible());
        EXPECT_TRUE(linha()->Panelhistorico->isVisible());
        digita(linha()->DBEdit3, QStringLiteral("3101"), linha()->DBEdit2);
        digita(linha()->DBEdit2, QStringLiteral("20"), linha()->DBMemo1);
        // The click on the history button does not return until the lookup is closed, so the
        // choice has to be scheduled before it; the timer fires once the lookup's own event loop
        // runs.
        QTimer::singleShot(0, [] {
            // A failure is recorded without leaving the lambda, because the OK click below is
            // still needed to close the lookup; returning early would leave the test waiting in
            // it. The list is searched by the code 200, whereas the row stores the key 2.
            if (!F_PesquisaGlobal2->Query->locate(QStringLiteral("Código"), 200))
                ADD_FAILURE() << "history 200 not listed";
            click(F_PesquisaGlobal2->B_OK);
        });
        click(linha()->btn_historico);
        EXPECT_EQ(custo().fieldByName(QStringLiteral("DESCRICAO_HISTORICO")).asString(),
                  QStringLiteral("FRETE PAGO"));
        click(linha()->B_Grava);
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(linhas(9001), QStringLiteral("3101/20/100.00/-"));
    EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT id_historico FROM "
                                                "norva_fin.custo_titulo_pagar"))
                  .toInt(),
              2);
}

} // namespace

namespace {

// The commitment lookup of each chart lists what the user may use; a choice fills the row and
// its description; the object lookup then lists the commitment's objects of the user's list.
TEST_F(Custo, TheCommitmentAndObjectLookups)
{
    // The chart and the codes expected in each list, sorted and joined by spaces.
    struct Case
    {
        const char *what;
        int plano;
        const char *empenhos, *objetos; // the lists, by code
    };
    // The unified list also holds 3105, 3107 and 3108. Being listed does not mean that a row can
    // be saved as it stands: 3108 without an object is refused in RulesBeforeARowIsStored. Both
    // charts then offer the same two objects for 3101.
    const Case cases[] = {
        {"classic", 0, "3101 3102", "10 20"},
        {"unified", 1, "3101 3102 3105 3107 3108", "10 20"},
    };
    // Reads one column of the open lookup by row number, without moving its cursor. The codes are
    // sorted as text, which gives their numeric order because those in one list have the same
    // number of digits, and frees the test from the order of the query.
    const auto lista = [](const char *coluna) {
        QStringList codigos;
        db::Query &q = *F_PesquisaGlobal2->Query;
        for (int row = 0; row < q.rowCount(); ++row)
            codigos << q.valueAt(row, q.fieldByName(QString::fromUtf8(coluna)).index()).toString();
        codigos.sort();
        return codigos.join(QLatin1Char(' '));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        modo(c.plano);
        QString empenhos, objetos, empenho, descricao;
        adiciona(9001, [&] {
            // Scheduled before the click that opens the lookup, because that click returns only
            // when the lookup closes. For the same reason the locals captured by reference are
            // filled by the time they are used below.
            QTimer::singleShot(0, [&] {
                // The code column has a different title in each chart, so both the listing and the
                // search have to pick it by c.plano.
                empenhos = lista(c.plano == 1 ? "Conta Contábil" : "Código Empenho");
                F_PesquisaGlobal2->Query->locate(c.plano == 1 ? QStringLiteral("Conta Contábil")
                                                              : QStringLiteral("Código Empenho"),
                                                 3101);
                click(F_PesquisaGlobal2->B_OK);
            });
            click(linha()->b_empenho);
            empenho = custo().fieldByName(QStringLiteral("CODIGO_EMPENHO")).asString();
            descricao = custo().fieldByName(QStringLiteral("DESCRICAO_EMPENHO")).asString();
            // The second lookup is cancelled, as only its list matters here. It is opened after
            // 3101 was chosen, because the objects listed depend on the commitment in the row.
            QTimer::singleShot(0, [&] {
                objetos = lista("Código");
                click(F_PesquisaGlobal2->B_Cancela);
            });
            click(linha()->b_objeto);
        });
        EXPECT_EQ(empenhos, QString::fromLatin1(c.empenhos));
        EXPECT_EQ(objetos, QString::fromLatin1(c.objetos));
        EXPECT_EQ(empenho, QStringLiteral("3101"));
        EXPECT_EQ(descricao, QStringLiteral("(3101) COMPRA DE GADO"));
    }
}

} // namespace
