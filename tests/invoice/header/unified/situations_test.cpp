// Every situation on the real header: what is editable, the close button, the enabled commands and
// menu items, and which tabs stay open, as one rendering per situation against a reference.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/generationpolicy.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString shown(TF_Nota_Entrada_Detalhe_Novo *e)
{
    QStringList lines;
    auto edits = [](std::initializer_list<ui::DBEdit *> list) {
        QStringList s;
        for (ui::DBEdit *d : list)
            s << d->objectName() + QLatin1Char('=') +
                     (d->isEnabled() && !d->isReadOnly() ? QStringLiteral("edit")
                                                         : QStringLiteral("locked"));
        return s.join(QLatin1Char(' '));
    };
    lines << QStringLiteral("  edits: ") + edits({e->DBEdit10, e->DBEdit8, e->DBEdit14, e->DBEdit23,
                                                  e->DBEdit16, e->DBEdit27});
    lines
        << QStringLiteral("  panels: pnTopoEsquerdo=%1").arg(flag(e->pnTopoEsquerdo->isEnabled()));
    lines << QStringLiteral("  close: %1 enabled=%2 | menu %3 enabled=%4")
                 .arg(e->b_conferir_nota->caption(), flag(e->b_conferir_nota->isEnabled()),
                      e->FecharNota1->caption(), flag(e->FecharNota1->isEnabled()));
    QStringList buttons;
    for (ui::SpeedButton *b :
         {e->B_Grava, e->btnProtocolo, e->b_baixar, e->b_EnviarAnalise, e->b_add_item,
          e->b_modifica_item, e->b_add_vencimento, e->b_modifica_vencimento, e->b_ModificaCusto,
          e->b_add_ordem, e->btnContrato})
        buttons << b->objectName() + QLatin1Char('=') + flag(b->isEnabled());
    lines << QStringLiteral("  buttons: ") + buttons.join(QLatin1Char(' '));
    QStringList menu;
    for (ui::MenuItem *m : {e->Protocolo1, e->BaixarDivergncias1, e->ReabrirDivergncias1})
        menu << m->objectName() + QLatin1Char('=') + flag(m->isEnabled());
    lines << QStringLiteral("  menu: ") + menu.join(QLatin1Char(' '));
    QStringList tabs;
    for (ui::TabSheet *t : e->PageControl1->sheets())
        tabs << t->objectName() + QLatin1Char('=') + flag(t->isEnabled());
    lines << QStringLiteral("  tabs: ") + tabs.join(QLatin1Char(' '));
    lines << QStringLiteral("  group boxes: GroupBox1=%1 GroupBox6=%2")
                 .arg(flag(e->GroupBox1->isEnabled()), flag(e->GroupBox6->isEnabled()));
    return lines.join(QLatin1Char('\n'));
}

/// Every control of the header the user can see: its own enabled state and read-only flag, the
/// captions of buttons, tabs and pop-up items, and an enabled button with nothing behind its
/// click. A control inside a hidden one is left out, the pages of the page controls aside.
QStringList rendering(TF_Nota_Entrada_Detalhe_Novo *e)
{
    auto hidden = [e](const QWidget *w) {
        for (; w && w != e; w = w->parentWidget())
            if (w->isHidden() && !dynamic_cast<const ui::TabSheet *>(w))
                return true;
        return false;
    };
    QStringList lines;
    for (QWidget *w : e->findChildren<QWidget *>()) {
        const ui::Control *c = ui::control(w);
        if (!c || w->objectName().isEmpty() || hidden(w))
            continue;
        const bool on = ui::ownEnabled(w);
        QString line = w->objectName() + (on ? QStringLiteral(" on") : QStringLiteral(" off"));
        if (c->isReadOnly())
            line += QStringLiteral(" read-only");
        if (const auto *b = dynamic_cast<const ui::SpeedButton *>(w)) {
            line += QStringLiteral(" \"") + b->caption() + QLatin1Char('"');
            if (on && !b->onClick)
                line += QStringLiteral(" does nothing");
        }
        if (const auto *t = dynamic_cast<const ui::TabSheet *>(w))
            line += QStringLiteral(" \"") + t->caption() + QLatin1Char('"') +
                    (t->tabVisible() ? QString() : QStringLiteral(" hidden"));
        lines << line;
    }
    for (const ui::MenuItem *m : e->findChildren<ui::MenuItem *>())
        if (!m->objectName().isEmpty() && m->isVisible())
            lines << m->objectName() + QStringLiteral(" \"") + m->caption() + QLatin1Char('"') +
                         (m->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    lines.sort();
    return lines;
}

/// What the show makes and a later tab change applies again differently: the show ends enabling
/// "Protocolo" and the left header panel (their edits keep their read-only state), a tab change
/// enables "Protocolo" only for a closed document and the panel only for an editable one; the
/// attachments' tab offers "Modifica" and "Exclui" only for an attachment of the document itself
/// (these documents have none).
QStringList afterATabChange(QStringList shown, const QString &situacao, bool anexos)
{
    const bool editavel = !header::GenerationPolicy::unified().isReadOnlySituation(situacao);
    for (QString &l : shown) {
        if (l.startsWith(QLatin1String("btnProtocolo ")))
            l = QStringLiteral("btnProtocolo %1 \"Protocolo\"")
                    .arg(situacao == QLatin1String("F") ? QLatin1String("on")
                                                        : QLatin1String("off"));
        else if (l.startsWith(QLatin1String("pnTopoEsquerdo ")))
            l = QStringLiteral("pnTopoEsquerdo ") +
                (editavel ? QLatin1String("on") : QLatin1String("off"));
        else if (anexos && editavel && l.startsWith(QLatin1String("B_ModificaAnexos ")))
            l = QStringLiteral("B_ModificaAnexos off \"Modifica\"");
        else if (anexos && editavel && l.startsWith(QLatin1String("B_ExcluiAnexos ")))
            l = QStringLiteral("B_ExcluiAnexos off \"Exclui\"");
    }
    return shown;
}

/// What the close or the reopen makes of shown (a rendering of a document in situacao): it applies
/// the display state as a tab change does, and the close offers "&Baixar Divergências" for the
/// divergences and warnings it has just found, which the show and a tab change offer only while
/// "Rea&brir Divergências" is disabled.
QStringList afterTheCloseButton(QStringList shown, const QString &situacao)
{
    shown = afterATabChange(shown, situacao, false);
    if (situacao == QLatin1String("D") || situacao == QLatin1String("V"))
        for (QString &l : shown)
            if (l.startsWith(QLatin1String("b_baixar ")))
                l = QStringLiteral("b_baixar on \"&Baixar Divergências\"");
    return shown;
}

/// Leaving the field the show focused runs its exit, which offers the tax authority's check of
/// the document's key: those two buttons follow the field, not the situation.
bool followsTheFocusedField(const QString &line)
{
    return line.startsWith(QLatin1String("SBConsultaSEFAZ ")) ||
           line.startsWith(QLatin1String("SBSinconizaSEFAZ "));
}

/// The visible button of the header that reads caption, as the user finds it.
ui::SpeedButton *button(TF_Nota_Entrada_Detalhe_Novo *e, const QString &caption)
{
    for (ui::SpeedButton *b : e->findChildren<ui::SpeedButton *>())
        if (b->caption() == caption && b->isVisible())
            return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    throw MissingComponent(caption.toStdString());
}

/// The lines of now that differ from before, as "- before" and "+ now".
QStringList drift(const QStringList &before, const QStringList &now)
{
    QStringList d;
    for (const QString &l : before)
        if (!now.contains(l) && !followsTheFocusedField(l))
            d << QStringLiteral("- ") + l;
    for (const QString &l : now)
        if (!before.contains(l) && !followsTheFocusedField(l))
            d << QStringLiteral("+ ") + l;
    return d;
}

class Situations : public HeaderScreen
{
protected:
    /// Opens key, answering the question a document with divergences asks on "&Sair".
    void open(double key, std::vector<ui::test::Step> steps)
    {
        expectLeavingQuestionOfDivergent(key);
        alter(key, std::move(steps));
    }
    /// The rendering the show makes for key as it is stored now.
    QStringList shownFresh(double key)
    {
        QStringList r;
        open(key, {[&] { r = rendering(e); }});
        return r;
    }
    /// Document 11 (open) came from an XML file; documents 1 and 11 have a purchase order.
    static void importedAndOrdered()
    {
        tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.nota_entrada SET importada = 1 WHERE sequencial_nota_entrada = 11;
INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra)
VALUES (1, 2026, 7), (11, 2026, 8);
)SQL"));
    }
    /// The first tab change on a new form hides the tax-line buttons for good, the first visit
    /// of the conference the tabs of the divergence console: a form past both.
    void firstVisits()
    {
        listCompany(1);
        open(1, {[&] { clickTab(e->TabSheetConferencia); }});
    }
    /// Clicks each other tab the user can select, then the one active now again; after each
    /// click, the lines that differ from what a tab change makes of shown (a rendering of a
    /// document in situacao), as "<what> after the tab <caption>: <line>".
    QStringList driftOnEachTab(const QStringList &shown, const QString &situacao,
                               const QString &what)
    {
        ui::TabSheet *mostrada = e->PageControl1->activePage();
        QList<ui::TabSheet *> tabs;
        for (ui::TabSheet *t : e->PageControl1->sheets())
            // (the invoices' sum asks its own question on leaving)
            if (t->tabVisible() && t->isEnabled() && t != e->TabInvoice && t != mostrada)
                tabs << t;
        tabs << mostrada;
        QStringList drifted;
        for (ui::TabSheet *t : tabs) {
            clickTab(t);
            for (const QString &l :
                 drift(afterATabChange(shown, situacao, t == e->tabAnexos), rendering(e)))
                drifted << QStringLiteral("%1 after the tab %2: %3").arg(what, t->caption(), l);
        }
        return drifted;
    }
};

TEST_F(Situations, EachSituationShowsItsState)
{
    // One document per situation: (company, key). 3 is an imported document of company 2.
    const struct
    {
        const char *situacao;
        double company;
        double key;
    } cases[] = {{"A", 1, 1}, {"D", 1, 2}, {"V", 2, 3}, {"L", 1, 8},
                 {"F", 1, 4}, {"C", 1, 5}, {"R", 2, 6}, {"O", 1, 7}};
    QStringList rendering;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situacao);
        listCompany(c.company);
        if (QLatin1String(c.situacao) == QLatin1String("D"))
            dialogs().expectMessage(
                ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                QStringLiteral(
                    "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?"));
        alter(
            c.key, {[&] {
                rendering
                    << QStringLiteral("%1 (document %2)").arg(QLatin1String(c.situacao)).arg(c.key);
                rendering << shown(e);
            }});
        EXPECT_FALSE(e->isVisible());
    }
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/header"), QStringLiteral("situations"),
                                     rendering.join(QLatin1Char('\n')) + QLatin1Char('\n')));
}

TEST_F(Situations, EveryUserActionKeepsTheStateTheShowMade)
{
    importedAndOrdered();
    const struct
    {
        const char *situacao;
        double company;
        double key;
    } cases[] = {{"A", 1, 1}, {"A imported", 1, 11}, {"D", 1, 2}, {"V", 2, 3}, {"L", 1, 8},
                 {"F", 1, 4}, {"C", 1, 5},           {"R", 2, 6}, {"O", 1, 7}};
    firstVisits();
    QStringList drifted;
    QStringList orders;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situacao);
        listCompany(c.company);
        QStringList shown;
        open(c.key, {[&] {
                 shown = rendering(e);
                 for (const QString &l : shown)
                     if (l.startsWith(QLatin1String("b_add_ordem ")) ||
                         l.startsWith(QLatin1String("b_exclui_ordem ")))
                         orders << QStringLiteral("%1: %2").arg(QLatin1String(c.situacao), l);
                 drifted << driftOnEachTab(shown, QString::fromLatin1(c.situacao).left(1),
                                           QLatin1String(c.situacao));
             }});
        // The saves of the tab changes and the form left and opened again.
        for (const QString &l : drift(shown, shownFresh(c.key)))
            drifted << QStringLiteral("%1 opened again: %2").arg(QLatin1String(c.situacao), l);
    }
    EXPECT_EQ(drifted.join(QLatin1Char('\n')), QString());
    // An imported document offers neither purchase-order button; an open one both, each with
    // its action.
    EXPECT_EQ(orders.join(QLatin1Char('\n')), QStringLiteral(R"(A: b_add_ordem on "+"
A: b_exclui_ordem on "-"
A imported: b_add_ordem off "+"
A imported: b_exclui_ordem off "-"
D: b_add_ordem on "+"
D: b_exclui_ordem on "-"
V: b_add_ordem off "+"
V: b_exclui_ordem off "-"
L: b_add_ordem off "+"
L: b_exclui_ordem on "-"
F: b_add_ordem off "+"
F: b_exclui_ordem off "-"
C: b_add_ordem off "+"
C: b_exclui_ordem off "-"
R: b_add_ordem off "+"
R: b_exclui_ordem off "-"
O: b_add_ordem off "+"
O: b_exclui_ordem off "-")"));
}

// Each close leaves the header as a document freshly shown in the situation it stored ("V" with a
// warning, "D" with a divergence, "F" with neither), "&Reabrir Nota" as an open one, each also
// after a click on every tab; "&Grava" on the open document closes it, and it shows again as a
// closed one. The close and the reopen apply the display state as a tab change does, without the
// show's closing enable of "Protocolo" and of the left header panel.
TEST_F(Situations, EachCloseReopenAndSaveLeavesTheStateTheShowMakes)
{
    importedAndOrdered();
    // What the server's validation finds in the document from now on: nothing, a warning ("A")
    // or a divergence ("O").
    auto validationFinds = [](double key, const char *tipo) {
        tests::adminExec(
            QStringLiteral("DELETE FROM norva.validacao_nota_pacote WHERE "
                           "sequencial_nota_entrada = %1")
                .arg(key) +
            (*tipo ? QStringLiteral("; INSERT INTO norva.validacao_nota_pacote "
                                    "(sequencial_nota_entrada, tipo, descricao) VALUES (%1, '%2', "
                                    "'Ocorrência')")
                         .arg(key)
                         .arg(QLatin1String(tipo))
                   : QString()));
    };
    auto stored = [this](double key) {
        return value(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                    "sequencial_nota_entrada = %1")
                         .arg(key))
            .toString();
    };
    // The document validated and stored in situacao by another session, as the show renders it.
    auto shownAs = [&](double key, const char *situacao, const char *tipo) {
        validationFinds(key, tipo);
        tests::adminExec(QStringLiteral("CALL pkg_nota_entrada.validar_nota(%1); UPDATE "
                                        "norva_mat.nota_entrada SET situacao = '%2' WHERE "
                                        "sequencial_nota_entrada = %1")
                             .arg(key)
                             .arg(QLatin1String(situacao)));
        listCompany(1);
        return shownFresh(key);
    };
    const struct
    {
        const char *name;
        double key;
    } documents[] = {{"typed", 1}, {"imported", 11}};
    firstVisits();
    QStringList drifted;
    for (const auto &d : documents) {
        SCOPED_TRACE(d.name);
        const struct
        {
            const char *caption;
            /// What the validation finds.
            const char *tipo;
            const char *stored;
            QStringList shown;
        } actions[] = {{"&Fechar Nota", "A", "V", shownAs(d.key, "V", "A")},
                       {"&Fechar Nota", "O", "D", shownAs(d.key, "D", "O")},
                       {"&Fechar Nota", "", "F", shownAs(d.key, "F", "")},
                       {"&Reabrir Nota", "", "A", shownAs(d.key, "A", "")}};
        std::vector<Step> steps;
        for (const auto &a : actions) {
            const QString what =
                QStringLiteral("%1, %2 to %3")
                    .arg(QLatin1String(d.name), QLatin1String(a.caption), QLatin1String(a.stored));
            steps.push_back([&, what] {
                validationFinds(d.key, a.tipo);
                click(button(e, QString::fromUtf8(a.caption)));
            });
            // The divergences and warnings found are listed.
            if (*a.tipo)
                steps.push_back([] {
                    ASSERT_TRUE(F_Consulta_Divergencia_Detalhe_Novo->isShowingModal());
                    click(F_Consulta_Divergencia_Detalhe_Novo->B_Sair);
                });
            steps.push_back([&, what] {
                const QString situacao = QString::fromLatin1(a.stored);
                EXPECT_EQ(stored(d.key), situacao) << what.toStdString();
                for (const QString &l : drift(afterTheCloseButton(a.shown, situacao), rendering(e)))
                    drifted << what + QStringLiteral(": ") + l;
                drifted << driftOnEachTab(a.shown, situacao, what);
            });
        }
        open(d.key, steps);
        dialogs().verifyAllShown();
        open(d.key, {[&] { click(button(e, QStringLiteral("&Grava"))); }});
        EXPECT_EQ(stored(d.key), QStringLiteral("F"));
        for (const QString &l : drift(actions[2].shown, shownFresh(d.key)))
            drifted << QStringLiteral("%1, &Grava, opened again: %2").arg(QLatin1String(d.name), l);
        dialogs().verifyAllShown();
    }
    EXPECT_EQ(drifted.join(QLatin1Char('\n')), QString());
}

/// What the classic header's state shows of situations' table: the header panel and the edits of
/// the document's data, the close button and its pop-up item, the situation's buttons, the
/// expense contract, the child rows' buttons (the modify ones usable for reading) and the payables'
/// pop-up items.
QString classicShown(TF_Nota_Entrada_Detalhe *c)
{
    auto on = [](QWidget *w) { return flag(w->isEnabled()); };
    auto edit = [](ui::DBEdit *d) {
        return d->isEnabled() && !d->isReadOnly() ? QStringLiteral("edit")
                                                  : QStringLiteral("locked");
    };
    QStringList parts;
    parts << QStringLiteral("Panel1=%1 DBEdit10=%2 DBEdit27=%3")
                 .arg(flag(ui::ownEnabled(c->Panel1)), edit(c->DBEdit10), edit(c->DBEdit27));
    parts << QStringLiteral("%1 %2 / %3 %4")
                 .arg(c->b_conferir_nota->caption(), on(c->b_conferir_nota),
                      c->FecharNota1->caption(), flag(c->FecharNota1->isEnabled()));
    QStringList buttons;
    for (ui::SpeedButton *b :
         {c->b_baixar, c->btnProtocolo, c->b_add_item, c->b_modifica_item, c->b_add_vencimento,
          c->b_modifica_vencimento, c->b_exclui_vencimento, c->b_ModificaCusto, c->b_add_ordem,
          c->b_exclui_ordem})
        buttons << b->objectName() + QLatin1Char('=') + on(b);
    parts << buttons.join(QLatin1Char(' '));
    parts << QStringLiteral("edtContrato=") + on(c->edtContrato);
    QStringList menu;
    for (ui::MenuItem *m :
         {c->Protocolo1, c->BaixarDivergncias1, c->Adiciona2, c->Modifica2, c->Exclui2})
        menu << m->objectName() + QLatin1Char('=') + flag(m->isEnabled());
    parts << menu.join(QLatin1Char(' '));
    return parts.join(QStringLiteral(" | "));
}

// The classic header applies the same states: each situation, an imported document, one of
// origin "R" and one whose category credits the ICMS of fixed assets (the category's flag, set as
// its step sets it, applied by a tab change).
TEST_F(Situations, TheClassicHeaderShowsEachSituationsState)
{
    importedAndOrdered();
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET origem = 'R' WHERE "
                                    "sequencial_nota_entrada = 10"));
    const struct
    {
        const char *name;
        double company;
        double key;
        bool ciap;
    } cases[] = {{"A", 1, 1, false},
                 {"D", 1, 2, false},
                 {"V", 2, 3, false},
                 {"F", 1, 4, false},
                 {"C", 1, 5, false},
                 {"R", 2, 6, false},
                 {"A imported", 1, 11, false},
                 {"A of origin R", 1, 10, false},
                 {"A crediting fixed assets", 1, 1, true},
                 {"F crediting fixed assets", 1, 4, true}};
    QStringList shown;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        listCompany(c.company, browse::Generation::Classic);
        // the classic close asks, as the unified one does, before leaving a divergent document
        expectLeavingQuestionOfDivergent(c.key);
        alter(c.key, {[&] {
                  if (c.ciap) {
                      classic->v_credito_icms_ativo_permanente = 1;
                      clickTab(classic->TabSheetFrete);
                  }
                  shown << QLatin1String(c.name) + QStringLiteral(": ") + classicShown(classic);
              }});
        EXPECT_FALSE(classic->isVisible());
    }
    EXPECT_EQ(
        shown.join(QLatin1Char('\n')),
        QStringLiteral(
            R"(A: Panel1=1 DBEdit10=edit DBEdit27=edit | &Fechar Nota 1 / Fechar Nota 1 | b_baixar=0 btnProtocolo=0 b_add_item=1 b_modifica_item=1 b_add_vencimento=1 b_modifica_vencimento=1 b_exclui_vencimento=1 b_ModificaCusto=1 b_add_ordem=1 b_exclui_ordem=1 | edtContrato=1 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1
D: Panel1=1 DBEdit10=edit DBEdit27=edit | &Fechar Nota 1 / Fechar Nota 1 | b_baixar=0 btnProtocolo=0 b_add_item=1 b_modifica_item=1 b_add_vencimento=1 b_modifica_vencimento=1 b_exclui_vencimento=1 b_ModificaCusto=1 b_add_ordem=1 b_exclui_ordem=1 | edtContrato=1 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1
V: Panel1=1 DBEdit10=locked DBEdit27=locked | &Fechar Nota 1 / Fechar Nota 1 | b_baixar=1 btnProtocolo=0 b_add_item=0 b_modifica_item=1 b_add_vencimento=1 b_modifica_vencimento=1 b_exclui_vencimento=1 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=0 | Protocolo1=0 BaixarDivergncias1=1 Adiciona2=0 Modifica2=0 Exclui2=0
F: Panel1=0 DBEdit10=locked DBEdit27=locked | &Reabrir Nota 1 / Reabrir Nota 1 | b_baixar=0 btnProtocolo=1 b_add_item=0 b_modifica_item=1 b_add_vencimento=0 b_modifica_vencimento=1 b_exclui_vencimento=0 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=0 | Protocolo1=1 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1
C: Panel1=0 DBEdit10=locked DBEdit27=locked | &Reabrir Nota 0 / Reabrir Nota 0 | b_baixar=0 btnProtocolo=0 b_add_item=0 b_modifica_item=1 b_add_vencimento=0 b_modifica_vencimento=1 b_exclui_vencimento=0 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=0 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1
R: Panel1=0 DBEdit10=locked DBEdit27=locked | &Reabrir Nota 0 / Reabrir Nota 0 | b_baixar=0 btnProtocolo=0 b_add_item=0 b_modifica_item=1 b_add_vencimento=0 b_modifica_vencimento=1 b_exclui_vencimento=0 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=0 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1
A imported: Panel1=1 DBEdit10=edit DBEdit27=edit | &Fechar Nota 1 / Fechar Nota 1 | b_baixar=0 btnProtocolo=0 b_add_item=0 b_modifica_item=1 b_add_vencimento=1 b_modifica_vencimento=1 b_exclui_vencimento=1 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=1 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1
A of origin R: Panel1=1 DBEdit10=locked DBEdit27=locked | &Fechar Nota 1 / Fechar Nota 1 | b_baixar=0 btnProtocolo=0 b_add_item=1 b_modifica_item=1 b_add_vencimento=1 b_modifica_vencimento=1 b_exclui_vencimento=1 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=1 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=0 Modifica2=0 Exclui2=0
A crediting fixed assets: Panel1=1 DBEdit10=edit DBEdit27=edit | &Fechar Nota 1 / Fechar Nota 1 | b_baixar=0 btnProtocolo=0 b_add_item=1 b_modifica_item=1 b_add_vencimento=0 b_modifica_vencimento=0 b_exclui_vencimento=0 b_ModificaCusto=1 b_add_ordem=1 b_exclui_ordem=1 | edtContrato=1 | Protocolo1=0 BaixarDivergncias1=0 Adiciona2=0 Modifica2=0 Exclui2=0
F crediting fixed assets: Panel1=0 DBEdit10=locked DBEdit27=locked | &Reabrir Nota 1 / Reabrir Nota 1 | b_baixar=0 btnProtocolo=1 b_add_item=0 b_modifica_item=1 b_add_vencimento=0 b_modifica_vencimento=0 b_exclui_vencimento=0 b_ModificaCusto=1 b_add_ordem=0 b_exclui_ordem=0 | edtContrato=0 | Protocolo1=1 BaixarDivergncias1=0 Adiciona2=1 Modifica2=1 Exclui2=1)"));
}

// "-" of the purchase orders removes the current link after the record question.
TEST_F(Situations, ThePurchaseOrderRemovalRemovesTheLink)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.ordem_compra_entregue "
                                    "(sequencial_nota_entrada, ano_ordem_compra, "
                                    "numero_ordem_compra) VALUES (1, 2026, 7)"));
    listCompany(1);
    open(1, {[&] {
             dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                     QStringLiteral("Deseja excluir registro?"));
             click(e->b_exclui_ordem);
             dialogs().verifyAllShown();
         }});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.ordem_compra_entregue "
                                   "WHERE sequencial_nota_entrada = 1"))
                  .toInt(),
              0);
}

} // namespace
} // namespace headertest
