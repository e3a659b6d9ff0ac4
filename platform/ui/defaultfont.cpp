/*
 * Chooses the application font by measuring: first the face, then the largest pixel size whose
 * average character width still fits the target. The result is measured once, on the first call of
 * defaultFont(), and needs a running QApplication.
 */
#include "defaultfont.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>

namespace ui {

namespace {

// The original's 8-point face (MS Sans Serif, Tahoma) at 96 dots per inch.
constexpr double kOriginalAverageWidth = 5.0;
constexpr double kTolerance = 0.05;

QFont measuredFont()
{
    const char *faces[] = {"Tahoma", "Liberation Sans", "DejaVu Sans Condensed", "DejaVu Sans"};
    QFont chosen = QApplication::font();
    for (const char *face : faces) {
        QFont f(QString::fromLatin1(face));
        // Qt silently substitutes a missing family, so the resolved name shows whether the face is
        // really there.
        if (QFontInfo(f).family().compare(QLatin1String(face), Qt::CaseInsensitive) == 0) {
            chosen = f;
            break;
        }
    }
    chosen.setStyleStrategy(QFont::PreferDefault);
    // Size 8 stays even if it is already too wide. With widths of 4.6 at 11, 5.02 at 12 and 5.4 at
    // 13, the limit of 5.05 selects 12.
    int size = 8;
    for (int px = 8; px <= 16; ++px) {
        chosen.setPixelSize(px);
        if (averageCharWidth(chosen) > kOriginalAverageWidth + kTolerance)
            break;
        size = px;
    }
    // The loop may have left the font at the first size that was too wide.
    chosen.setPixelSize(size);
    return chosen;
}

} // namespace

double averageCharWidth(const QFont &font)
{
    // Frequencies per thousand of a..z and the space.
    static constexpr int weights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                        56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    const QFontMetricsF m(font);
    // The letter weights add up to 834; with 166 for the space they make the 1000 divided by
    // below.
    double sum = 166 * m.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i)
        sum += weights[i] * m.horizontalAdvance(QLatin1Char(char('a' + i)));
    return sum / 1000.0;
}

QFont defaultFont()
{
    static const QFont font = measuredFont();
    return font;
}

void installDefaultFont()
{
    static bool installed = false;
    // Returning before the flag is set lets a later call succeed once the QApplication exists.
    if (installed || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    installed = true;
    QApplication::setFont(defaultFont());
}

} // namespace ui
