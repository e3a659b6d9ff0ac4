/*
 * Renders pages into the byte stream of escape codes the printer receives. rawJob() writes a
 * preamble that sets up the printer, then passes each page through gridOf(), which settles
 * overlaps into one cell per column, and each resulting line through writeLine(). That splits the
 * line into runs of equal attributes and sends only the font codes that differ between two
 * FontState values. This works because the tracked state must match the printer's: every line
 * therefore ends back in the standard font, where the next one starts.
 */
#include "rawjob.h"

#include <QHash>

namespace dotmatrix {

namespace {

constexpr char ESC = '\x1b';

// Characters 0x80 to 0xFF of code page 850.
constexpr char16_t kCodePage850[] = u"\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB"
                                    u"\u00E8\u00EF\u00EE\u00EC\u00C4\u00C5"
                                    u"\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6"
                                    u"\u00DC\u00F8\u00A3\u00D8\u00D7\u0192"
                                    u"\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u00AE"
                                    u"\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB"
                                    u"\u2591\u2592\u2593\u2502\u2524\u00C1\u00C2\u00C0\u00A9\u2563"
                                    u"\u2551\u2557\u255D\u00A2\u00A5\u2510"
                                    u"\u2514\u2534\u252C\u251C\u2500\u253C\u00E3\u00C3\u255A\u2554"
                                    u"\u2569\u2566\u2560\u2550\u256C\u00A4"
                                    u"\u00F0\u00D0\u00CA\u00CB\u00C8\u0131\u00CD\u00CE\u00CF\u2518"
                                    u"\u250C\u2588\u2584\u00A6\u00CC\u2580"
                                    u"\u00D3\u00DF\u00D4\u00D2\u00F5\u00D5\u00B5\u00FE\u00DE\u00DA"
                                    u"\u00DB\u00D9\u00FD\u00DD\u00AF\u00B4"
                                    u"\u00AD\u00B1\u2017\u00BE\u00B6\u00A7\u00F7\u00B8\u00B0\u00A8"
                                    u"\u00B7\u00B9\u00B3\u00B2\u25A0\u00A0";

// Gives exactly one byte per character, so columns keep their count. ASCII passes unchanged, the
// rest is looked up by its place in the table (U+00C7 is entry 0 and becomes 0x80, U+00FC becomes
// 0x81), and a character not found there prints as '?'.
char codePage850(QChar c)
{
    if (c.unicode() < 0x80)
        return char(c.unicode());
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kCodePage850[i], char(0x80 + i));
        return t;
    }();
    return table.value(c.unicode(), '?');
}

// Pitch of a font in characters per inch (17 stands for the condensed 17.14) and its width.
struct FontState
{
    int pitch = 10;
    bool expanded = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // Bold, italic and underline are left out because a change in them does not make writeLine()
    // reposition the text that follows.
    bool sameWidth(const FontState &o) const { return pitch == o.pitch && expanded == o.expanded; }
};

FontState standardFont(Pitch pitch)
{
    switch (pitch) {
    case Pitch::S05cpp:
        // Five characters per inch is ten per inch at double width.
        return {10, true};
    case Pitch::S10cpp:
        return {10};
    case Pitch::S12cpp:
        return {12};
    case Pitch::S15cpp:
        return {15};
    case Pitch::S17cpp:
        return {17};
    case Pitch::S20cpp:
        return {20};
    }
    return {};
}

// Takes the standard font and applies the attributes to it. The pitch tests run in order, so the
// last match wins: comp12 with comp15 gives 15. Expansion is only ever added, which keeps a 5 cpp
// page wide, while bold, italic and underline come from the attributes alone.
FontState fontOf(FontAttributes attributes, FontState font)
{
    // `normal` is the page's standard font: nothing to change.
    if (attributes & comp12)
        font.pitch = 12;
    if (attributes & comp17)
        font.pitch = 17;
    if (attributes & comp20)
        font.pitch = 20;
    if (attributes & comp15)
        font.pitch = 15;
    font.expanded = font.expanded || attributes.testFlag(expandido);
    font.bold = attributes.testFlag(negrito);
    font.italic = attributes.testFlag(italico);
    font.underline = attributes.testFlag(sublinhado);
    return font;
}

QByteArray esc(char code)
{
    return QByteArray(1, ESC) + code;
}

void switchFont(QByteArray &out, const FontState &from, const FontState &to)
{
    // Each case sends both the base pitch and the condensed on or off code, so the result does not
    // depend on the pitch before.
    if (from.pitch != to.pitch) {
        // Condensed (SI) over pica gives 17 characters per inch, over elite 20; DC2 cancels it.
        switch (to.pitch) {
        case 12:
            out += esc('M') + '\x12';
            break;
        case 15:
            out += esc('g') + '\x12';
            break;
        case 17:
            out += esc('P') + '\x0f';
            break;
        case 20:
            out += esc('M') + '\x0f';
            break;
        default:
            out += esc('P') + '\x12';
            break;
        }
    }
    if (from.expanded != to.expanded)
        out += esc('W') + (to.expanded ? '1' : '0');
    if (from.bold != to.bold)
        out += esc(to.bold ? 'E' : 'F');
    if (from.italic != to.italic)
        out += esc(to.italic ? '4' : '5');
    if (from.underline != to.underline)
        out += esc('-') + (to.underline ? '1' : '0');
}

// Absolute horizontal position of a column, in sixtieths of an inch.
QByteArray positionOf(int column, const FontState &standard)
{
    // At 17 the exact pitch is 120/7, which makes a column 3.5 units wide: column 11 lies at 10 *
    // 3.5 = 35. Rounding the product rather than the width keeps errors from adding up across the
    // line.
    const double perInch = standard.pitch == 17 ? 120.0 / 7 : standard.pitch;
    const double width = 60.0 / perInch * (standard.expanded ? 2 : 1);
    const int units = qRound((column - 1) * width);
    QByteArray out = esc('$');
    // Low byte first. Column 41 at 5 cpp is 40 * 12 = 480 units, sent as 224 and 1.
    out += char(units % 256);
    out += char(units / 256);
    return out;
}

struct Cell
{
    QChar character = u' ';
    FontAttributes attributes;
};

QList<QList<Cell>> gridOf(const Page &page)
{
    QList<QList<Cell>> lines;
    for (const Placement &p : page.placements()) {
        // Skipped lines stay as empty lists and later print as bare line ends, which keeps the
        // texts below at their height.
        while (lines.size() < p.line)
            lines.append(QList<Cell>());
        QList<Cell> &line = lines[p.line - 1];
        const qsizetype start = p.column - 1;
        if (line.size() < start + p.text.size())
            line.resize(start + p.text.size());
        // A later text replaces both character and attributes of the cells it covers. "ABC" at
        // column 5 fills cells 4 to 6; cells never written remain plain blanks.
        for (qsizetype i = 0; i < p.text.size(); ++i)
            line[start + i] = {p.text.at(i), p.attributes};
    }
    // Trailing blanks are dropped unless underlined, since those leave a visible rule on the
    // paper.
    for (QList<Cell> &line : lines) {
        while (!line.isEmpty() && line.last().character == u' ' &&
               !line.last().attributes.testFlag(sublinhado))
            line.removeLast();
    }
    return lines;
}

void writeLine(QByteArray &out, const QList<Cell> &line, const FontState &standard,
               bool transliterate)
{
    FontState current = standard;
    // True while the print head stands where the standard font's columns put it. One run of
    // another width ends that for the rest of the line, and each later run is then preceded by an
    // absolute position. With a 10 cpp standard, an expanded "AB" at column 1 followed by "C" at
    // column 11 skips the blanks between and moves to 60 units, one inch.
    bool onGrid = true;
    qsizetype start = 0;
    while (start < line.size()) {
        // Off the grid every text is placed by its column: leading blanks would only move it.
        while (!onGrid && start < line.size() && line.at(start).character == u' ' &&
               !line.at(start).attributes.testFlag(sublinhado))
            ++start;
        if (start == line.size())
            break;
        qsizetype end = start;
        QString text;
        // Runs split on the raw flags, so text marked `normal` beside an unmarked gap forms two
        // runs, though switchFont() then sends nothing between them.
        while (end < line.size() && line.at(end).attributes == line.at(start).attributes)
            text += line.at(end++).character;
        const FontState font = fontOf(line.at(start).attributes, standard);
        if (!onGrid)
            out += positionOf(int(start) + 1, standard);
        switchFont(out, current, font);
        current = font;
        if (transliterate)
            text = transliterated(text);
        for (QChar c : std::as_const(text))
            out += codePage850(c);
        onGrid = onGrid && font.sameWidth(standard);
        start = end;
    }
    // writeLine() assumes the standard font at the start of every line, so any change made here is
    // undone before the line ends.
    switchFont(out, current, standard);
    out += "\r\n";
}

} // namespace

// Returns as many characters as it gets, which writeLine() needs to keep its columns. The ordinal
// and degree signs are handled first because canonical decomposition leaves them whole. Other
// characters are reduced to their base letter if that is ASCII ('ç' becomes 'c'); otherwise they
// stay as they are, such as 'ß'.
QString transliterated(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            result += c;
        } else if (c == u'º' || c == u'°') {
            result += u'o';
        } else if (c == u'ª') {
            result += u'a';
        } else {
            const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
            result += decomposed.at(0).unicode() < 0x80 ? decomposed.at(0) : c;
        }
    }
    return result;
}

QByteArray rawJob(const QList<Page> &pages, const RawSettings &settings)
{
    const FontState standard = standardFont(settings.pitch);
    // The reset comes first because it would undo any setting sent before it.
    QByteArray out = esc('@');
    out += esc(settings.lineSpacing == LineSpacing::Oito ? '0' : '2');
    // The printer measures this page length in the current line spacing, so the spacing has to be
    // sent earlier: 66 lines make 11 inches at 6 per inch but 8.25 at 8. A count outside 1 to 127
    // sends no length at all.
    if (settings.lines >= 1 && settings.lines <= 127)
        out += esc('C') + char(settings.lines);
    // A pitch of 0 equals no real one, so the pitch codes are always sent, even for 10. The other
    // fields start as false, the state after the reset.
    switchFont(out, FontState{0}, standard);
    // The extended table: characters from 0x80 up are letters, not italics.
    out += esc('t') + '\x01';
    for (const Page &page : pages) {
        for (const QList<Cell> &line : gridOf(page))
            writeLine(out, line, standard, settings.transliterateAccents);
        // Every page is ejected, the last one too.
        out += '\f';
    }
    return out;
}

} // namespace dotmatrix
