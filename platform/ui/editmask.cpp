/*
 * Parses an edit mask into slots, one for each position the user sees, and converts between stored
 * values and displayed text. The constructor first separates the mask body from its two option
 * sections, then turns the body into literal and input slots with their letter case. qtInputMask()
 * translates the slots for Qt, editText() lays a value out over them, and value() and isComplete()
 * read displayed text by position. A mask without slots passes text through unchanged.
 */
#include "editmask.h"

#include <QStringList>

namespace ui {

namespace {

bool isInputCode(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

// The remaining codes mark places that may stay blank.
bool isRequired(QChar code)
{
    return code == QLatin1Char('0') || code == QLatin1Char('L') || code == QLatin1Char('A') ||
           code == QLatin1Char('C');
}

} // namespace

EditMask::EditMask(const QString &mask) : m_mask(mask)
{
    // Split the sections on unescaped ';'.
    QString body;
    // Empty while the body is being read: 00/00;1;_ gives the body 00/00 and the sections 1 and _.
    QStringList rest;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (rest.isEmpty() && c == QLatin1Char('\\') && i + 1 < mask.size()) {
            // The backslash is kept for the second pass; here it only stops an escaped semicolon
            // from ending the body.
            body += c;
            body += mask.at(++i);
        } else if (c == QLatin1Char(';')) {
            rest << QString();
        } else if (rest.isEmpty()) {
            body += c;
        } else {
            rest.last() += c;
        }
    }
    // Only a section of exactly 0 drops the literals from the value.
    if (!rest.isEmpty())
        m_saveLiterals = rest.at(0).trimmed() != QLatin1String("0");
    if (rest.size() >= 2 && !rest.at(1).isEmpty())
        m_blank = rest.at(1).at(0);

    Case letterCase = Case::AsTyped;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // Must be tested before the single signs, or the pair would be read as lower case followed
        // by upper case.
        if (c == QLatin1Char('<') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
            letterCase = Case::AsTyped;
            ++i;
        } else if (c == QLatin1Char('>')) {
            letterCase = Case::Upper;
        } else if (c == QLatin1Char('<')) {
            letterCase = Case::Lower;
        } else if (c == QLatin1Char('!')) {
            // Takes up no position in the text.
            continue;
        } else if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            // The escaped character is a literal even if it is an input code. A lone backslash at
            // the end falls through to the last branch and becomes a literal itself.
            m_slots.push_back({true, body.at(++i), letterCase});
        } else if (c == QLatin1Char('_')) {
            m_slots.push_back({true, QLatin1Char(' '), letterCase});
        } else {
            m_slots.push_back({!isInputCode(c), c, letterCase});
        }
    }
}

QString EditMask::qtInputMask() const
{
    if (m_slots.empty())
        return {};
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    QString out;
    Case current = Case::AsTyped;
    for (const Slot &slot : m_slots) {
        // Qt's case marks stay in force until the next one, so one is written only where the case
        // changes.
        if (slot.letterCase != current) {
            current = slot.letterCase;
            out += current == Case::Upper   ? QLatin1Char('>')
                   : current == Case::Lower ? QLatin1Char('<')
                                            : QLatin1Char('!');
        }
        if (slot.literal) {
            // Characters with a meaning in Qt masks need a backslash to appear as themselves.
            if (qtMeta.contains(slot.ch))
                out += QLatin1Char('\\');
            out += slot.ch;
            continue;
        }
        switch (slot.ch.toLatin1()) {
        case '0':
            // The digit codes swap: 0 is the required digit here, while in Qt it is 9. So
            // 00/00;1;_ becomes 99/99;_ for Qt.
            out += QLatin1Char('9');
            break;
        case '9':
            out += QLatin1Char('0');
            break;
        case '#':
            out += QLatin1Char('#');
            break;
        // Qt spells a letter A/a and a letter or digit N/n
        case 'L':
            out += QLatin1Char('A');
            break;
        case 'l':
            out += QLatin1Char('a');
            break;
        case 'A':
            out += QLatin1Char('N');
            break;
        case 'a':
            out += QLatin1Char('n');
            break;
        case 'C':
            out += QLatin1Char('X');
            break;
        default:
            out += QLatin1Char('x');
            break;
        }
    }
    // Qt takes the character after the semicolon as the sign for empty places.
    out += QLatin1Char(';');
    out += m_blank;
    return out;
}

bool EditMask::accepts(const Slot &slot, QChar c) const
{
    switch (slot.ch.toLatin1()) {
    case '0':
    case '9':
        return c.isDigit();
    case '#':
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'L':
    case 'l':
        return c.isLetter();
    case 'A':
    case 'a':
        return c.isLetterOrNumber();
    default:
        return !c.isNull();
    }
}

QChar EditMask::converted(const Slot &slot, QChar c)
{
    switch (slot.letterCase) {
    case Case::Upper:
        return c.toUpper();
    case Case::Lower:
        return c.toLower();
    case Case::AsTyped:
        break;
    }
    return c;
}

QString EditMask::editText(const QString &value) const
{
    if (m_slots.empty())
        return value;
    QString out;
    int j = 0;
    for (const Slot &slot : m_slots) {
        if (slot.literal) {
            // A saved literal is skipped only if the value has it here, so under 00/00;1;_ both
            // 12/34 and 1234 give 12/34.
            if (m_saveLiterals && j < value.size() && value.at(j) == slot.ch)
                ++j;
            out += slot.ch;
            continue;
        }
        if (j < value.size()) {
            const QChar c = value.at(j++);
            // A character that does not fit uses up its place and shows as blank: 1x34 gives
            // 1_/34.
            out += accepts(slot, c) ? converted(slot, c) : m_blank;
        } else {
            out += m_blank;
        }
    }
    return out;
}

QString EditMask::value(const QString &editText) const
{
    if (m_slots.empty())
        return editText;
    QString out;
    bool typed = false;
    for (int i = 0; i < int(m_slots.size()); ++i) {
        const Slot &slot = m_slots[i];
        // Text shorter than the mask counts as blank in the missing places.
        const QChar c = i < editText.size() ? editText.at(i) : m_blank;
        if (slot.literal) {
            if (m_saveLiterals)
                out += slot.ch;
        } else if (c == m_blank || c == QLatin1Char(' ') || !accepts(slot, c)) {
            // A space holds the empty place so that later characters keep their positions: 1_/34
            // becomes 1 /34, or 1 34 without literals.
            out += QLatin1Char(' ');
        } else {
            out += converted(slot, c);
            typed = true;
        }
    }
    // With nothing typed the literals alone do not make a value.
    if (!typed)
        return {};
    // Only trailing spaces go: 12/__ becomes 12/ when literals are saved.
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

bool EditMask::isComplete(const QString &editText) const
{
    for (int i = 0; i < int(m_slots.size()); ++i) {
        const Slot &slot = m_slots[i];
        // Optional places never make the text incomplete.
        if (slot.literal || !isRequired(slot.ch))
            continue;
        const QChar c = i < editText.size() ? editText.at(i) : m_blank;
        // Under 00/00 the text 12/3_ fails at its last place.
        if (c == m_blank || !accepts(slot, c))
            return false;
    }
    return true;
}

} // namespace ui
