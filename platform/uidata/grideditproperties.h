#pragma once

#include <platform/ui/event.h>

#include <QObject>
#include <QString>

namespace ui {

class GridColumn;

/// The editor of a grid column (a repository item such as cxEditRepository1ButtonItem1, or a
/// column's own properties): plain text, a button editor (an ellipsis button in the cell, with a
/// hint, shown on every row or on the focused row only), a hyperlink (blue underlined text, a
/// click runs its event) or a memo (multi-line text, edited in a multi-line box). A column may
/// choose other properties per row (GridColumn::onGetProperties).
class GridEditProperties : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Text, Button, HyperLink, Memo };
    /// When the button editor's button is drawn.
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

    /// Button click: the column and the record (dataset row), which is current by then.
    Event<GridColumn *, int> onButtonClick;
    /// Hyperlink click: the column, the record (current by then) and the cell's text.
    Event<GridColumn *, int, const QString &> onHyperLinkClick;

private:
    Kind m_kind;
    QString m_hint;
    ShowButtons m_showButtons = ShowButtons::FocusedRow;
    int m_memoLines = 4;
};

} // namespace ui
