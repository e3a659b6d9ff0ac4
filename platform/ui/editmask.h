#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace ui {

/// An edit mask of the original ("99.999.999/9999-99;0;_", ">LLL", "LLL 0A00").
///
/// Mask characters: `0` digit required, `9` digit optional, `#` digit or sign optional,
/// `L`/`l` letter required/optional, `A`/`a` letter or digit required/optional, `C`/`c` any
/// character required/optional, `>` upper case from here, `<` lower case, `<>` case as typed,
/// `\` the next character is literal, `_` a literal blank, `!` accepted and ignored; anything
/// else is a literal. Section 2 says whether literals are stored with the value ("0" no, else
/// yes - the default); section 3 is the blank shown in unfilled places ("_" by default).
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &mask);

    bool isEmpty() const { return m_slots.empty(); }
    const QString &mask() const { return m_mask; }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    /// Number of character places of the edit text.
    int length() const { return int(m_slots.size()); }

    /// The same mask for QLineEdit::setInputMask.
    QString qtInputMask() const;

    /// The text shown for a stored value: literals in place, blanks where nothing was typed.
    QString editText(const QString &value) const;
    /// The stored value of an edit text: literals kept or dropped per section 2, unfilled places
    /// as blanks trimmed at the end; the empty text when nothing was typed.
    QString value(const QString &editText) const;
    /// True when every required place of the edit text is filled.
    bool isComplete(const QString &editText) const;

private:
    enum class Case { AsTyped, Upper, Lower };
    struct Slot
    {
        bool literal = false;
        QChar ch; // the literal, or the mask code of an input place
        Case letterCase = Case::AsTyped;
    };

    bool accepts(const Slot &slot, QChar c) const;
    static QChar converted(const Slot &slot, QChar c);

    QString m_mask;
    std::vector<Slot> m_slots;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char('_');
};

} // namespace ui
