#pragma once

#include "dbcontrol.h"
#include <platform/ui/edit.h>

namespace ui {

/// A data-aware edit (TDBEdit), an Edit bound to a field. Shows the field's display text
/// (DisplayFormat), or its edit text while focused; the field's EditMask becomes the input mask and
/// decides what is stored. Typing puts the dataset in edit (auto-edit); keys that would change a
/// field that cannot be edited are rejected. The text goes to the field on focus loss, on post and
/// when the form hands the focused value over (see FieldLink); Esc drops what was typed.
class DBEdit : public Edit, public DBControl
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent, const QString &name = {});

    void setReadOnly(bool readOnly) override;

    /// Writes the text to the field now (UpdateRecord). @throw what the field raises.
    void updateRecord() { m_link->store(); }

protected:
    DBEdit(QWidget *parent, const QString &name, const QByteArray &vclClass);

    /// The text shown for field (editing = the control has the focus).
    virtual QString fieldText(const db::Field &field, bool editing) const;
    /// Writes text to field. @throw UsageError (Portuguese) when text is no valid value.
    virtual void writeText(db::Field &field, const QString &text);
    /// Called after each load (e.g. to adjust alignment or the mask).
    virtual void loaded(const db::Field *field);
    /// The edit mask for field (nullptr when unbound): the field's EditMask.
    virtual QString editMaskFor(const db::Field *field) const;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void syncDisplay() const override;

    void loadField();

private:
    /// A hidden edit with an OnChange sets its text at every load of its field, and Qt lays a
    /// set text out (shapes its glyphs) at once. Off screen it echoes nothing meanwhile: the
    /// text, OnChange and text() are as before; the layout waits until the edit is shown,
    /// painted, focused or its display read.
    void holdLayout();
    void releaseLayout() const;

    bool m_layoutHeld = false;
    Qt::InputMethodHints m_heldHints;
};

} // namespace ui
