/*
 * A plain-text editor with access by lines and a length limit enforced after each change.
 * limitLength() keeps its state in dynamic properties of the editor, and holdText() uses them to
 * let a longer text in uncut.
 */
#include "memo.h"

namespace ui {

namespace {
const char *kHeldLength = "memoHeldLength";
const char *kMaxLength = "memoMaxLength";
} // namespace

void limitLength(QPlainTextEdit *memo, int maxLength)
{
    // A valid property means the handler is already connected; a later call only changes the limit
    // it reads.
    const bool limited = memo->property(kMaxLength).isValid();
    memo->setProperty(kMaxLength, maxLength);
    if (limited)
        return;
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const qsizetype limit = memo->property(kMaxLength).toInt();
        if (limit <= 0)
            return;
        const qsizetype before = memo->property(kHeldLength).toLongLong();
        const qsizetype size = memo->toPlainText().size();
        // Text over the limit may shrink but not grow back: with limit 10, a held 15 cut to 12
        // then stays at 12 or less.
        memo->setProperty(kHeldLength, qMin(size, qMax(limit, before)));
        if (size <= limit || size <= before)
            return;
        // the surplus of what was just put in, just before the cursor
        QTextCursor cursor = memo->textCursor();
        const int end = cursor.position();
        // With limit 10, 10 held and 13 now, the 3 characters before the cursor go.
        cursor.setPosition(qMax(0, end - int(size - qMax(limit, before))));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

void holdText(QPlainTextEdit *memo, const QString &text)
{
    // Set before the text, since textChanged compares the new size with it.
    memo->setProperty(kHeldLength, text.size());
    memo->setPlainText(text);
}

void Memo::setMaxLength(int length)
{
    m_maxLength = length;
    limitLength(this, length);
}

Memo::Memo(QWidget *parent, const QString &name) : Memo(parent, name, "TMemo") {}

Memo::Memo(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : QPlainTextEdit(parent), Control(this, vclClass)
{
    setObjectName(name);
    setTabChangesFocus(true);
    setColorRole(QPalette::Base);
    setColor(clWindow);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { fire(onChange); });
}

QStringList Memo::lines() const
{
    const QString all = toPlainText();
    // Splitting an empty text would give one empty line instead of none.
    if (all.isEmpty())
        return {};
    return all.split(QLatin1Char('\n'));
}

void Memo::setLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
}

void Memo::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

} // namespace ui
