// Enabling and locking a form's controls by their original classes.
#include <shell/U_NORVA.h>

#include <platform/ui/button.h>
#include <platform/ui/control.h>
#include <platform/ui/edit.h>
#include <platform/ui/maskedit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclclass.h>
#include <platform/ui/vclcolor.h>

#include <tests/support/ui_application.h>

#include <gtest/gtest.h>

namespace {

// "name:R" read-only, "name:D" disabled, "name:M" menu colour, per control in order.
QString estado(std::initializer_list<QWidget *> widgets)
{
    QStringList parts;
    for (QWidget *w : widgets) {
        ui::Control *c = ui::control(w);
        QString s = w->objectName() + QLatin1Char(':');
        if (c->isReadOnly())
            s += QLatin1Char('R');
        if (!w->isEnabled())
            s += QLatin1Char('D');
        if (c->color() == ui::clMenu)
            s += QLatin1Char('M');
        parts << s;
    }
    return parts.join(QLatin1Char(' '));
}

TEST(Controles, LockingWithColourFollowsTheClassRulesAndTheChildCount)
{
    ui::test::ensureApplication();
    QWidget form;
    auto *painel = new ui::Panel(&form, QStringLiteral("painel"));
    auto *e1 = new ui::Edit(painel, QStringLiteral("e1"));
    auto *e2 = new ui::Edit(painel, QStringLiteral("e2"));
    auto *b1 = new ui::Button(painel, QStringLiteral("b1"));
    auto *sozinho = new ui::Panel(&form, QStringLiteral("sozinho"));
    auto *e3 = new ui::Edit(sozinho, QStringLiteral("e3"));
    auto *mascara = new ui::MaskEdit(&form, QStringLiteral("mascara"));

    HabilitaControlesComCor(&form, 0);
    // A panel with one control is not entered; a masked edit is an edit but not of the exact
    // classes the colouring acts on.
    EXPECT_EQ(estado({e1, e2, b1, e3, mascara}), QStringLiteral("e1:RM e2:RM b1:D e3: mascara:"));
    HabilitaControlesComCor(&form, 1);
    EXPECT_EQ(estado({e1, e2, b1, e3, mascara}), QStringLiteral("e1: e2: b1: e3: mascara:"));

    HabilitaControles(&form, false);
    // Plain and data-aware edits become read-only, other edits and buttons disabled.
    EXPECT_EQ(estado({e1, e2, b1, e3, mascara}), QStringLiteral("e1:R e2:R b1:D e3:R mascara:D"));
    HabilitaControles(&form, true);
    EXPECT_EQ(estado({e1, e2, b1, e3, mascara}), QStringLiteral("e1: e2: b1: e3: mascara:"));
}

TEST(Controles, LockingReachesTheControlsOnEveryPageOfAPageControl)
{
    ui::test::ensureApplication();
    QWidget form;
    auto *paginas = new ui::PageControl(&form, QStringLiteral("paginas"));
    auto *primeira = new ui::TabSheet(paginas, QStringLiteral("primeira"), QStringLiteral("Um"));
    auto *segunda = new ui::TabSheet(paginas, QStringLiteral("segunda"), QStringLiteral("Dois"));
    auto *e1 = new ui::Edit(primeira, QStringLiteral("e1"));
    auto *painel = new ui::Panel(segunda, QStringLiteral("painel"));
    auto *b1 = new ui::Button(painel, QStringLiteral("b1"));

    HabilitaControles(&form, false);
    EXPECT_EQ(estado({e1, b1}), QStringLiteral("e1:R b1:D"));
    HabilitaControles(paginas, true);
    EXPECT_EQ(estado({e1, b1}), QStringLiteral("e1: b1:"));
}

TEST(Controles, LockingFollowsAClassRegisteredAfterTheFirstLocking)
{
    ui::test::ensureApplication();
    QWidget form;
    auto *e1 = new ui::Edit(&form, QStringLiteral("e1"));
    ui::setVclClass(e1, "TEditRegistradoDepois");

    // A class the table does not know yet is none of the locked kinds.
    HabilitaControles(&form, false);
    EXPECT_EQ(estado({e1}), QStringLiteral("e1:"));
    ui::registerVclClass("TEditRegistradoDepois", "TEdit");
    HabilitaControles(&form, false);
    EXPECT_EQ(estado({e1}), QStringLiteral("e1:R"));
    HabilitaControles(&form, true);
    EXPECT_EQ(estado({e1}), QStringLiteral("e1:"));
}

} // namespace
