#pragma once

#include <QStringList>

class QWidget;

namespace ui::test {

/// What a user would see wrong in the window at its size, on the pages shown and then on every
/// page the user can choose (chosen in turn without the page controls' own events, the pages
/// shown before chosen again at the end): a visible control lower than its minimum size hint or
/// narrower than its minimum width, a control outside its parent's area, two visible input controls
/// that overlap, a control with another widget (a panel) drawn over its middle, a caption or a
/// label too narrow for its text. One line per fault, naming the
/// control and the rectangles (window coordinates); empty when the layout is sound.
QStringList checkLayout(QWidget *window);

/// The titles and values of the lists (table views) shown in the window that do not fit their
/// column: one line per title or cell, naming the list, the row, the column's title, the text and
/// the widths.
QStringList elidedGridValues(QWidget *window);

/// checkLayout of a form at its own size and on a 1024x768 screen (resized to it as far as its
/// least and greatest sizes let it; a form that cannot shrink to it is a fault too), its size
/// given back afterwards. A failure names the form, the size and the faults.
void expectLaidOut(QWidget *window, const QString &form);

} // namespace ui::test
