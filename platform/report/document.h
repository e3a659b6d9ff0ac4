#pragma once

#include "page.h"

#include <QString>
#include <vector>

namespace report {

/// A report rendered once into pages; the PDF writer, the preview and the printer draw it.
struct Document
{
    QString title;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
    /// Every item as one line "page|kind|name|x,y,w,h|text" (whole units), pages in order:
    /// a compact rendering for tests and golden files.
    QString dump() const;
};

} // namespace report
