// Every situation on the real header: what is editable, the close button, the enabled commands and
// menu items, and which tabs stay open, as one rendering per situation against a reference.
#include "headerscreen.h"

#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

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

// One text line per aspect, in the order of the hand-written lists, so reordering a list changes
// the text the reference is compared with. An edit counts as "edit" only when it is both enabled
// and not read-only; a disabled edit and a read-only one both read "locked".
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
    // The sheets come from the page control itself, not from a list of names, so a tab added to
    // the form appears here and changes the rendering.
    for (ui::TabSheet *t : e->PageControl1->sheets())
        tabs << t->objectName() + QLatin1Char('=') + flag(t->isEnabled());
    lines << QStringLiteral("  tabs: ") + tabs.join(QLatin1Char(' '));
    lines << QStringLiteral("  group boxes: GroupBox1=%1 GroupBox6=%2")
                 .arg(flag(e->GroupBox1->isEnabled()), flag(e->GroupBox6->isEnabled()));
    return lines.join(QLatin1Char('\n'));
}

class Situations : public HeaderScreen
{
};

// The renderings are collected inside the modal header and compared once after the loop, so one
// run shows the differences of all eight situations together.
TEST_F(Situations, EachSituationShowsItsState)
{
    // One document per situation: (company, key). 3 is an imported document of company 2.
    const struct
    {
        const char *situacao;
        double company;
        // The value of SEQUENCIAL_NOTA_ENTRADA; alter() asserts that this row is in the list
        // opened for the company beside it.
        double key;
    } cases[] = {{"A", 1, 1}, {"D", 1, 2}, {"V", 2, 3}, {"L", 1, 8},
                 {"F", 1, 4}, {"C", 1, 5}, {"R", 2, 6}, {"O", 1, 7}};
    QStringList rendering;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situacao);
        listCompany(c.company);
        // Leaving a divergent document asks for confirmation. The answer has to be scripted before
        // alter(), because the question comes up while its closing step is still inside the modal
        // loop.
        if (QLatin1String(c.situacao) == QLatin1String("D"))
            dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                    QStringLiteral("Ainda possue(m) divergência(s)"));
        // The step runs while the header is open, the only time its state can be read. Capturing
        // by reference works because alter() returns only after the modal run.
        alter(
            c.key, {[&] {
                // Heads each block, for instance "D (document 2)" for the second case.
                rendering
                    << QStringLiteral("%1 (document %2)").arg(QLatin1String(c.situacao)).arg(c.key);
                rendering << shown(e);
            }});
        // alter() has clicked the exit button by now, so a header still visible here means that it
        // did not close.
        EXPECT_FALSE(e->isVisible());
    }
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/header"), QStringLiteral("situations"),
                                     rendering.join(QLatin1Char('\n')) + QLatin1Char('\n')));
}

} // namespace
} // namespace headertest
