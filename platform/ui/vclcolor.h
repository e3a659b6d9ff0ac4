#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace ui {

/// Colours in the original's encoding: 0x00BBGGRR for fixed colours, 0x80000000 | index for the
/// system colours (button face, window, menu, ...).
// clang-format off
inline constexpr int clBlack = 0x000000;
inline constexpr int clMaroon = 0x000080;
inline constexpr int clGreen = 0x008000;
inline constexpr int clOlive = 0x008080;
inline constexpr int clNavy = 0x800000;
inline constexpr int clPurple = 0x800080;
inline constexpr int clTeal = 0x808000;
inline constexpr int clGray = 0x808080;
inline constexpr int clSilver = 0xC0C0C0;
inline constexpr int clRed = 0x0000FF;
inline constexpr int clLime = 0x00FF00;
inline constexpr int clYellow = 0x00FFFF;
inline constexpr int clBlue = 0xFF0000;
inline constexpr int clFuchsia = 0xFF00FF;
inline constexpr int clAqua = 0xFFFF00;
inline constexpr int clWhite = 0xFFFFFF;
inline constexpr int clMoneyGreen = 0xC0DCC0;
inline constexpr int clSkyBlue = 0xF0CAA6;
inline constexpr int clCream = 0xF0FBFF;
inline constexpr int clMedGray = 0xA4A0A0;

inline constexpr int clSystemColor = int(0x80000000u);
inline constexpr int clScrollBar = clSystemColor | 0;
inline constexpr int clBackground = clSystemColor | 1;
inline constexpr int clActiveCaption = clSystemColor | 2;
inline constexpr int clInactiveCaption = clSystemColor | 3;
inline constexpr int clMenu = clSystemColor | 4;
inline constexpr int clWindow = clSystemColor | 5;
inline constexpr int clWindowFrame = clSystemColor | 6;
inline constexpr int clMenuText = clSystemColor | 7;
inline constexpr int clWindowText = clSystemColor | 8;
inline constexpr int clCaptionText = clSystemColor | 9;
inline constexpr int clActiveBorder = clSystemColor | 10;
inline constexpr int clInactiveBorder = clSystemColor | 11;
inline constexpr int clAppWorkSpace = clSystemColor | 12;
inline constexpr int clHighlight = clSystemColor | 13;
inline constexpr int clHighlightText = clSystemColor | 14;
inline constexpr int clBtnFace = clSystemColor | 15;
inline constexpr int clBtnShadow = clSystemColor | 16;
inline constexpr int clGrayText = clSystemColor | 17;
inline constexpr int clBtnText = clSystemColor | 18;
inline constexpr int clInactiveCaptionText = clSystemColor | 19;
inline constexpr int clBtnHighlight = clSystemColor | 20;
inline constexpr int cl3DDkShadow = clSystemColor | 21;
inline constexpr int cl3DLight = clSystemColor | 22;
inline constexpr int clInfoText = clSystemColor | 23;
inline constexpr int clInfoBk = clSystemColor | 24;
inline constexpr int clHotLight = clSystemColor | 26;
inline constexpr int clGradientActiveCaption = clSystemColor | 27;
inline constexpr int clGradientInactiveCaption = clSystemColor | 28;
inline constexpr int clMenuHighlight = clSystemColor | 29;
inline constexpr int clMenuBar = clSystemColor | 30;
inline constexpr int clNone = 0x1FFFFFFF;
inline constexpr int clDefault = 0x20000000;
// clang-format on

/// The Qt colour of an encoded colour. System colours map to the classic desktop values
/// (button face and menu light grey, window white, window text black, highlight navy);
/// clNone and clDefault give an invalid QColor.
QColor colorFromVcl(int color);

/// The encoded colour of a colour name ("clNavy", any letter case), a "$00BBGGRR" hexadecimal
/// or a decimal number, as the original's colour-name conversion reads them; nothing for an
/// unknown name.
std::optional<int> vclColorFromName(const QString &name);

/// colorFromVcl(vclColorFromName(name)); an invalid QColor for an unknown name.
QColor colorFromVclName(const QString &name);

/// The name of an encoded colour ("clNavy"), or "$00BBGGRR" when it has none.
QString vclColorName(int color);

} // namespace ui
