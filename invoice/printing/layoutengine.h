#pragma once

// The steps every dot-matrix layout runs over its description (layout.h): family dispatch, the
// header, payables and items queries, the page, the line limit, the set-up once per printer, the
// close that sends the page and the print mark.

#include "layout.h"

#include <QString>

class QObject;

namespace db {
class Query;
}
namespace dotmatrix {
class Printer;
}

namespace printing {

/// Prints the document of key on printer with layout. owner owns the queries created (on
/// "Data_Base"); every one is released when the call ends, whatever the way.
///
/// A single sheet: a key with no document (or none with the layout's entity) sets the page and
/// opens the print document, and then places, shows, sends and marks nothing. Too many item lines
/// show
/// "A nota possui mais itens que o permitido!" and end with db::Abort; the document is left
/// open, so nothing of it is sent (the printer discards it at its next open). Database errors
/// pass on the same way. A cancelled set-up still prints and marks.
///
/// A paged layout (Paging::capacity above 0) composes every page, marks the document, then shows
/// the set-up (Tag 0) and closes: without a header row that close sends nothing. An error after
/// the page was opened leaves the document open and unsent, as on a single sheet.
/// @throw db::Abort after the line-limit message and after a branch layout printed;
///        shell::Error when printer is null; db::Error, dotmatrix::Error.
void printLayout(const Layout &layout, QObject *owner, dotmatrix::Printer *printer, double key);

/// Places each field of the row (a fixed text as it is) at its position.
void placeRowFields(dotmatrix::Printer &printer, const db::Query &row,
                    const std::vector<Field> &fields);
/// Places the columns of the items' current row on line (a number only above 0 unless its
/// format places it always).
void placeItemColumns(dotmatrix::Printer &printer, const db::Query &items,
                      const std::vector<ItemColumn> &columns, int line);

/// The tax-id mask: a text longer than 11 characters as "99.999.999/9999-99", any other as
/// "999.999.999-99"; missing characters leave their piece empty ("" gives "..-").
QString taxIdMask(const QString &text);

/// A number in a format's pattern, with the pt_BR settings, its prefix and its fitting.
QString formatNumber(const Format &format, double value);

} // namespace printing
