#pragma once

#include "pageitem.h"

#include <QSizeF>
#include <QStringList>
#include <vector>

namespace report {

/// A rendered page: its paper size and the items in drawing order.
struct Page
{
    QSizeF size;
    std::vector<PageItem> items;

    /// The texts of the items produced by the printable of that name, in order.
    QStringList textsOf(const QString &name) const;
    /// The first item of that printable; nullptr when the page has none.
    const PageItem *find(const QString &name) const;
};

} // namespace report
