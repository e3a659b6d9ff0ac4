// The item editor's window: its height by the visible lower pages and its place on the screen.

#include <invoice/items/windowfit.h>

#include <gtest/gtest.h>

namespace {

using browse::Generation;
using items::WindowFit;

// One row of the table: the window before the call, the screen it is on, its visible lower pages
// and the exact rectangle expected. Rectangles are left, top, width, height, so {100, 50, 800,
// 515} ends 565 pixels below the screen's origin.
struct Case
{
    const char *name;
    QRect window;
    QRect screen;
    QStringList pages;
    Generation generation;
    WindowFit fit;
    QRect expected;
};

// A shown window must end 30 above the bottom: 1024 - 30 - 515 gives a top of 479, and 1024 - 30 -
// 742 gives 252. A moved one may touch the edge, 1024 - 515 = 509.
const QRect kScreen(0, 0, 1280, 1024);
// Too low for the tall editor: 768 - 30 - 742 is -4, so the top is held at 0 and the bottom
// overlaps the margin.
const QRect kLaptop(0, 0, 1366, 768);
// Its left edge is 1280, not 0, so a left of 1200 has to come back to 1280.
const QRect kSecond(1280, 0, 1920, 1080); // a second screen right of the first

TEST(WindowFitTest, HeightByLowerPagesThenKeptOnTheScreen)
{
    // A page that leaves the editor at its low height.
    const QString other = QStringLiteral("Observação");
    // Any one of these four pages raises the height to 742, in either generation.
    const QString dist = QStringLiteral("Distribuição Financeira"),
                  lote = QStringLiteral("Lote Validade"), bem = QStringLiteral("Patrimônio"),
                  imp = QStringLiteral("Importação");
    // The generation shows only in the low height: 515 for Unified, 510 for Classic.
    const auto U = Generation::Unified, C = Generation::Classic;
    // Showing sets the height and then the place with the margin; moving keeps the size, whatever
    // the pages, and corrects only the place.
    const auto show = WindowFit::AjustaForm, move = WindowFit::WMMove;
    // clang-format off
    const Case cases[] = {
        {"no tall page",                            {100, 50, 800, 300},  kScreen, {other},       U, show, {100, 50, 800, 515}},
        {"no tall page, classic",                   {100, 50, 800, 300},  kScreen, {other},       C, show, {100, 50, 800, 510}},
        {"no page at all, a tall editor shrinks",   {100, 50, 800, 742},  kScreen, {},            U, show, {100, 50, 800, 515}},
        {"distribution",                            {100, 50, 800, 515},  kScreen, {other, dist}, U, show, {100, 50, 800, 742}},
        {"batches, classic",                        {100, 50, 800, 510},  kScreen, {lote},        C, show, {100, 50, 800, 742}},
        {"assets",                                  {100, 50, 800, 515},  kScreen, {bem},         U, show, {100, 50, 800, 742}},
        {"import",                                  {100, 50, 800, 515},  kScreen, {imp},         U, show, {100, 50, 800, 742}},
        {"negative left and top",                   {-20, -5, 800, 515},  kScreen, {},            U, show, {0, 0, 800, 515}},
        {"right edge beyond the screen",            {700, 50, 800, 515},  kScreen, {},            U, show, {480, 50, 800, 515}},
        {"bottom less than 30 above the screen's",  {100, 480, 800, 515}, kScreen, {},            U, show, {100, 479, 800, 515}},
        {"bottom exactly 30 above the screen's",    {100, 479, 800, 515}, kScreen, {},            U, show, {100, 479, 800, 515}},
        {"grown by a page past the bottom",         {100, 400, 800, 515}, kScreen, {bem},         U, show, {100, 252, 800, 742}},
        {"moved: size kept, no margin",             {100, 700, 800, 300}, kScreen, {bem},         U, move, {100, 700, 800, 300}},
        {"moved past the bottom",                   {100, 800, 800, 515}, kScreen, {},            C, move, {100, 509, 800, 515}},
        {"moved past every edge",                   {-50, -50, 800, 515}, kScreen, {},            U, move, {0, 0, 800, 515}},
        {"moved past the right edge",               {900, 10, 800, 515},  kScreen, {},            U, move, {480, 10, 800, 515}},
        {"taller than the screen keeps its title",  {100, 10, 800, 515},  kLaptop, {imp},         U, show, {100, 0, 800, 742}},
        {"wider than the screen keeps its left",    {10, 10, 1400, 515},  kLaptop, {},            U, move, {0, 10, 1400, 515}},
        {"second screen on the right",              {1200, 10, 800, 515}, kSecond, {},            U, show, {1280, 10, 800, 515}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole rectangle is compared, so a width changed by mistake fails as well.
        EXPECT_EQ(items::fitWindow(c.window, c.screen, c.pages, c.generation, c.fit), c.expected);
    }
}

} // namespace
