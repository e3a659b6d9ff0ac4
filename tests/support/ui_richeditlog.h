/*
 * Turns a result log into strings that a test can compare with its expected lines, in the order
 * the lines were added.
 */
#pragma once

// A result log as tests compare it: one "colour[ bold]: text" line per line added.

#include <platform/ui/richedit.h>
#include <platform/ui/vclcolor.h>

#include <QStringList>

namespace ui::test {

inline QStringList coloredLog(const ui::RichEdit &log)
{
    QStringList lines;
    for (const ui::RichEdit::Line &l : log.coloredLines()) {
        // A colour outside the five named ones reads as bare lower-case hex, so 0x808080 gives
        // "808080", and a difference still shows in the comparison.
        const QString cor = l.color == ui::clRed      ? QStringLiteral("red")
                            : l.color == ui::clGreen  ? QStringLiteral("green")
                            : l.color == ui::clBlue   ? QStringLiteral("blue")
                            : l.color == ui::clPurple ? QStringLiteral("purple")
                            : l.color == ui::clBlack  ? QStringLiteral("black")
                                                      : QString::number(l.color, 16);
        lines << cor + (l.bold ? QStringLiteral(" bold") : QString()) + QStringLiteral(": ") +
                     l.text;
    }
    return lines;
}

} // namespace ui::test
