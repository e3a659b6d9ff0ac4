// Looks of edits: what each paints, what the user can still type, and reading the look back.

#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_screentest.h>

#include <platform/ui/edit.h>
#include <platform/ui/editlook.h>
#include <platform/ui/form.h>
#include <platform/ui/vclcolor.h>

#include <memory>

using namespace ui::test;

namespace {

// Indexes the table by the enum's numeric value, so the names must stay in the order of the
// EditLook enumerators, starting at 0. A look added to the enum needs its name here too.
const char *nameOf(ui::EditLook look)
{
    static const char *const names[] = {"Released", "Locked", "RateEnabled", "RateDisabled",
                                        "RuleDriven"};
    return names[int(look)];
}

// The form owns the edits made by edit() as their parent, so an edit a test does not delete goes
// with the form.
class EditLookTest : public ScreenTest
{
protected:
    // Starts with "10", so a test can tell text the user managed to type from text left alone.
    ui::Edit *edit(const QString &name, int left = 8)
    {
        auto *e = new ui::Edit(form.get(), name);
        e->setBounds(left, 8, 80, 21);
        e->setText(QStringLiteral("10"));
        return e;
    }

    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Looks"));
};

TEST_F(EditLookTest, EachLookPaintsItsColoursAndLetsTheUserTypeOrNot)
{
    struct Case
    {
        ui::EditLook look;
        int color;
        int fontColor; // clWindowText: the edit's own, left unchanged
        bool typeable;
    };
    // Locked and RuleDriven share the background clBtnFace and both refuse typing; the font
    // colour, grey against the edit's own, is what separates them.
    const Case cases[] = {
        {ui::EditLook::Released, 0xAEFFFF, ui::clBlack, true},
        {ui::EditLook::Locked, ui::clBtnFace, ui::clGray, false},
        {ui::EditLook::RateEnabled, ui::clWindow, ui::clWindowText, true},
        {ui::EditLook::RateDisabled, ui::clMenu, ui::clWindowText, false},
        {ui::EditLook::RuleDriven, ui::clBtnFace, ui::clWindowText, false},
    };
    form->resize(200, 40);
    showAndActivate(form.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(nameOf(c.look));
        auto *e = edit(QString::fromLatin1(nameOf(c.look)));
        e->show();
        ui::applyEditLook(*e, c.look);
        EXPECT_EQ(e->color(), c.color);
        EXPECT_EQ(e->fontColor(), c.fontColor);
        // color() gives the VCL number back; the palette shows that the same colour, converted, is
        // what Qt paints behind the text.
        EXPECT_EQ(e->palette().color(QPalette::Base), ui::colorFromVcl(c.color));
        EXPECT_EQ(ui::editLook(*e), c.look);
        // Types as a user would, so a look that blocks typing leaves the "10" in place.
        retype(e, QStringLiteral("25"));
        EXPECT_EQ(e->text(), c.typeable ? QStringLiteral("25") : QStringLiteral("10"));
        // The edits of all cases sit at the same position, so each is removed before the next is
        // made.
        delete e;
    }
}

// RateEnabled undoes two looks, RateDisabled and RuleDriven. Typing at the end proves that the
// edit is usable again and not merely recoloured.
TEST_F(EditLookTest, TheOppositeLookGivesTheValueBack)
{
    struct Case
    {
        ui::EditLook from, to;
    };
    const Case cases[] = {
        {ui::EditLook::Locked, ui::EditLook::Released},
        {ui::EditLook::RateDisabled, ui::EditLook::RateEnabled},
        {ui::EditLook::RuleDriven, ui::EditLook::RateEnabled},
    };
    form->resize(200, 40);
    showAndActivate(form.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(nameOf(c.from));
        auto *e = edit(QStringLiteral("DBEdit5"));
        e->show();
        ui::applyEditLook(*e, c.from);
        ui::applyEditLook(*e, c.to);
        EXPECT_EQ(ui::editLook(*e), c.to);
        retype(e, QStringLiteral("25"));
        EXPECT_EQ(e->text(), QStringLiteral("25"));
        delete e;
    }
}

// A look is reported only while the edit still matches it. Each block changes one property after
// applying a look: the read-only flag, the colour, then the enabled flag.
TEST_F(EditLookTest, NoLookOnceCodeChangedItsColourOrFlag)
{
    auto *plain = edit(QStringLiteral("DBEdit1"));
    EXPECT_EQ(ui::editLook(*plain), std::nullopt) << "never given a look";

    auto *locked = edit(QStringLiteral("DBEdit44"));
    ui::applyEditLook(*locked, ui::EditLook::Locked);
    locked->setReadOnly(false);
    EXPECT_EQ(ui::editLook(*locked), std::nullopt);

    auto *released = edit(QStringLiteral("DBEdit60"));
    ui::applyEditLook(*released, ui::EditLook::Released);
    released->setColor(ui::clWindow);
    EXPECT_EQ(ui::editLook(*released), std::nullopt);

    auto *rate = edit(QStringLiteral("DBEdit4"));
    ui::applyEditLook(*rate, ui::EditLook::RateDisabled);
    rate->setEnabled(true);
    EXPECT_EQ(ui::editLook(*rate), std::nullopt);
}

TEST_F(EditLookTest, TheFiveLooksSideBySide)
{
    const ui::EditLook looks[] = {ui::EditLook::Released, ui::EditLook::Locked,
                                  ui::EditLook::RateEnabled, ui::EditLook::RateDisabled,
                                  ui::EditLook::RuleDriven};
    // Five edits, each 80 wide with a gap of 8, start at 8, 96, 184, 272 and 360. The last ends at
    // 440, which leaves a margin of 8 in the width of 448; the height is 8 + 21 + 8 = 37.
    form->resize(8 + 88 * 5, 37);
    int left = 8;
    for (auto look : looks) {
        auto *e = edit(QString::fromLatin1(nameOf(look)), left);
        e->setFocusPolicy(Qt::NoFocus); // no blinking text cursor in the picture
        ui::applyEditLook(*e, look);
        left += 88;
    }
    form->show();
    expectLooksLike(form.get(), QStringLiteral("platform/ui"), QStringLiteral("edit_looks"));
}

} // namespace
