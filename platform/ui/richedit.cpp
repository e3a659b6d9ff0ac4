/*
 * Appends coloured lines to a text edit and records each in m_lines, while lines() reads the
 * document itself.
 */
#include "richedit.h"

#include <QTextCursor>

namespace ui {

RichEdit::RichEdit(QWidget *parent, const QString &name)
    : QTextEdit(parent), Control(this, "TRichEdit")
{
    setObjectName(name);
    setAcceptRichText(false);
    setColorRole(QPalette::Base);
    setColor(clWindow);
}

void RichEdit::addLine(const QString &text, int color, bool bold)
{
    QTextCharFormat format;
    format.setForeground(colorFromVcl(color));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // A cursor of its own, so the user's cursor and selection are not used for the insertion.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the block an empty document already has.
    if (!document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
    m_lines.append({text, color, bold});
    ensureCursorVisible();
}

QStringList RichEdit::lines() const
{
    const QString all = toPlainText();
    // Splitting an empty string would give one empty line, not none.
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

} // namespace ui
