#pragma once

#include "gridcellstyle.h"
#include "stylesheet.h"

#include <QStyledItemDelegate>

#include <functional>

namespace ui {

/// Draws the cells of a data grid: the style sheet's content colours (even/odd rows), the
/// selected row in the selection colours, then the custom-draw hook, which may change colour,
/// background, bold and strike-out of each cell.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    void setStyleSheet(const StyleSheet *sheet) { m_sheet = sheet; }
    const StyleSheet *styleSheet() const { return m_sheet; }

    /// Called for each painted cell with its model row and column.
    std::function<void(int row, int column, GridCellStyle &style)> customDraw;

    /// The style a cell gets (what paint uses).
    GridCellStyle cellStyle(const QModelIndex &index, bool selected) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const StyleSheet *m_sheet = nullptr;
};

} // namespace ui
