#pragma once

#include "pagesettings.h"

#include <QList>
#include <QString>

namespace dotmatrix {

/// One text placed on a page; line and column are 1-based.
struct Placement
{
    int line = 1;
    int column = 1;
    QString text;
    FontAttributes attributes;
};

/// One page of a print document: the texts in the order they were placed.
class Page
{
public:
    /// Adds a text. Control characters (line breaks, form feeds, tabs) become blanks: each
    /// character takes one cell of its line, and only the job separates lines and pages.
    void place(Placement placement);
    const QList<Placement> &placements() const { return m_placements; }
    bool isEmpty() const { return m_placements.isEmpty(); }

    /// The page as a text grid: one character per cell, a later text overwriting an earlier one
    /// where they overlap, lines up to the last one used, trailing blanks dropped, each line ended
    /// by "\n". Font attributes do not change the grid (an expanded text still takes one cell per
    /// character); texts past the page's columns or lines are kept, never cut.
    QString text() const;
    /// The same grid appended to `out`.
    void appendText(QString &out) const;

private:
    QList<Placement> m_placements;
};

} // namespace dotmatrix
