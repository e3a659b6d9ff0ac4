/*
 * Converts between colour names, encoded integers and QColor. Text is first turned into an
 * integer, by the name table or as a number, and colorFromVcl then turns the integer into a
 * QColor, reading system colours from a fixed palette. vclColorName goes the other way with the
 * same name table. Nothing here keeps state, so the functions can be called in any order.
 */
#include "vclcolor.h"

#include <array>

namespace ui {

namespace {

struct NamedColor
{
    const char *name;
    int value;
};

// clLtGray and clDkGray repeat the values of clSilver and clGray. They must stay below them,
// because the lookup by value returns the first match.
constexpr std::array kNamedColors = {
    NamedColor{"clBlack", clBlack},
    NamedColor{"clMaroon", clMaroon},
    NamedColor{"clGreen", clGreen},
    NamedColor{"clOlive", clOlive},
    NamedColor{"clNavy", clNavy},
    NamedColor{"clPurple", clPurple},
    NamedColor{"clTeal", clTeal},
    NamedColor{"clGray", clGray},
    NamedColor{"clSilver", clSilver},
    NamedColor{"clRed", clRed},
    NamedColor{"clLime", clLime},
    NamedColor{"clYellow", clYellow},
    NamedColor{"clBlue", clBlue},
    NamedColor{"clFuchsia", clFuchsia},
    NamedColor{"clAqua", clAqua},
    NamedColor{"clWhite", clWhite},
    NamedColor{"clMoneyGreen", clMoneyGreen},
    NamedColor{"clSkyBlue", clSkyBlue},
    NamedColor{"clCream", clCream},
    NamedColor{"clMedGray", clMedGray},
    NamedColor{"clLtGray", clSilver},
    NamedColor{"clDkGray", clGray},
    NamedColor{"clScrollBar", clScrollBar},
    NamedColor{"clBackground", clBackground},
    NamedColor{"clActiveCaption", clActiveCaption},
    NamedColor{"clInactiveCaption", clInactiveCaption},
    NamedColor{"clMenu", clMenu},
    NamedColor{"clWindow", clWindow},
    NamedColor{"clWindowFrame", clWindowFrame},
    NamedColor{"clMenuText", clMenuText},
    NamedColor{"clWindowText", clWindowText},
    NamedColor{"clCaptionText", clCaptionText},
    NamedColor{"clActiveBorder", clActiveBorder},
    NamedColor{"clInactiveBorder", clInactiveBorder},
    NamedColor{"clAppWorkSpace", clAppWorkSpace},
    NamedColor{"clHighlight", clHighlight},
    NamedColor{"clHighlightText", clHighlightText},
    NamedColor{"clBtnFace", clBtnFace},
    NamedColor{"clBtnShadow", clBtnShadow},
    NamedColor{"clGrayText", clGrayText},
    NamedColor{"clBtnText", clBtnText},
    NamedColor{"clInactiveCaptionText", clInactiveCaptionText},
    NamedColor{"clBtnHighlight", clBtnHighlight},
    NamedColor{"cl3DDkShadow", cl3DDkShadow},
    NamedColor{"cl3DLight", cl3DLight},
    NamedColor{"clInfoText", clInfoText},
    NamedColor{"clInfoBk", clInfoBk},
    NamedColor{"clHotLight", clHotLight},
    NamedColor{"clGradientActiveCaption", clGradientActiveCaption},
    NamedColor{"clGradientInactiveCaption", clGradientInactiveCaption},
    NamedColor{"clMenuHighlight", clMenuHighlight},
    NamedColor{"clMenuBar", clMenuBar},
    NamedColor{"clNone", clNone},
    NamedColor{"clDefault", clDefault},
};

// Classic desktop values of the system colours, as RGB.
QRgb systemColor(int index)
{
    // The case numbers are the low bits of the system constants in the header, so the two lists
    // must change together: clBtnFace is clSystemColor | 15 and lands on case 15.
    switch (index) {
    case 0:
        return qRgb(200, 200, 200); // scroll bar
    case 1:
        return qRgb(0, 0, 0); // desktop
    case 2:
        return qRgb(153, 180, 209); // active caption
    case 3:
        return qRgb(191, 205, 219); // inactive caption
    case 4:
        return qRgb(240, 240, 240); // menu
    case 5:
        return qRgb(255, 255, 255); // window
    case 6:
        return qRgb(100, 100, 100); // window frame
    case 7:
        return qRgb(0, 0, 0); // menu text
    case 8:
        return qRgb(0, 0, 0); // window text
    case 9:
        return qRgb(0, 0, 0); // caption text
    case 10:
        return qRgb(180, 180, 180); // active border
    case 11:
        return qRgb(244, 247, 252); // inactive border
    case 12:
        return qRgb(171, 171, 171); // application workspace
    case 13:
        return qRgb(0, 120, 215); // highlight
    case 14:
        return qRgb(255, 255, 255); // highlight text
    case 15:
        return qRgb(240, 240, 240); // button face
    case 16:
        return qRgb(160, 160, 160); // button shadow
    case 17:
        return qRgb(109, 109, 109); // grey text
    case 18:
        return qRgb(0, 0, 0); // button text
    case 19:
        return qRgb(0, 0, 0); // inactive caption text
    case 20:
        return qRgb(255, 255, 255); // button highlight
    case 21:
        return qRgb(105, 105, 105); // 3D dark shadow
    case 22:
        return qRgb(227, 227, 227); // 3D light
    case 23:
        return qRgb(0, 0, 0); // tooltip text
    case 24:
        return qRgb(255, 255, 225); // tooltip background
    case 26:
        return qRgb(0, 102, 204); // hot light
    case 27:
        return qRgb(185, 209, 234);
    case 28:
        return qRgb(215, 228, 242);
    case 29:
        return qRgb(0, 120, 215); // menu highlight
    case 30:
        return qRgb(240, 240, 240); // menu bar
    // Index 25 and those above 30 have no entry and come out black.
    default:
        return qRgb(0, 0, 0);
    }
}

} // namespace

QColor colorFromVcl(int color)
{
    // These two lack the system bit, so they must be caught before the byte split below, which
    // would turn clNone (0x1FFFFFFF) into white and clDefault (0x20000000) into black.
    if (color == clNone || color == clDefault)
        return {};
    // The system bit is the sign bit of the int, so system colours are negative numbers. Just the
    // low byte is used as the index.
    if (color & clSystemColor)
        return QColor(systemColor(color & 0xFF));
    // Red sits in the lowest byte, the reverse of QRgb: clSkyBlue, 0xF0CAA6, gives red 166, green
    // 202, blue 240. Bits 24 to 30 are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::optional<int> vclColorFromName(const QString &name)
{
    const QString trimmed = name.trimmed();
    for (const NamedColor &c : kNamedColors) {
        if (trimmed.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    // Parsed in 64 bits, because a system colour written in hexadecimal, such as $8000000F, is
    // larger than the greatest int. Empty text, or a prefix with no digits, leaves ok false.
    bool ok = false;
    qlonglong value = 0;
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // The range takes both spellings of a system colour: the signed decimal, down to INT_MIN, and
    // the unsigned form, up to 0xFFFFFFFF.
    if (!ok || value < INT_MIN || value > 0xFFFFFFFFLL)
        return std::nullopt;
    // Keeps the 32-bit pattern: $8000000F and -2147483633 both become clBtnFace.
    return int(quint32(value));
}

QColor colorFromVclName(const QString &name)
{
    const std::optional<int> value = vclColorFromName(name);
    // An unknown name and clNone both give an invalid QColor; a caller that must tell them apart
    // needs vclColorFromName.
    return value ? colorFromVcl(*value) : QColor();
}

QString vclColorName(int color)
{
    for (const NamedColor &c : kNamedColors) {
        if (c.value == color)
            return QLatin1String(c.name);
    }
    // The unsigned cast and the padding give eight digits, also for negative values: clSystemColor
    // | 25 has no name and becomes $80000019. vclColorFromName reads this text back to the same
    // value.
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace ui
