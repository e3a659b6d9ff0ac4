#pragma once

#include <QStringList>

#include <functional>

namespace db {

/// The SQL text of a dataset as editable lines. Every change calls the owner's change handler
/// (the query closes and re-parses its parameters); beginUpdate/endUpdate bundle changes into one.
class SqlLines
{
public:
    SqlLines() = default;
    SqlLines(const SqlLines &) = delete;
    SqlLines &operator=(const SqlLines &) = delete;

    /// The lines joined with line feeds.
    QString text() const;
    /// Replaces all lines by the lines of text.
    void setText(const QString &text);
    const QStringList &lines() const { return linesNow(); }
    void setLines(const QStringList &lines);

    int count() const { return int(linesNow().size()); }
    bool isEmpty() const { return linesNow().isEmpty(); }
    const QString &at(int i) const { return linesNow().at(i); }
    const QString &operator[](int i) const { return linesNow().at(i); }

    void clear();
    void add(const QString &line);
    void insert(int index, const QString &line);
    /// Replaces line index (SQL[i] := ...).
    void replace(int index, const QString &line);
    /// Removes line index (cuts it).
    void removeAt(int index);
    /// The index of the line equal to line ignoring letter case (TStrings.IndexOf), or -1.
    int indexOf(const QString &line, int from = 0) const;
    /// The index of the first line from `from` that contains text (case-sensitive), or -1.
    int indexOfContaining(const QString &text, int from = 0,
                          Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    void beginUpdate() { ++m_updating; }
    void endUpdate();

    /// Called after every change (set by the owning query).
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    /// The lines, split from the text set last when they were not asked for since.
    const QStringList &linesNow() const;
    QStringList &editLines();
    void changed();

    // A text set whole is kept as it is and split into lines only when they are asked for: a
    // search that rebuilds its long text several times before opening splits and joins nothing.
    mutable QStringList m_lines;
    mutable bool m_linesValid = true;
    mutable QString m_text; // text() since the last change (every open asks for it)
    mutable bool m_textValid = false;
    std::function<void()> m_changed;
    int m_updating = 0;
    bool m_pending = false;
};

} // namespace db
