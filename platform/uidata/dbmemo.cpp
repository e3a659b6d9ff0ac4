/*
 * Ties a multi-line text editor to a field through the link's load and write callbacks. Key
 * presses and inserted data first ask beginChange() for permission, and each text change not
 * caused by a load marks the link as modified.
 */
#include "dbmemo.h"

#include <platform/ui/guard.h>

#include <platform/db/field.h>

#include <QKeyEvent>

namespace ui {

DBMemo::DBMemo(QWidget *parent, const QString &name) : DBMemo(parent, name, "TDBMemo") {}

DBMemo::DBMemo(QWidget *parent, const QString &name, const QByteArray &vclClass)
    : Memo(parent, name, vclClass), DBControl(this)
{
    m_link->load = [this] {
        db::Field *f = m_link->field();
        const QString text = f ? f->asString() : QString();
        // the same text kept: no new document, the cursor and the scroll where they were
        if (text == toPlainText())
            return;
        // setPlainText() emits textChanged, and the flag keeps the handler below from taking a
        // load for typing by the user.
        m_loading = true;
        setPlainText(text);
        m_loading = false;
    };
    m_link->write = [this] {
        if (db::Field *f = m_link->field())
            f->setAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_link->setModified();
    });
}

void DBMemo::setReadOnly(bool readOnly)
{
    Memo::setReadOnly(readOnly);
    m_link->setReadOnly(readOnly);
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // beginChange() is reached only for keys that alter the text, so moving the cursor does not
    // start an edit. A refused key is accepted so that it does not travel on to the parent widget.
    if ((keyChangesText(event) || newLine) && !beginChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Qt routes both pasting and dropping through this method, so changes made without a text key are
// checked here.
void DBMemo::insertFromMimeData(const QMimeData *source)
{
    if (beginChange())
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace ui
