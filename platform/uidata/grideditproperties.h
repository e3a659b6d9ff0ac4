#pragma once

#include <platform/ui/event.h>

#include <QObject>
#include <QString>
#include <QVariant>

namespace ui {

class GridColumn;

/// The editor of a grid column (a repository item such as cxEditRepository1ButtonItem1, or a
/// column's own properties): plain text, a button editor (an ellipsis button in the cell, with a
/// hint, shown on every row or on the focused row only), a hyperlink (blue underlined text, a
/// click runs its event), a memo (multi-line text, edited in a multi-line box, with an optional
/// limit of typed characters) or a list (GridLookupProperties). A column may choose other
/// properties per row (GridColumn::onGetProperties).
class GridEditProperties : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Text, Button, HyperLink, Memo, Lookup };
    /// When the button editor's button (the list's drop-down arrow, the memo pop-up's button) is
    /// drawn.
    enum class ShowButtons { Always, FocusedRow };

    explicit GridEditProperties(QObject *parent, const QString &name = {}, Kind kind = Kind::Text);

    Kind kind() const { return m_kind; }
    /// The button's hint (shown over the button).
    const QString &hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    ShowButtons showButtons() const { return m_showButtons; }
    void setShowButtons(ShowButtons show) { m_showButtons = show; }
    /// Lines a memo shows while it is edited.
    int memoLines() const { return m_memoLines; }
    void setMemoLines(int lines) { m_memoLines = lines; }
    /// Characters a memo's editor takes (0: no limit); what the field holds is shown whole.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    /// Width of the pop-up a memo of a read-only column is shown in, below its cell (0: none).
    /// The cell's button (drawn as showButtons says), a double click or Alt+Down on the cell
    /// opens it; Esc or a click outside closes it.
    int popupWidth() const { return m_popupWidth; }
    void setPopupWidth(int width) { m_popupWidth = width; }
    /// The pop-up's scroll bars, always shown (none: as the text needs them, lines wrapped).
    Qt::Orientations popupScrollBars() const { return m_popupScrollBars; }
    void setPopupScrollBars(Qt::Orientations bars) { m_popupScrollBars = bars; }

    /// Button click: the column and the record (dataset row), which is current by then.
    Event<GridColumn *, int> onButtonClick;
    /// Hyperlink click: the column, the record (current by then) and the cell's text.
    Event<GridColumn *, int, const QString &> onHyperLinkClick;
    /// Validate: an edited cell's value is about to be written (Enter, Tab, leaving the cell or
    /// the row, a post while it is edited). The column, the record (current by then), the
    /// editor's text (the handler may replace it: the editor shows and the field takes the
    /// replacement), the error text and the refusal: set to true, nothing is written and the
    /// error text (or a text of its own) goes to the application's handler. Text and memo
    /// editors only: a list's choice is written at once.
    Event<GridColumn *, int, QVariant &, QString &, bool &> onValidate;

private:
    Kind m_kind;
    QString m_hint;
    ShowButtons m_showButtons = ShowButtons::FocusedRow;
    int m_memoLines = 4;
    int m_maxLength = 0;
    int m_popupWidth = 0;
    Qt::Orientations m_popupScrollBars;
};

} // namespace ui
