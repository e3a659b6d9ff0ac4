/*
 * Works out a cell's style and paints the cell with it. cellStyle takes the colours from the style
 * sheet, or fixed ones when there is none, and then lets customDraw change them. paint fills the
 * background itself and hands the remaining drawing to the Qt style.
 */
#include "griddelegate.h"

#include <QApplication>
#include <QPainter>

namespace ui {

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

GridCellStyle GridDelegate::cellStyle(const QModelIndex &index, bool selected) const
{
    GridCellStyle s;
    s.selected = selected;
    if (m_sheet) {
        GridStyle row = m_sheet->rowStyle(index.row());
        // A sheet without a selection style leaves the selected row in its ordinary row colours.
        if (selected)
            row = m_sheet->style(StyleSheet::Element::Selection).value_or(row);
        s.background = row.color;
        s.textColor = row.textColor;
    } else {
        s.background = selected ? QColor(0x0A, 0x24, 0x6A) : QColor(Qt::white);
        s.textColor = selected ? QColor(Qt::white) : QColor(Qt::black);
    }
    // Runs last, so its changes win even over the selection colours.
    if (customDraw)
        customDraw(index.row(), index.column(), s);
    return s;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const GridCellStyle s = cellStyle(index, option.state & QStyle::State_Selected);
    // Our colours replace the style's selection look.
    opt.state &= ~QStyle::State_Selected;
    // Without this state the style draws no focus frame around the current cell.
    opt.state &= ~QStyle::State_HasFocus;
    painter->fillRect(opt.rect, s.background);
    opt.backgroundBrush = QBrush(s.background);
    opt.palette.setColor(QPalette::Text, s.textColor);
    opt.palette.setColor(QPalette::WindowText, s.textColor);
    opt.font.setBold(s.bold);
    opt.font.setStrikeOut(s.strikeOut);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

} // namespace ui
