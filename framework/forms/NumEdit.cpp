/*
 * Keeps a number as plain fixed-notation text inside a line edit; that text is the only store, and
 * Value() parses it anew at every call. Key presses are filtered so the text stays a number, focus
 * changes normalise it, and the event filter checks the range before the focus is let go. Without
 * the focus the control paints a grouped version of the number and leaves the text itself alone.
 */
#include <framework/forms/NumEdit.h>

#include <platform/ui/formats.h>
#include <platform/ui/guard.h>
#include <platform/ui/vclclass.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <cmath>
#include <mutex>

namespace {

// One hook shared by all numeric edits, created at first use; while it is empty, beep() falls back
// to the application's.
std::function<void()> &beepHook()
{
    static std::function<void()> hook;
    return hook;
}

QChar decimalSeparator()
{
    return ui::formatSettings().decimalSeparator;
}

} // namespace

TNumEdit::TNumEdit(QWidget *AOwner, const QString &name) : ui::Edit(AOwner, name, "TNumEdit")
{
    static std::once_flag registered;
    // The class name is registered once per process, by whichever instance is built first.
    std::call_once(registered, [] { ui::registerVclClass("TNumEdit", "TCustomEdit"); });
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    // Installed after the control's own hooks, so it sees the focus loss first and can keep
    // the exit handlers from running for a value out of range.
    installEventFilter(this);
    setText(fixedText(0));
}

void TNumEdit::setBeep(std::function<void()> beep)
{
    beepHook() = std::move(beep);
}

void TNumEdit::beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

QString TNumEdit::fixedText(double value) const
{
    // Half a unit of the last decimal is the limit below which a value prints as zero: with 2
    // decimals that is 0.005, so -0.004 gives "0,00" and -0.006 gives "-0,01".
    if (std::abs(value) < 0.5 * std::pow(10.0, -FDecimals))
        value = 0; // no "-0,00"
    // QString::number writes a point whatever the locale, so it is swapped for the configured
    // separator.
    return QString::number(value, 'f', FDecimals).replace(u'.', decimalSeparator());
}

double TNumEdit::Value() const
{
    const QString t = text();
    // Text equal to the control's own name counts as no number, even if the name contains digits.
    if (t == objectName())
        return 0;
    // Only the digits and the first decimal separator count; everything else is skipped.
    QString number = QStringLiteral("0");
    bool separator = false;
    int kept = 0;
    // With a comma as separator, "-1.234,50" is collected as "01234.50" and returned as -1234.5.
    // The leading "0" makes empty text read as 0 and ",5" as 0.5.
    for (const QChar c : t) {
        if (c.isDigit()) {
            number += c;
            ++kept;
        } else if (c == decimalSeparator() && !separator) {
            number += u'.';
            separator = true;
            ++kept;
        }
    }
    const double value = number.toDouble();
    // A lone "-" keeps no character, so it yields 0 and not a negative zero.
    return t.startsWith(u'-') && kept > 0 ? -value : value;
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The number is read from the old text and written back, so lowering the decimals rounds it
    // for good: 1,26 becomes 1,3 with one decimal, and raising them again gives 1,30.
    const double v = Value();
    FDecimals = std::clamp(decimals, 0, 255);
    setText(fixedText(v));
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    FAlignment = alignment & Qt::AlignHorizontal_Mask;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool on)
{
    FShowSeparator = on;
    update();
}

QString TNumEdit::paintedText() const
{
    if (!FShowSeparator)
        return fixedText(Value());
    // With 2 decimals the format becomes "#,##0.00"; the comma and point are format symbols here,
    // not the locale's characters.
    QString format = QStringLiteral("#,##0");
    if (FDecimals > 0)
        format += u'.' + QString(FDecimals, u'0');
    return ui::formatFloat(format, Value());
}

bool TNumEdit::isAllSelected() const
{
    // A selection is one contiguous run, so equal lengths mean the whole text; empty text never
    // counts as selected.
    return hasSelectedText() && selectedText().size() == QLineEdit::text().size();
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    const bool clipboardKey = control && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X);
    const bool backspace = key == Qt::Key_Backspace;
    const QString typed = event->text();
    if (!clipboardKey && !backspace &&
        (typed.isEmpty() || !typed.at(0).isPrint() || control || key == Qt::Key_Return ||
         key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        ui::Edit::keyPressEvent(event); // navigation and editing keys, Enter, Tab, Esc
        return;
    }

    const QChar sep = decimalSeparator();
    QChar ch = backspace ? QChar(u'\b') : clipboardKey ? QChar() : typed.at(0);
    // Either key works as the decimal separator, whatever the locale uses.
    if (ch == u',' || ch == u'.')
        ch = sep;
    if (!clipboardKey && !backspace && !ch.isDigit() && ch != u'-' && ch != sep) {
        beep();
        return;
    }
    const QString t = QLineEdit::text();
    const int caret = cursorPosition();
    const bool selection = hasSelectedText();
    const bool all = isAllSelected();
    if (Value() < 0 && caret == 0 && !selection && ch != u'-') {
        beep(); // nothing goes in front of the sign
        return;
    }
    if (ch == sep && FDecimals == 0) {
        beep();
        return;
    }
    // The minus key toggles the sign wherever the caret is: "12,00" becomes "-12,00" and a second
    // press removes the sign, the caret moving along with the digits. Zero stays unchanged. With
    // everything selected, the minus replaces the text instead.
    if (ch == u'-' && !all) {
        const double v = Value();
        if (v > 0) {
            QLineEdit::setText(u'-' + t);
            setCursorPosition(caret + 1);
        } else if (v < 0) {
            QLineEdit::setText(t.mid(1));
            setCursorPosition(std::max(0, caret - 1));
        }
        return;
    }
    if (ch == sep && !all) {
        const int existing = int(t.indexOf(sep));
        if (existing >= 0) {
            setCursorPosition(existing + 1);
            return;
        }
        // No more than Decimals digits may follow the new separator.
        QLineEdit::setText(t.left(caret + FDecimals));
        // setText moved the caret to the end. Typing the separator after the 2 of "12345" with 2
        // decimals first leaves "1234", and the insertion below then makes it "12,34".
        setCursorPosition(caret);
    }
    {
        const QString now = QLineEdit::text();
        const int pos = cursorPosition();
        const int existing = int(now.indexOf(sep));
        // With the decimals full, a typed digit overwrites by dropping the last one: in "12,34"
        // with the caret behind the comma, a 5 gives "12,53". At the very end there is nothing to
        // drop, so the digit is refused.
        if (existing >= 0 && pos > existing && now.size() - existing - 1 >= FDecimals &&
            !hasSelectedText()) {
            if (pos < now.size()) {
                QLineEdit::setText(now.chopped(1)); // room for the typed decimal
                setCursorPosition(pos);
            } else if (!backspace) {
                beep();
                return;
            }
        }
    }
    if (clipboardKey || backspace)
        ui::Edit::keyPressEvent(event);
    else
        insert(QString(ch));
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    ui::Edit::focusInEvent(event);
    setText(fixedText(Value()));
    selectAll();
    // The click that brings the focus would set the caret and lose the selection, so press and
    // release both select again; the release clears the flag, and later clicks place the caret
    // normally.
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    ui::Edit::mousePressEvent(event);
    if (m_selectOnClick)
        selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    ui::Edit::mouseReleaseEvent(event);
    if (m_selectOnClick) {
        selectAll();
        m_selectOnClick = false;
    }
}

bool TNumEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this || event->type() != QEvent::FocusOut)
        return ui::Edit::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Switching windows or opening a pop-up does not count as leaving the field, so the range is
    // not checked.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    const double v = Value();
    // One non-zero limit switches on both: with MaxValue 100 and MinValue left at 0, -1 is refused
    // as well.
    if (hasRange() && (v < FMinValue || v > FMaxValue)) {
        if (OnOutOfRange)
            ui::guard(this, [&] { OnOutOfRange(this); });
        else
            beep();
        selectAll();
        setFocus(Qt::OtherFocusReason);
        return true; // the exit handlers do not run
    }
    update();
    return false;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    // While editing, the base class draws the real text with caret and selection.
    if (hasFocus()) {
        ui::Edit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &frame, this)
                           .marginsRemoved(textMargins());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area.adjusted(2, 0, -2, 0), int(FAlignment) | Qt::AlignVCenter, paintedText());
}
