#pragma once

#include "gridcellstyle.h"
#include <platform/ui/stylesheet.h>

#include <platform/ui/formrelease.h>

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

class QStyle;
class QTableView;

namespace ui {

/// Draws a cell of text alone as style's CE_ItemViewItem would (background brush, text in the
/// palette's text colour, laid out, aligned and elided the same), without the style's three
/// layouts of the item per cell. Any other cell (check, icon, wrapped or multi-line text,
/// selected, focused, right to left) is left undrawn and false returned.
bool paintTextCell(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style);

class DataSetModel;
class GridColumn;
class GridEditProperties;

/// Draws and edits the cells of a data grid.
///
/// Drawing: the style sheet's content colours (even/odd rows), the selected row in the
/// selection colours, then the custom-draw hook, which may change colour, background, bold and
/// strike-out of each cell; the column's editor look (a button on the focused row or on every
/// row, blue underlined hyperlinks, multi-line memos, a read-only memo's button that opens its
/// pop-up); group rows with their expand box and
/// text across the row; the expand box of a record that has a detail level.
///
/// Editing: typing into an editable cell puts the dataset in edit (the row becomes current) and
/// opens a line editor (the field's edit mask) or, for a memo, a multi-line box; leaving the cell
/// runs the column's validate event and writes the text to the field (only when it changed); the
/// row is posted when it is left. While an editor is open, a post or scroll of the dataset writes
/// its text first.
class GridDelegate : public QStyledItemDelegate, public FormReleasable
{
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    void setStyleSheet(const StyleSheet *sheet) { m_sheet = sheet; }
    const StyleSheet *styleSheet() const { return m_sheet; }
    /// The dataset model the cells edit and the view drawn (its first visible column carries the
    /// expand boxes).
    void setDataModel(DataSetModel *model) { m_model = model; }
    void setView(QTableView *view);
    /// The grid (or its form) is being destroyed: an open editor writes nothing any more and
    /// the delegate no longer reaches the view or the model.
    void release() override;
    ReleaseStage releaseStage() const override { return ReleaseStage::Delegate; }

    /// Called for each painted cell with its record (dataset row) and column.
    std::function<void(int row, int column, GridCellStyle &style)> customDraw;
    /// An expand box was clicked in display row.
    std::function<void(int row)> toggleRow;
    /// The button of a read-only memo's cell was clicked: its text opens in its pop-up.
    std::function<void(const QModelIndex &index)> openMemo;

    /// The style a cell gets (what paint uses).
    GridCellStyle cellStyle(const QModelIndex &index, bool selected) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    /// Where a button editor's button sits in a cell.
    static QRect buttonRect(const QRect &cell);
    /// Where the expand box sits in a cell.
    static QRect expandBoxRect(const QRect &cell);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    GridColumn *columnOf(const QModelIndex &index) const;
    /// Whether the expand box is drawn in this cell (the first visible column).
    bool carriesExpandBox(const QModelIndex &index) const;
    bool buttonShown(const QModelIndex &index, bool selected) const;
    /// A memo of a read-only column with a pop-up: its cell carries a button that opens it.
    bool opensMemo(const GridEditProperties *p, const QModelIndex &index) const;
    void paintGroupRow(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const;
    void paintExpandBox(QPainter *painter, const QRect &cell, bool expanded,
                        const QColor &color) const;
    /// Writes the editor's text to the field when it changed, after the column's validate
    /// event. @throw what the field raises, or the event's refusal.
    void commit(QWidget *editor) const;
    /// The text the validate event of column leaves (shown in the editor when it changed).
    /// @throw db::Error when the event refuses it.
    QString validated(QWidget *editor, int column, const QString &text) const;

    /// base with its text colours set to color, kept for the next cells.
    const QPalette &textPalette(const QPalette &base, const QColor &color) const;

    struct TextPalette
    {
        QPalette base;
        QColor color;
        QPalette palette;
    };
    mutable std::vector<TextPalette> m_textPalettes;
    const StyleSheet *m_sheet = nullptr;
    QPointer<DataSetModel> m_model;
    QTableView *m_view = nullptr;
    QPersistentModelIndex m_pressed;
    bool m_pressedSelected = false;
};

} // namespace ui
