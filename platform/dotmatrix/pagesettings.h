#pragma once

#include <QFlags>

namespace dotmatrix {

/// Characters per inch of the standard font; the values are the component's published encoding.
enum class Pitch { S05cpp = 0, S10cpp = 1, S12cpp = 2, S17cpp = 3, S20cpp = 4, S15cpp = 5 };

/// Line spacing: `Seis` is 6 lines per inch, `Oito` 8.
enum class LineSpacing { Seis = 0, Oito = 1 };

/// Font attributes of a placed text, one bit each as the component publishes them.
enum FontAttribute {
    negrito = 1,
    italico = 2,
    sublinhado = 4,
    expandido = 8,
    normal = 16,
    comp12 = 32,
    comp17 = 64,
    comp20 = 128,
    comp15 = 256,
};
Q_DECLARE_FLAGS(FontAttributes, FontAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontAttributes)

/// 5, 10, 12, 17, 20 or 15.
int charactersPerInch(Pitch pitch);

/// 6 or 8.
int linesPerInch(LineSpacing spacing);

} // namespace dotmatrix
