/*
 * Computes the rectangle for the item editor's window: fitWindow takes a height from the captions
 * of the visible lower pages, then shifts the window towards the inside of the screen. It works on
 * a copy and returns it, so the caller has to apply the result.
 */
#include "windowfit.h"

#include <algorithm>

namespace items {

namespace {

constexpr int tallHeight = 742;
constexpr int shortHeight = 515;
constexpr int classicShortHeight = 510;
constexpr int bottomMargin = 30;

} // namespace

const QStringList &tallLowerPages()
{
    static const QStringList pages{QStringLiteral("Distribuição Financeira"),
                                   QStringLiteral("Lote Validade"), QStringLiteral("Patrimônio"),
                                   QStringLiteral("Importação")};
    return pages;
}

QRect fitWindow(const QRect &window, const QRect &screen, const QStringList &visibleLowerPages,
                browse::Generation generation, WindowFit fit)
{
    QRect r = window;
    int margin = 0;
    if (fit == WindowFit::AjustaForm) {
        const bool tall =
            std::any_of(visibleLowerPages.begin(), visibleLowerPages.end(),
                        [](const QString &p) { return tallLowerPages().contains(p); });
        r.setHeight(
            tall ? tallHeight
                 : (generation == browse::Generation::Classic ? classicShortHeight : shortHeight));
        margin = bottomMargin;
    }
    // The edge is x + width because QRect::right() returns one pixel less.
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (r.x() + r.width() > screenRight)
        r.moveLeft(screenRight - r.width());
    // On a screen 1080 high from y 0, a tall window at y 400 gives 400 + 742 + 30 = 1172, so its
    // top moves to 308.
    if (r.y() + r.height() + margin > screenBottom)
        r.moveTop(screenBottom - r.height() - margin);
    // Last, so that a window larger than the screen keeps its title bar on it.
    if (r.x() < screen.x())
        r.moveLeft(screen.x());
    if (r.y() < screen.y())
        r.moveTop(screen.y());
    return r;
}

} // namespace items
