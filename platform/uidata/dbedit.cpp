#include "dbedit.h"

#include "fieldtext.h"
#include <platform/ui/guard.h>

#include <platform/db/field.h>

#include <QEvent>
#include <QKeyEvent>

namespace ui {

DBEdit::DBEdit(QWidget *parent, const QString &name) : DBEdit(parent, name, "TDBEdit") {}

DBEdit::DBEdit(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : Edit(parent, name, vclClass), DBControl(this)
{
    m_link->load = [this] { loadField(); };
    m_link->write = [this] {
        if (db::Field *f = m_link->field())
            writeText(*f, text());
    };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->setModified(); });
    // OnChange fires when a load changes the text: with a handler the text is set at once,
    // hidden or not. (OnChange is how the system listens to an edit's text; asked at every load,
    // so no signal lookup here.)
    m_link->mayDefer = [this] { return !onChange.isAssigned(); };
    loadField();
}

void DBEdit::setReadOnly(bool readOnly)
{
    Edit::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
}

QString DBEdit::fieldText(const db::Field &field, bool editing) const
{
    if (!mask().isEmpty())
        return ui::fieldText(field, false); // the mask places it
    return ui::fieldText(field, !editing);
}

void DBEdit::writeText(db::Field &field, const QString &text)
{
    setFieldText(field, text); // without the literals the mask does not store
}

void DBEdit::loaded(const db::Field *field)
{
    const Qt::Alignment a = field && field->isNumeric() ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter;
    if (alignment() != a)
        setAlignment(a);
}

QString DBEdit::editMaskFor(const db::Field *field) const
{
    return field ? field->editMask() : QString();
}

void DBEdit::loadField()
{
    db::Field *f = m_link->field();
    const QString fieldMask = editMaskFor(f);
    if (fieldMask != editMask())
        setEditMask(fieldMask);
    // Both a new length and a new text lay the text out again, even when nothing changed, and a
    // field is loaded at every write of it.
    if (mask().isEmpty()) {
        const int longest =
            f && f->kind() == db::FieldKind::String && f->size() > 0 ? f->size() : 32767;
        if (maxLength() != longest)
            setMaxLength(longest);
    }
    const QString texto = f ? fieldText(*f, hasFocus()) : QString();
    if (!mask().isEmpty()) {
        if (hasFocus() || texto != text())
            setText(texto);
    } else if (hasFocus() || texto != QLineEdit::text()) {
        // without a mask text() is Qt's own text: set as Edit::setText sets it, the display
        // waiting while hidden
        if (!isVisible() && onChange.isAssigned())
            holdLayout();
        else
            releaseLayout();
        QLineEdit::setText(texto);
    }
    setModified(false);
    loaded(f);
}

void DBEdit::holdLayout()
{
    if (m_layoutHeld || echoMode() != QLineEdit::Normal)
        return;
    m_heldHints = inputMethodHints();
    m_layoutHeld = true;
    setEchoMode(QLineEdit::NoEcho);
}

void DBEdit::releaseLayout() const
{
    if (!m_layoutHeld)
        return;
    auto *self = const_cast<DBEdit *>(this);
    self->m_layoutHeld = false;
    if (echoMode() != QLineEdit::NoEcho)
        return; // code chose an echo of its own meanwhile
    self->setEchoMode(QLineEdit::Normal);
    self->setInputMethodHints(m_heldHints);
}

void DBEdit::syncDisplay() const
{
    m_link->refresh();
    releaseLayout(); // the display text is read
}

bool DBEdit::event(QEvent *event)
{
    if (m_layoutHeld) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Paint: // a hidden edit rendered (grab) shows its text too
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            releaseLayout();
            break;
        default:
            break;
        }
    }
    return Edit::event(event);
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link->isModified()) {
        m_link->reload();
        selectAll();
        event->accept();
        return;
    }
    if (keyChangesText(event) && !beginChange()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
