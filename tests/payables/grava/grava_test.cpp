// The title editor's value, discount and due-date exits and its save, as the user types and
// clicks them: a stored title against one being inserted, the index and the contract origin,
// the discount and due dates, the save's two checks and the title's save in one unit with its
// distribution.
#include "../fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/U_Titulo_Pagar_Detalhe_Custo.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <shell/error.h>

#include <tests/support/ui_driver.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;
using payablestest::PayablesTest;

// Index 1 is a foreign currency here (the national one is 9): rates 4 on the issue date of the
// stored titles and 5 today; index 2: 2 and 3.
class Grava : public PayablesTest
{
protected:
    // The rates go in before the host is created. The hook on the editor comes last, because
    // editor() reads a global that is set when the host creates its title editor.
    void SetUp() override
    {
        PayablesTest::SetUp();
        exec(QStringLiteral(R"(
UPDATE norva.config_norva SET moeda_nacional = 9;
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DOLAR', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
VALUES (1, TRUNC(sysdate()) - 20, 4), (1, TRUNC(sysdate()), 5),
       (2, TRUNC(sysdate()) - 20, 2), (2, TRUNC(sysdate()), 3);
)"));
        criaHost();
        abre(1);
        // Stands in for the rebuilding of the title's distribution. The counter goes up before the
        // throw, so a failing attempt counts as well, and the tests can expect 1 for success and
        // failure alike.
        editor()->geraCusto = [this] {
            ++regeneracoes;
            if (falha)
                throw shell::Error(QStringLiteral("A distribuição não pôde ser gerada."));
        };
    }
    db::Query &q() { return *host->tituloPagar(); }
    db::Field &f(const char *nome) { return q().fieldByName(QString::fromLatin1(nome)); }
    TF_Titulo_Pagar_Detalhe *editor() { return F_Titulo_Pagar_Detalhe; }
    int armazenados(const QString &onde)
    {
        // Counts through another session, so a title written but not yet committed gives 0. The
        // tests of the save's unit rely on that.
        return emOutraSessaoValor(
                   QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE ") + onde)
            .toInt();
    }
    /// The columns the value step writes, as the row holds them.
    QString valores()
    {
        // The order of the names is the order of the expected strings below, and a null is written
        // as "null" so that it differs from 0. VALOR is left out on purpose of the comparison: on
        // a stored title it changes from the typing while these six must stay as they were.
        QStringList partes;
        for (const char *nome : {"VALOR_TOTAL", "VALOR_TITULO", "VALOR_ATUALIZADO", "VALOR_ABERTO",
                                 "VALOR_CAMBIO", "COTACAO_HOJE"}) {
            const db::Field &c = f(nome);
            partes << QString::fromLatin1(nome).toLower() + QLatin1Char('=') +
                          (c.isNull() ? QStringLiteral("null") : QString::number(c.asFloat()));
        }
        return partes.join(QLatin1Char(' '));
    }
    /// The change command on a stored title, the steps inside the editor.
    void altera(double chave, std::vector<Step> passos)
    {
        // Opens the query on this one title first, since the change command acts on the row the
        // host holds. The last step has to leave the editor, normally with sai(), or the modal
        // call does not return.
        abre(chave);
        duringModal([&] { click(host->botaoAltera()); }, std::move(passos));
    }
    /// The editor's own insert, the steps inside it.
    void novo(std::vector<Step> passos)
    {
        duringModal([&] { editor()->NovoRegistro(&q()); }, std::move(passos));
    }
    void sai()
    {
        // Drops the row's changes before the editor is cancelled and closed, so nothing a case
        // typed reaches the table and the next case starts from the same stored titles.
        q().cancel();
        editor()->Cancela();
        editor()->close();
    }
    // Gives nullptr when no widget of the application has the focus.
    QWidget *focado() { return QApplication::focusWidget(); }
    /// Empties what the edit shows, as select all and Delete.
    static void apaga(ui::DBEdit *edit)
    {
        focus(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    static void digita(ui::DBEdit *edit, const char *texto)
    {
        // An empty text takes the path of a user who selects all and presses Delete; other text is
        // retyped over the old.
        if (*texto)
            retype(edit, QString::fromLatin1(texto));
        else
            apaga(edit);
    }

    // Counts the calls of the distribution hook. Tests set it back to 0 just before the action
    // they measure, because filling the row may call the hook too.
    int regeneracoes = 0;
    // Makes the hook throw while it is true.
    bool falha = false;
};

TEST_F(Grava, TheValueExitOnAStoredTitleAndOnOneBeingInserted)
{
    struct Case
    {
        const char *what;
        double chave; // 0: a new title
        int indice;
        const char *origem;
        QVariant cambioDigitado; // the row's exchange value before the value is typed
        const char *esperado;    // nullptr: as before the typing
        bool fechamento = false; // the exchange-closing value left instead of the value
    };
    // With 200 typed, index 1 expects 200 x 5 = 1000 in valor_total and valor_atualizado, and
    // index 2 expects 200 x 3 = 600 in valor_titulo and valor_atualizado, both at today's rate.
    // The two rate columns expect the rate of the issue date, 4 or 2, also in cotacao_hoje. A
    // contract title keeps the 2.75 it already had in valor_cambio.
    const Case cases[] = {
        {"stored title", 9001, 1, "D", {}, nullptr},
        {"new, index 1",
         0,
         1,
         "D",
         {},
         "valor_total=1000 valor_titulo=200 valor_atualizado=1000 valor_aberto=200 "
         "valor_cambio=4 cotacao_hoje=4"},
        {"new, another index",
         0,
         2,
         "D",
         {},
         "valor_total=200 valor_titulo=600 valor_atualizado=600 valor_aberto=200 "
         "valor_cambio=2 cotacao_hoje=2"},
        {"new contract title keeps its exchange value", 0, 2, "T", 2.75,
         "valor_total=200 valor_titulo=600 valor_atualizado=600 valor_aberto=200 "
         "valor_cambio=2.75 cotacao_hoje=2"},
        {"new, the exchange-closing value left",
         0,
         2,
         "D",
         {},
         "valor_total=200 valor_titulo=600 valor_atualizado=600 valor_aberto=200 "
         "valor_cambio=2 cotacao_hoje=2",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        regeneracoes = 0;
        QStringList saidas;
        QString antes, depois;
        const Step passo = [&] {
            // Replaces the exits of the two percentage edits by recorders. The value step is
            // expected to call them itself, first the fine and then the interest, with the value
            // edit as sender even when another edit was the one left.
            editor()->dbMultaPerc->onExit = [&](QObject *s) {
                saidas << QStringLiteral("multa:") + s->objectName();
            };
            editor()->dbMoraPerc->onExit = [&](QObject *s) {
                saidas << QStringLiteral("mora:") + s->objectName();
            };
            if (c.chave == 0) {
                preencheTitulo();
                f("CODIGO_INDICE").setValue(c.indice);
                f("ORIGEM").setValue(QString::fromLatin1(c.origem));
                // An issue date 20 days back has rates other than today's (4 against 5, 2 against
                // 3), so the expected strings show which date each column took its rate from.
                f("DATA_EMISSAO").setValue(QDateTime(hoje().addDays(-20), QTime(0, 0)));
                f("VALOR_CAMBIO").setValue(c.cambioDigitado);
            }
            // Taken once the row is filled and before anything is typed, as the state a stored
            // title must still have afterwards.
            antes = valores();
            // A second reset, so that calls made while the row was being filled do not count.
            regeneracoes = 0;
            if (c.fechamento) {
                // The value goes straight into the field, so its own exit does not run and the
                // columns can come only from leaving the exchange-closing edit. The panel is made
                // visible because that edit must be able to take the typing.
                f("VALOR").setValue(200);
                editor()->pnlFechamentoCambio->setVisible(true);
                retype(editor()->DBEdit3, QStringLiteral("150"));
            } else {
                retype(editor()->DBEdit7, QStringLiteral("200"));
            }
            // Moving the focus away is what runs the exit of the edit just typed into.
            focus(editor()->DBEdit11);
            EXPECT_EQ(f("VALOR").asFloat(), 200);
            // Read before sai(), which cancels the row and would take these values away.
            depois = valores();
            sai();
        };
        if (c.chave == 0)
            novo({passo});
        else
            altera(c.chave, {passo});
        // One rebuild for one exit, on a stored title as well, although its columns stay
        // unchanged.
        EXPECT_EQ(regeneracoes, 1);
        EXPECT_EQ(saidas,
                  QStringList({QStringLiteral("multa:DBEdit7"), QStringLiteral("mora:DBEdit7")}));
        EXPECT_EQ(depois, c.esperado ? QString::fromLatin1(c.esperado) : antes);
    }
}

TEST_F(Grava, TheDueDateExitAgainstTheDiscountDate)
{
    struct Case
    {
        const char *what;
        int vencimento; // days from today; <0: emptied
        int desconto;   // days from today
        bool mensagem;
        bool descontoFica;
    };
    // The limit is the due date itself: with the title due in 5 days, a discount date in 4 or 5
    // days stays and one in 6 days is refused.
    const Case cases[] = {
        {"discount date equal to the due date", 5, 5, false, true},
        {"discount date earlier", 5, 4, false, true},
        {"discount date one day after the due date", 5, 6, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariant descontoArmazenado;
        QWidget *foco = nullptr;
        altera(9001, {[&] {
                   // the discount date already on the title (leaving the discount's own edit
                   // would check it against the due date as it stands)
                   focus(editor()->DBEdit11);
                   // Enabled by hand so that the exit can put the focus on it in the refused case;
                   // a disabled widget does not take focus.
                   editor()->DBDateEdit4->setEnabled(true);
                   f("DATA_DESCONTO").setValue(QDateTime(hoje().addDays(c.desconto), QTime(0, 0)));
                   // Typed as eight digits without separators, day first, so the 5th of March 2030
                   // would be 05032030.
                   typeInto(editor()->DBDateEdit3,
                            hoje().addDays(c.vencimento).toString(QStringLiteral("ddMMyyyy")));
                   // Announced before the focus moves, because the message opens inside the exit.
                   if (c.mensagem)
                       dialogs().expectMessage(
                           ui::MessageKind::Information, ui::ModalResult::Ok,
                           QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser "
                                          "maior que a Data de Vencimento do Título!"));
                   focus(editor()->DBEdit11);
                   // Focus and field are read while the editor is still open and the row
                   // uncancelled; after sai() neither would tell anything.
                   foco = focado();
                   descontoArmazenado = f("DATA_DESCONTO").value();
                   sai();
               }});
        dialogs().verifyAllShown();
        if (c.descontoFica) {
            EXPECT_EQ(descontoArmazenado.toDate(), hoje().addDays(c.desconto));
            EXPECT_EQ(foco, editor()->DBEdit11);
        } else {
            // The refusal empties the discount date and leaves the typed due date alone, and the
            // focus goes to the discount date for a new entry instead of to the edit asked for.
            EXPECT_TRUE(descontoArmazenado.isNull());
            EXPECT_EQ(foco, editor()->DBDateEdit4);
        }
    }
}

TEST_F(Grava, AnEmptyDueDateKeepsTheFocusUntilADateIsGiven)
{
    QWidget *foco = nullptr;
    QVariant vencimento;
    altera(9001, {[&] {
               apaga(editor()->DBDateEdit3);
               dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                       QStringLiteral("Atenção! Informe a data de vencimento! "));
               focus(editor()->DBEdit11);
               // Lets events queued by the exit run, so the focus read next is the one the user
               // would end up with.
               QApplication::processEvents();
               foco = focado();
               // Checked here and not after the dialog, to prove the message came from the empty
               // date. The second exit, with a date given, has no message announced.
               dialogs().verifyAllShown();
               typeInto(editor()->DBDateEdit3,
                        hoje().addDays(3).toString(QStringLiteral("ddMMyyyy")));
               focus(editor()->DBEdit11);
               vencimento = f("DATA_VENCIMENTO").value();
               sai();
           }});
    EXPECT_EQ(foco, editor()->DBDateEdit3);
    EXPECT_EQ(vencimento.toDate(), hoje().addDays(3));
}

TEST_F(Grava, TheDiscountKindExitKeepsTheTwoDiscountsApart)
{
    struct Case
    {
        const char *what;
        double desconto;
        double diario;
        bool dataHabilitada;
        double diarioDepois;
        bool dataFica;
    };
    // Both rows start with a daily discount of 2 and a discount date of today. A discount of 5
    // turns the daily one to 0 and keeps the date; a discount of 0 keeps the daily 2 and empties
    // the date.
    const Case cases[] = {
        {"a discount up to a date clears the daily one", 5, 2, true, 0, true},
        {"no discount: no discount date, on to the daily discount", 0, 2, false, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool habilitada = false;
        QWidget *foco = nullptr;
        // Starts at a value neither case expects, so a step that did not run would fail the
        // comparison.
        double diario = -1;
        QVariant data;
        altera(9001, {[&] {
                   f("DESCONTO").setValue(c.desconto);
                   f("DESCONTO_DIARIO").setValue(c.diario);
                   f("DATA_DESCONTO").setValue(QDateTime(hoje(), QTime(0, 0)));
                   editor()->DBComboBox1->setEnabled(true);
                   // Entering and leaving the combo without choosing anything is enough, since the
                   // rule hangs on its exit and reads the discount fields set above.
                   focus(editor()->DBComboBox1);
                   focus(editor()->DBEdit11);
                   habilitada = editor()->DBDateEdit4->isEnabled();
                   foco = focado();
                   diario = f("DESCONTO_DIARIO").asFloat();
                   data = f("DATA_DESCONTO").value();
                   sai();
               }});
        EXPECT_EQ(habilitada, c.dataHabilitada);
        // The exit overrides the edit asked for with focus(): it goes to the discount date when
        // that is enabled, else to the daily discount. The casts give both branches one common
        // type.
        EXPECT_EQ(foco, c.dataHabilitada ? static_cast<QWidget *>(editor()->DBDateEdit4)
                                         : static_cast<QWidget *>(editor()->DBEdit16));
        EXPECT_EQ(diario, c.diarioDepois);
        EXPECT_EQ(data.isNull(), !c.dataFica);
    }
}

TEST_F(Grava, TheSaveButtonRefusesATitleWithoutNumberOrSpecies)
{
    struct Case
    {
        const char *what;
        const char *numero;
        const char *especie;  // "": refused by the species exit
        const char *mensagem; // nullptr: saved and closed
    };
    // The case that stores a title comes last. The table is not emptied between cases, so a stored
    // title before the refused ones would break their expected count of 0.
    const Case cases[] = {
        {"no number", "", "DUP", "Numero do Titulo Precisa Ser Preenchido !"},
        {"no species", "5501", "",
         "Espécie de Título não permitida para o usuário! Por favor, verifique!"},
        {"both", "5502", "DUP", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool aberto = false;
        novo({[&] {
            preencheTitulo();
            editor()->DBEdit1->setEnabled(true);
            editor()->DBEdit15->setEnabled(true);
            digita(editor()->DBEdit1, c.numero);
            // The allowed species is typed in each case, so its exit passes without a message. The
            // case without species empties the field afterwards, leaving the save's own check as
            // the one that speaks.
            retype(editor()->DBEdit15, QStringLiteral("DUP"));
            focus(editor()->DBEdit11);
            // what the species exit leaves of a species the user may not use
            if (!*c.especie)
                f("CODIGO_ESPECIE").clear();
            focus(editor()->DBEdit11);
            if (c.mensagem)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.mensagem));
            click(editor()->B_Grava);
            // A refused save leaves the editor open, and then the step must leave it itself; a
            // successful save has already closed it.
            aberto = editor()->isVisible();
            if (aberto)
                sai();
        }});
        dialogs().verifyAllShown();
        EXPECT_EQ(aberto, c.mensagem != nullptr);
        // Keys 9001 to 9007 are the fixture's titles, so whatever lies outside that range was
        // stored by this test.
        EXPECT_EQ(armazenados(QStringLiteral("sequencial_titulo_pagar NOT BETWEEN 9001 AND 9007")),
                  c.mensagem ? 0 : 1);
    }
    // Species 10 is DUP, and 100 is the amount preencheTitulo gives, so the row was stored with
    // what was typed and filled.
    EXPECT_EQ(armazenados(QStringLiteral("numero_titulo = '5502' AND sequencial_especie_titulo = "
                                         "10 AND valor = 100")),
              1);
}

// A title only shown (the row in browse) is put into edit and saved: its post rules run (an empty
// payment modality becomes "00").
TEST_F(Grava, TheSaveButtonOnATitleOnlyShownPostsIt)
{
    abre(9001);
    // Starts as open, so the test fails if the step does not run.
    bool aberto = true;
    // Shown directly and not by the change command, which keeps the row in browse; the first check
    // in the step confirms this before the save is clicked.
    duringModal([&] { editor()->showModal(); }, {[&] {
                    EXPECT_EQ(q().state(), db::DataSetState::Browse);
                    click(editor()->B_Grava);
                    aberto = editor()->isVisible();
                    // Closes an editor the save left open, so that a failure ends the modal call
                    // instead of blocking it.
                    if (aberto)
                        editor()->close();
                }});
    dialogs().verifyAllShown();
    EXPECT_FALSE(aberto);
    EXPECT_EQ(armazenados(QStringLiteral("sequencial_titulo_pagar = 9001 AND valor = 100 AND "
                                         "modalidade_pagamento = '00'")),
              1);
}

// The distribution button saves the title first: the title and its rebuilt distribution are one
// unit, and inside a save already under way they are that save's.
TEST_F(Grava, TheTitlesOwnSaveIsOneUnitWithItsDistribution)
{
    struct Case
    {
        const char *what;
        bool falha;
        bool unidadeExterna; // a save under way that is then rolled back
        int armazenado;
    };
    // The outcomes differ in what is committed: 1 title when both parts succeed, 0 when the
    // distribution throws after the title was written, and 0 when the surrounding save is undone.
    const Case cases[] = {
        {"saved with its distribution", false, false, 1},
        {"a failing distribution leaves nothing", true, false, 0},
        {"joined to a save rolled back", false, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVariant chave;
        bool linhaAberta = false;
        db::DataSetState estado = db::DataSetState::Inactive;
        bool pendente = false;
        // The steps follow the dialogs: the first runs in the title editor and saves, the second
        // meets the distribution line if one was opened, and the third is back in the title
        // editor.
        novo({[&] {
                  preencheTitulo();
                  // Kept now, while the row is still in insert, to look the title up after the row
                  // has been cancelled.
                  chave = f("SEQUENCIAL_TITULO_PAGAR").value();
                  editor()->b_adiciona->setEnabled(true);
                  QTabBar *abas = editor()->PageControl1->tabBar();
                  QTest::mouseClick(abas, Qt::LeftButton, {},
                                    abas->tabRect(editor()->TabSheet2->pageIndex()).center());
                  regeneracoes = 0;
                  // Switched on as late as this so that rebuilds during the filling and the tab
                  // change still succeed.
                  falha = c.falha;
                  if (c.unidadeExterna) {
                      // A save of the caller's around the editor's own. It is left without being
                      // confirmed, so going out of the block undoes what Gravar wrote.
                      db::SaveScope unidade(*database);
                      editor()->Gravar(&q());
                      // Seen from another session the title must still be absent here. A save that
                      // committed by itself inside the outer one would give 1.
                      EXPECT_EQ(armazenados(QStringLiteral("sequencial_titulo_pagar = ") +
                                            chave.toString()),
                                0);
                      return;
                  }
                  if (c.falha)
                      dialogs().expectMessage(
                          ui::MessageKind::Error, ui::ModalResult::Ok,
                          QStringLiteral("A distribuição não pôde ser gerada."));
                  click(editor()->b_adiciona);
              },
              [&] {
                  // the distribution line, when the title was saved
                  linhaAberta = F_Titulo_Pagar_Detalhe_Custo->isVisible();
                  // After a failed or undone save no line was opened, and there is nothing to
                  // cancel.
                  if (linhaAberta) {
                      editor()->Q_Custo_Titulo_Pagar->cancel();
                      F_Titulo_Pagar_Detalhe_Custo->close();
                  }
              },
              [&] {
                  estado = q().state();
                  pendente = q().updatesPending();
                  // Switched off before leaving, so a rebuild on the way out cannot raise a
                  // message nobody announced.
                  falha = false;
                  sai();
              }});
        dialogs().verifyAllShown();
        EXPECT_EQ(regeneracoes, 1);
        EXPECT_EQ(armazenados(QStringLiteral("sequencial_titulo_pagar = ") + chave.toString()),
                  c.armazenado);
        // back to edit; a title not stored is still to be inserted
        EXPECT_EQ(estado, db::DataSetState::Edit);
        // An undone save must leave the row's update pending, so that saving again still inserts
        // the title; a stored title has nothing left to write.
        EXPECT_EQ(pendente, c.armazenado == 0);
        EXPECT_EQ(linhaAberta, !c.falha && !c.unidadeExterna);
    }
}

} // namespace
