// The title editor as the user drives it from the host's change command: its screen, the close
// and its save question, the instalment command, the distribution and modality buttons, and a
// view-only opening that must leave the database as it was.
#include "fixture.h"

#include <payables/U_GerarParcelasContasPagar.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/U_Titulo_Pagar_Detalhe_Anexos.h>
#include <payables/U_Titulo_Pagar_Detalhe_Custo.h>
#include <payables/U_Titulo_Pagar_Detalhe_Modalidade.h>
#include <payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbcontrol.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>

#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using payablestest::PayablesTest;
using ui::test::click;
using ui::test::duringModal;
using ui::test::pressKey;
using ui::test::retype;
using ui::test::typeInto;

// A test that shows the editor prepares its rows, opens a title on a fresh host and drives the
// modal form through steps given to duringModal(). Results are then read from another session, so
// only what was committed counts.
class TituloDetalhe : public PayablesTest
{
protected:
    // Reads the global at each call instead of keeping a copy, so a step that runs after
    // abreTitulo() has built a new host gets the editor in use now.
    TF_Titulo_Pagar_Detalhe *editor() { return F_Titulo_Pagar_Detalhe; }
    db::Query &q() { return *host->Q_TituloPagar; }

    /// A fresh host on the title key; the change command then shows the editor.
    void abreTitulo(double chave)
    {
        criaHost();
        abre(chave);
    }

    /// Clicks the tab as the user does.
    void clicaAba(ui::TabSheet *aba)
    {
        // The click goes to the middle of the tab's rectangle, so the tab must be visible. A
        // failed ASSERT leaves only this helper; the calling step goes on with the wrong page.
        QTabBar *tabs = editor()->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(aba->pageIndex()).center());
        ASSERT_EQ(editor()->PageControl1->activePage(), aba);
    }

    /// The bank number of the title as committed.
    QString numeroBanco(int chave)
    {
        // A NULL bank number gives an empty string, which is what the due-term test expects for a
        // title whose number was never stored.
        return emOutraSessaoValor(QStringLiteral("SELECT numero_titulo_banco FROM "
                                                 "norva_fin.titulo_pagar WHERE "
                                                 "sequencial_titulo_pagar = %1")
                                      .arg(chave))
            .toString();
    }

    /// Every row of the module's schemas as committed, one digest per table.
    QString banco()
    {
        // The table list comes from the catalogue, so a new table in these schemas is covered
        // without a change here. Views are left out by the BASE TABLE condition, and the fixed
        // order lets two results be compared as plain text.
        const QStringList tabelas =
            emOutraSessaoValor(
                QStringLiteral("SELECT string_agg(table_schema || '.' || table_name, ',' ORDER BY "
                               "table_schema, table_name) FROM information_schema.tables WHERE "
                               "table_schema LIKE 'norva%' ESCAPE '' AND table_type = 'BASE "
                               "TABLE'"))
                .toString()
                .split(QLatin1Char(','));
        QStringList partes;
        // Each row is cast to text and the texts are sorted before they are joined and hashed, so
        // the digest does not depend on the order in which the server returns the rows. COALESCE
        // gives an empty table the digest of an empty string instead of NULL. With one line per
        // table, a failed comparison names the table that changed.
        for (const QString &t : tabelas)
            partes << t + QLatin1Char('=') +
                          emOutraSessaoValor(
                              QStringLiteral("SELECT md5(COALESCE(string_agg(CAST(x AS TEXT), "
                                             "'|' ORDER BY CAST(x AS TEXT)), '')) FROM %1 x")
                                  .arg(t))
                              .toString();
        return partes.join(QLatin1Char('\n'));
    }
};

// One line per named control: its class, name, caption, field or columns, and what is hidden or
// disabled, indented under its parent; the pages in their order, the menus with their items.
void descreve(QObject *o, int nivel, QStringList &linhas);

// Works in mutual recursion with descreve(): this function writes the line for one object and
// decides whether and at what depth its children follow, and descreve() walks those children. The
// order of the tests matters, because menu items and menus are handled before everything that is
// not a widget is dropped.
void descreveFilho(QObject *filho, int nivel, QStringList &linhas)
{
    // Two spaces per level, so a control at level 2 is indented by four.
    const QString recuo(nivel * 2, QLatin1Char(' '));
    const QString nome = filho->objectName();
    if (auto *item = qobject_cast<ui::MenuItem *>(filho)) {
        linhas << recuo + QStringLiteral("TMenuItem %1 \"%2\" %3")
                              .arg(nome, item->caption(),
                                   item->shortcut().toString(QKeySequence::PortableText));
        return;
    }
    if (auto *menu = qobject_cast<ui::PopupMenu *>(filho)) {
        linhas << recuo + QStringLiteral("TPopupMenu ") + nome;
        descreve(menu, nivel + 1, linhas);
        return;
    }
    auto *w = qobject_cast<QWidget *>(filho);
    // Objects that are neither menus nor widgets, such as actions and layouts, have no line. A
    // child that is a window of its own is also left out, since it is a separate form and not part
    // of this one's layout.
    if (!w || w->isWindow())
        return;
    ui::Control *c = ui::control(w);
    // Unnamed widgets, Qt's internal ones and those that are not controls get no line, but their
    // children are still visited at the same level. A named control inside such a container is
    // thus listed under its nearest named parent.
    if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")) || !c) {
        descreve(filho, nivel, linhas);
        return;
    }
    QString linha = recuo + QString::fromLatin1(c->vclClass()) + QLatin1Char(' ') + nome;
    if (!c->caption().isEmpty())
        linha += QStringLiteral(" \"%1\"").arg(c->caption());
    // A data control that is bound to no field gets no brackets, which makes a lost binding
    // visible as a change in the golden text.
    if (auto *d = dynamic_cast<ui::DBControl *>(w); d && !d->dataField().isEmpty())
        linha += QStringLiteral(" [%1]").arg(d->dataField());
    QStringList colunas;
    // The two grid classes are not reached by one cast, so each has its own loop; both fill the
    // same list and produce the same notation.
    if (auto *g = qobject_cast<ui::DBGrid *>(w))
        for (ui::GridColumn *col : g->columns())
            colunas << col->fieldName() + QLatin1Char(':') + col->caption();
    if (auto *g = qobject_cast<ui::GridTableView *>(w))
        for (ui::GridColumn *col : g->columns())
            colunas << col->fieldName() + QLatin1Char(':') + col->caption();
    if (!colunas.isEmpty())
        linha += QStringLiteral(" {%1}").arg(colunas.join(QStringLiteral(", ")));
    if (auto *r = qobject_cast<ui::RadioGroup *>(w))
        linha += QStringLiteral(" items(%1)").arg(r->items().join(QLatin1Char('|')));
    auto *aba = qobject_cast<ui::TabSheet *>(w);
    // A page that is not the active one is hidden in Qt's sense although its tab can be seen, so a
    // sheet is judged by its tab. For the rest isHidden() is used and not isVisible(), which would
    // be false for every control because the form is not shown in this test.
    if (aba ? !aba->tabVisible() : w->isHidden())
        linha += QStringLiteral(" hidden");
    if (!ui::ownEnabled(w))
        linha += QStringLiteral(" disabled");
    linhas << linha;
    // The pages are taken from sheets() and not from the children, and the early return keeps them
    // from being listed a second time through the generic walk.
    if (auto *pc = qobject_cast<ui::PageControl *>(w)) {
        for (ui::TabSheet *s : pc->sheets())
            descreveFilho(s, nivel + 1, linhas);
        return;
    }
    descreve(filho, nivel + 1, linhas);
}

void descreve(QObject *o, int nivel, QStringList &linhas)
{
    for (QObject *filho : o->children())
        descreveFilho(filho, nivel, linhas);
}

TEST_F(TituloDetalhe, TheFormWithEveryTabAndControl)
{
    // No title is opened and the form is never shown, so the text describes the editor as it is
    // built, before any show applies its locks.
    criaHost();
    TF_Titulo_Pagar_Detalhe *e = editor();
    // The first line carries the form's name, caption and size, so a change of the window's
    // dimensions alone also fails the comparison.
    QStringList linhas{QStringLiteral("%1 \"%2\" %3x%4")
                           .arg(e->objectName(), e->caption())
                           .arg(e->width())
                           .arg(e->height())};
    descreve(e, 1, linhas);
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("payables"),
                                     QStringLiteral("titulo_detalhe_form"),
                                     linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')));
}

// The editor as "Altera" shows an open title: every control laid out at its size and on a
// 1024x768 screen, and its look against the reference (dates fixed: the look does not follow the
// day).
TEST_F(TituloDetalhe, TheEditorOnScreen)
{
    exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET data_emissao = DATE '2026-03-02', "
                        "data_vencimento = DATE '2026-03-30', data_criacao = TIMESTAMP "
                        "'2026-03-02 08:15:00' WHERE sequencial_titulo_pagar = 9001"));
    abreTitulo(9001);
    duringModal([&] { click(host->botaoAltera()); }, {[&] {
                    TF_Titulo_Pagar_Detalhe *e = editor();
                    // The steps below read and photograph the form, which makes sense only once it
                    // is on screen; the assertion leaves this step if it is not.
                    ASSERT_TRUE(e->isVisible());
                    ui::test::expectLaidOut(e, QStringLiteral("the title editor"));
                    // the caret of the focused edit drawn whatever the moment of the grab
                    // the day's quote is dated today
                    e->DBText32->setText(
                        e->DBText32->text().replace(hoje().toString(QStringLiteral("dd/MM/yyyy")),
                                                    QStringLiteral("dd/mm/aaaa")));
                    // The flash time belongs to the whole application, so it is kept here and put
                    // back after the picture; otherwise the carets of later tests would stop
                    // blinking.
                    const int flash = QApplication::cursorFlashTime();
                    QApplication::setCursorFlashTime(0);
                    ui::test::expectLooksLike(e, QStringLiteral("payables"),
                                              QStringLiteral("titulo_detalhe"));
                    QApplication::setCursorFlashTime(flash);
                    click(e->B_Sair);
                }});
}

TEST_F(TituloDetalhe, TheFiveSubFormsWithTheirOwnersLiveAsLongAsTheEditor)
{
    criaHost();
    struct Sub
    {
        // A QPointer turns null by itself when its form is destroyed, so the deletion can be
        // checked without touching a dangling pointer.
        QPointer<ui::Form> form;
        const char *name;
        QWidget *owner;
    };
    // Only the modality form has the editor as its parent widget. The other four have none, so
    // Qt's parent-child deletion through the editor does not cover them and their end has to be
    // checked separately.
    const Sub subs[] = {
        {F_Titulo_Pagar_Detalhe_Custo, "F_Titulo_Pagar_Detalhe_Custo", nullptr},
        {F_Titulo_Pagar_Detalhe_Modalidade, "F_Titulo_Pagar_Detalhe_Modalidade", editor()},
        {F_GerarParcelasContasPagar, "F_GerarParcelasContasPagar", nullptr},
        {F_Titulo_Pagar_Detalhe_Ocorrencia, "F_Titulo_Pagar_Detalhe_Ocorrencia", nullptr},
        {F_Titulo_Pagar_Detalhe_Anexos, "F_Titulo_Pagar_Detalhe_Anexos", nullptr},
    };
    for (const Sub &s : subs) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.form.isNull());
        EXPECT_EQ(s.form->objectName(), QString::fromLatin1(s.name));
        EXPECT_EQ(s.form->parentWidget(), s.owner);
    }
    delete host;
    // Cleared at once, so that nothing that runs later uses or deletes the host a second time.
    host = nullptr;
    // No event loop runs here, so forms released through deleteLater() would still exist; this
    // call carries out those deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const Sub &s : subs)
        EXPECT_TRUE(s.form.isNull()) << s.name;
    // The globals must be reset along with the forms, because code that tests them for null would
    // otherwise reach a deleted form.
    EXPECT_EQ(F_Titulo_Pagar_Detalhe_Custo, nullptr);
    EXPECT_EQ(F_Titulo_Pagar_Detalhe_Modalidade, nullptr);
    EXPECT_EQ(F_GerarParcelasContasPagar, nullptr);
    EXPECT_EQ(F_Titulo_Pagar_Detalhe_Ocorrencia, nullptr);
    EXPECT_EQ(F_Titulo_Pagar_Detalhe_Anexos, nullptr);
}

TEST_F(TituloDetalhe, TheCloseAsksOnlyForAChangeAndNoStoresNothing)
{
    struct Case
    {
        const char *what;
        const char *digitado; // typed into the bank number; nullptr: nothing typed
        // The answers are given in order, one for each press of the exit button, so the case with
        // Cancel and then No presses it twice.
        std::vector<ui::ModalResult> respostas;
        bool naoGravou;
        const char *armazenado;
    };
    const Case cases[] = {
        {"unchanged", nullptr, {}, false, "."},
        {"changed, No", "777", {ui::ModalResult::No}, true, "."},
        {"changed, Yes", "777", {ui::ModalResult::Yes}, false, "777"},
        {"changed, Cancel keeps it open, then No",
         "777",
         {ui::ModalResult::Cancel, ui::ModalResult::No},
         true,
         "."},
    };
    for (const Case &c : cases) {
        // Every round begins from the same stored dot, because the case answered with Yes leaves
        // 777 behind.
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET numero_titulo_banco = '.' WHERE "
                            "sequencial_titulo_pagar = 9001"));
        abreTitulo(9001);
        bool fechou = false;
        std::vector<ui::test::Step> passos;
        // The first step only types. The closing steps are added according to the answers, so the
        // Cancel and No case has three steps in all and the unchanged case two.
        passos.push_back([&] {
            ASSERT_TRUE(editor()->AtivaOuDesativa);
            if (c.digitado)
                retype(editor()->DBEdit11, QString::fromLatin1(c.digitado));
        });
        // The index is captured by value because the step runs after this loop has ended. The case
        // itself may be captured by reference, as it lives until the modal call returns.
        for (size_t i = 0; i < c.respostas.size(); ++i)
            passos.push_back([&, i] {
                dialogs().expectMessage(ui::MessageKind::Confirmation, c.respostas[i],
                                        QStringLiteral("Dados alterados. Deseja gravar o "
                                                       "registro?"));
                click(editor()->B_Sair);
                if (c.respostas[i] == ui::ModalResult::Cancel) {
                    EXPECT_TRUE(editor()->isVisible());
                }
            });
        // Without a change no question is announced, and a single press of the button has to close
        // the editor.
        if (c.respostas.empty())
            passos.push_back([&] { click(editor()->B_Sair); });
        duringModal(
            [&] {
                click(host->botaoAltera());
                // Read after the click has returned, when the modal editor is over and its
                // visibility is final.
                fechou = !editor()->isVisible();
            },
            passos);
        EXPECT_TRUE(fechou);
        // Set only when the user gave up a change: an unchanged title and a stored one both leave
        // it false.
        EXPECT_EQ(editor()->nao_gravou, c.naoGravou);
        EXPECT_EQ(q().state(), db::DataSetState::Browse);
        EXPECT_EQ(numeroBanco(9001), QString::fromLatin1(c.armazenado));
    }
}

// The minimum days count only while updates are still pending after the question, which a user
// who may update never leaves: a user who may not, with a posted change, reaches the refusal.
TEST_F(TituloDetalhe, TheDueTermCheckRefusesTheCloseOfAPendingTitleDueTooSoon)
{
    // The key 7 ties the company's parameters to the commitment minimums that the second case
    // inserts with the same id_parametro.
    exec(QStringLiteral(R"(
UPDATE norva_fin.parametros SET dias_minimo_vencimento = 30, id_parametro = 7 WHERE codigo_empresa = 1;
)"));
    struct Case
    {
        const char *what;
        int local;       // CODIGO_EMPRESA_LOCAL of the title
        const char *sql; // the commitment minimums
        bool recusa;
    };
    // With 20 days left, the company's minimum of 30 refuses the close. A commitment minimum of 10
    // takes its place and lets the same title through, as 20 is enough for 10. In the third case
    // the local company is 2, which has no minimum, so nothing is checked.
    const Case cases[] = {
        {"20 days against a minimum of 30", 1, "", true},
        {"a commitment minimum of 10 wins", 1,
         "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
         "sequencial_titulo_pagar, codigo_empenho, valor) VALUES (1, 9001, 55, 100); INSERT INTO "
         "norva_fin.parametros_empenho (id_parametro, codigo_empenho, dias_minimo_vencimento) "
         "VALUES (7, 55, 10)",
         false},
        {"a company without a minimum", 2, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The deletes come first, so each case has only its own commitment rows; an empty text
        // leaves the title without any.
        exec(QStringLiteral("DELETE FROM norva_fin.parametros_empenho; DELETE FROM "
                            "norva_fin.custo_titulo_pagar; UPDATE norva_fin.titulo_pagar SET "
                            "codigo_empresa_local = %1 WHERE sequencial_titulo_pagar = 9001; %2")
                 .arg(c.local)
                 .arg(QString::fromLatin1(c.sql)));
        abreTitulo(9001);
        // Set by hand because the title is opened through ConsultaRegistro() here and not through
        // the change command.
        editor()->AtivaOuDesativa = true;
        q().edit();
        q().fieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).setValue(QStringLiteral("1"));
        q().post(); // pending in the cache, the row itself no longer modified
        bool recusou = false;
        duringModal([&] { editor()->ConsultaRegistro(&q()); }, {[&] {
                        editor()->NO_Update = true; // no question: the user may not update
                        if (c.recusa)
                            dialogs().expectMessage(ui::MessageKind::Information,
                                                    ui::ModalResult::Ok,
                                                    QStringLiteral("O prazo de vencimento deve "
                                                                   "ser maior que 30 dias!"));
                        click(editor()->B_Sair);
                        // Closing is the only visible outcome, so an editor still on screen after
                        // the click means that the close was refused.
                        recusou = editor()->isVisible();
                        if (recusou) {
                            EXPECT_EQ(editor()->PageControl1->activePage(), editor()->TabSheet1);
                            // The refusal applies only while an update is pending. Dropping it
                            // lets the second click close the editor, without which the modal call
                            // would not return.
                            q().cancelUpdates();
                            click(editor()->B_Sair);
                        }
                    }});
        EXPECT_EQ(recusou, c.recusa);
        // The typed 1 is not stored in any case, including those in which the close went through.
        EXPECT_EQ(numeroBanco(9001), QString());
    }
}

TEST_F(TituloDetalhe, TheInstalmentCommand)
{
    struct Case
    {
        const char *what;
        const char *valor; // typed into the value edit
        qint64 devolvida;  // v_new_sequencial of the instalment form
        int reaberta;      // the key the host shows afterwards; 0: the form is not shown
    };
    const Case cases[] = {
        {"no value", "", 0, 0},
        {"nothing generated: the current title", "150", 0, 9001},
        {"the key the form returned", "150", 9002, 9002},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The later cases store 150, so the value goes back to 100 each time. The original due
        // date is fixed at five days from today for the check of the date edit.
        exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET valor = 100, "
                            "data_vencimento_original = TRUNC(sysdate()) + 5 WHERE "
                            "sequencial_titulo_pagar = 9001"));
        abreTitulo(9001);
        bool mostrou = false;
        // There are three steps: type the value and click, deal with the instalment form, and
        // check the editor afterwards. In the case without a value no form comes up and the second
        // step does nothing.
        duringModal([&] { click(host->botaoAltera()); },
                    {[&] {
                         // Enabled by hand, so the command can be clicked whatever the locks
                         // applied at the show decided.
                         editor()->b_parcela->setEnabled(true);
                         retype(editor()->DBEdit7, QString::fromLatin1(c.valor));
                         if (!*c.valor) // the selected value deleted
                             pressKey(editor()->DBEdit7, Qt::Key_Delete);
                         if (c.reaberta == 0)
                             dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                                     QStringLiteral("Valor deve ser digitado !"));
                         click(editor()->b_parcela);
                     },
                     [&] {
                         TF_GerarParcelasContasPagar *p = F_GerarParcelasContasPagar;
                         if (c.reaberta != 0) {
                             mostrou = p->isVisible();
                             EXPECT_EQ(p->Edit1->text(), QStringLiteral("1"));
                             // The form must start from the value just typed, 150, and not from
                             // the stored 100.
                             EXPECT_EQ(p->Label7->text(), QStringLiteral("150,00"));
                             EXPECT_EQ(p->cxDateEdit1->date(), hoje().addDays(5));
                             EXPECT_EQ(p->AdrockRadioGroup1->itemIndex(), 2);
                             EXPECT_TRUE(p->Label5->isHidden() && p->Label6->isHidden() &&
                                         p->Label8->isHidden());
                             // Stands in for the generation: the form is closed at once with this
                             // key, so no instalments are created, and 0 means that none were
                             // generated.
                             p->v_new_sequencial = c.devolvida;
                             p->close();
                         }
                     },
                     [&] {
                         if (c.reaberta == 0) {
                             EXPECT_FALSE(F_GerarParcelasContasPagar->isVisible());
                             EXPECT_EQ(QApplication::focusWidget(), editor()->DBEdit4);
                             EXPECT_EQ(editor()->gerou_parcela, 0);
                             // Drops the unfinished edit, so that the exit button has no change to
                             // ask about.
                             q().cancel();
                         } else {
                             // After the instalments the host shows a single title, the one with
                             // the returned key or the current one when the key is 0, and it is
                             // open for editing again.
                             EXPECT_EQ(chaves(), QList<int>{c.reaberta});
                             EXPECT_EQ(q().state(), db::DataSetState::Edit);
                             EXPECT_EQ(editor()->gerou_parcela, 1);
                             EXPECT_EQ(editor()->PageControl1->activePage(), editor()->TabSheet1);
                         }
                         click(editor()->B_Sair);
                     }});
        EXPECT_EQ(mostrou, c.reaberta != 0);
        // the value was saved before the instalments; the close then searched again
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT valor FROM norva_fin.titulo_pagar "
                                                    "WHERE sequencial_titulo_pagar = 9001"))
                      .toDouble(),
                  c.reaberta == 0 ? 100.0 : 150.0);
        // The search run at the close replaces that single title with the usual list, so the
        // narrowed view does not outlive the editor.
        if (c.reaberta != 0) {
            EXPECT_EQ(chaves(), (QList<int>{9001, 9006, 9007}));
        }
    }
}

TEST_F(TituloDetalhe, TheDistributionAddOfAnUnchangedTitleInBrowseOnlyEditsIt)
{
    struct Case
    {
        const char *what;
        bool edicao; // the title opened for change, else only shown
        bool abreLinha;
    };
    const Case cases[] = {
        {"shown in browse state", false, false},
        {"opened for change", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        abreTitulo(9001);
        bool linha = false;
        duringModal(
            [&] {
                // Set in both cases, so the only difference between them is whether the title is
                // in edit or in browse state when the button is clicked.
                editor()->AtivaOuDesativa = true;
                if (c.edicao)
                    editor()->AlteraRegistro(&q());
                else
                    editor()->showModal();
            },
            {[&] {
                 // the title's rows, as every show opens them
                 db::Query &custo = *editor()->Q_Custo_Titulo_Pagar;
                 // The parameter is set while the query is closed, and the open that follows reads
                 // the rows for that key.
                 custo.close();
                 custo.paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(9001);
                 custo.open();
                 // Enabled by hand, so the click reaches the command in the browse case as well.
                 editor()->b_adiciona->setEnabled(true);
                 clicaAba(editor()->TabSheet2);
                 click(editor()->b_adiciona);
             },
             [&] {
                 linha = F_Titulo_Pagar_Detalhe_Custo->isVisible();
                 if (linha) {
                     EXPECT_EQ(editor()->Q_Custo_Titulo_Pagar->state(), db::DataSetState::Insert);
                     // The new line is cancelled before its form closes, which is why the count at
                     // the end is 0 in this case too.
                     editor()->Q_Custo_Titulo_Pagar->cancel();
                     F_Titulo_Pagar_Detalhe_Custo->close();
                 }
             },
             [&] {
                 // Both cases end here: from browse the click only moved the title into edit, and
                 // a title opened for change was there already.
                 EXPECT_EQ(q().state(), db::DataSetState::Edit);
                 click(editor()->B_Sair);
             }});
        EXPECT_EQ(linha, c.abreLinha);
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT COUNT(*) FROM "
                                                    "norva_fin.custo_titulo_pagar"))
                      .toInt(),
                  0);
    }
}

// The grid's menu keys do what their buttons do, and nothing while the button is disabled (as on
// a locked invoice title, whose distribution stays as it is).
TEST_F(TituloDetalhe, TheDistributionMenuKeysKeepToTheirButtons)
{
    // One distribution line exists beforehand, so a delete that slipped through would have
    // something to remove and would show in the count at the end.
    exec(QStringLiteral("INSERT INTO norva_ger.empenho (codigo_empenho) VALUES (55); "
                        "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, "
                        "sequencial_titulo_pagar, codigo_empenho, valor) VALUES (1, 9001, 55, "
                        "100)"));
    struct Case
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool habilitado;
        bool pergunta; // the delete question
    };
    const Case cases[] = {
        {"delete, button disabled", Qt::Key_Delete, Qt::ControlModifier, false, false},
        {"delete, button enabled", Qt::Key_Delete, Qt::ControlModifier, true, true},
        {"add, button disabled", Qt::Key_Insert, Qt::NoModifier, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        abreTitulo(9001);
        duringModal(
            [&] { click(host->botaoAltera()); },
            {[&] {
                 db::Query &custo = *editor()->Q_Custo_Titulo_Pagar;
                 custo.close();
                 custo.paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(9001);
                 custo.open();
                 clicaAba(editor()->TabSheet2);
                 editor()->b_adiciona->setEnabled(c.habilitado);
                 editor()->b_exclui->setEnabled(c.habilitado);
                 // Only the enabled delete may ask. The answer is No, so the question proves that
                 // the key reached the command while the row stays for the final check.
                 if (c.pergunta)
                     dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                             QStringLiteral("Deseja excluir registro?"));
                 // The keys belong to the grid, so it has to hold the focus before they are
                 // pressed.
                 ui::test::focus(editor()->DBGrid2);
                 pressKey(editor()->DBGrid2, c.key, c.modifiers);
             },
             [&] {
                 EXPECT_FALSE(F_Titulo_Pagar_Detalhe_Custo->isVisible());
                 EXPECT_FALSE(q().updatesPending());
                 click(editor()->B_Sair);
             }});
        // One row must remain in every case, whether the key was ignored or the question was
        // answered with No.
        EXPECT_EQ(emOutraSessaoValor(QStringLiteral("SELECT COUNT(*) FROM "
                                                    "norva_fin.custo_titulo_pagar"))
                      .toInt(),
                  1);
    }
}

TEST_F(TituloDetalhe, TheModalityAddShortcutWhileDisabledOnlyReopensTheRows)
{
    abreTitulo(9001);
    duringModal([&] { click(host->botaoAltera()); },
                {[&] {
                     clicaAba(editor()->TabSheet4);
                     editor()->SpeedButton1->setEnabled(false);
                     // Both queries are closed first, so finding them active afterwards can only
                     // come from the key that was pressed.
                     editor()->Q_Titulo_Modalidade->close();
                     editor()->Q_Total_Modalidade->close();
                     ui::test::focus(editor()->DBGrid3);
                     pressKey(editor()->DBGrid3, Qt::Key_Insert);
                 },
                 [&] {
                     EXPECT_FALSE(F_Titulo_Pagar_Detalhe_Modalidade->isVisible());
                     EXPECT_TRUE(editor()->Q_Titulo_Modalidade->isActive());
                     EXPECT_TRUE(editor()->Q_Total_Modalidade->isActive());
                     // The edit state comes from the change command itself. The key must add no
                     // modality and leave no update waiting.
                     EXPECT_EQ(q().state(), db::DataSetState::Edit);
                     EXPECT_FALSE(q().updatesPending());
                     click(editor()->B_Sair);
                 }});
}

TEST_F(TituloDetalhe, ThePayeeTabCaptionsAndMasksTheTaxNumberByPersonType)
{
    // Both masks are configured and the title gets a payee and an account, since the caption and
    // the mask follow the person type stored with the account.
    exec(QStringLiteral("UPDATE norva.config_norva SET mascara_cnpj = '99.999.999/9999-99', "
                        "mascara_cpf = '999.999.999-99'; UPDATE norva_fin.titulo_pagar SET "
                        "codigo_favorecido = 103, id_conta_corrente_entidade = 500 WHERE "
                        "sequencial_titulo_pagar = 9001"));
    struct Case
    {
        const char *tipo; // the account's favoured person type
        const char *legenda;
        const char *mascara;
    };
    const Case cases[] = {
        {"J", "CNPJ", "99.999.999/9999-99"},
        {"F", "CPF", "999.999.999-99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipo);
        exec(QStringLiteral("UPDATE norva_fin.conta_corrente_entidade SET tipo_pessoa_favorecido "
                            "= '%1'")
                 .arg(QString::fromLatin1(c.tipo)));
        // The title is opened again after each change of the account, so the editor works from the
        // new person type and not from the previous case.
        abreTitulo(9001);
        duringModal([&] { click(host->botaoAltera()); }, {[&] {
                        clicaAba(editor()->tbFavorecido);
                        EXPECT_EQ(editor()->lblCNPJ->text(), QString::fromLatin1(c.legenda));
                        // The mask is checked on the query's field and not on the edit control, so
                        // it holds for whatever shows that field.
                        EXPECT_EQ(q().fieldByName(QStringLiteral("CGC_FAVORECIDO")).editMask(),
                                  QString::fromLatin1(c.mascara));
                        click(editor()->B_Sair);
                    }});
    }
}

TEST_F(TituloDetalhe, AViewOnlyOpeningWithEveryTabVisitedWritesNothing)
{
    // an approval with a company that refuses changes: the change command only shows the title
    exec(QStringLiteral("INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, "
                        "tipo, usuario, data) VALUES (9001, 'A', 'APROVADOR', sysdate())"));
    // Taken after the approval row has been inserted and before the host exists, so everything
    // from building the host to closing the editor falls between the two snapshots.
    const QString antes = banco();
    abreTitulo(9001);
    duringModal([&] { click(host->botaoAltera()); }, {[&] {
                    // If the title were open for change the rest would prove nothing, so the step
                    // ends here.
                    ASSERT_FALSE(editor()->AtivaOuDesativa);
                    // Visiting a page may open its queries, and each page whose tab can be clicked
                    // is visited, so a write caused by merely showing one would be caught.
                    for (ui::TabSheet *aba : editor()->PageControl1->sheets())
                        if (aba->tabVisible())
                            clicaAba(aba);
                    clicaAba(editor()->TabSheet1);
                    click(editor()->B_Sair);
                }});
    EXPECT_EQ(q().state(), db::DataSetState::Browse);
    EXPECT_FALSE(editor()->nao_gravou);
    // The comparison covers the committed rows of all the module's tables, so it also catches a
    // write to a table other than the title's.
    EXPECT_EQ(banco(), antes);
}

} // namespace
