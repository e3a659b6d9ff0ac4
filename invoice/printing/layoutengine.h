#pragma once

// The steps every dot-matrix layout runs over its description (layout.h): family dispatch, the
// header, payables and items queries, the page, the line limit, the set-up once per printer, the
// close that sends the page and the print mark.

#include "layout.h"

#include <QString>

class QObject;

namespace dotmatrix {
class Printer;
}

namespace printing {

/// Prints the document of key on printer with layout. owner owns the queries created (on
/// "Data_Base"); every one is released when the call ends, whatever the way.
///
/// A key with no document (or none with the layout's entity) sets the page and opens the print
/// document, and then places, shows, sends and marks nothing. Too many item lines show
/// "A nota possui mais itens que o permitido!" and end with db::Abort; the document is left
/// open, so nothing of it is sent (the printer discards it at its next open). Database errors
/// pass on the same way. A cancelled set-up still prints and marks.
/// @throw db::Abort after the line-limit message and after a branch layout printed;
///        shell::Error when printer is null; db::Error, dotmatrix::Error.
void printLayout(const Layout &layout, QObject *owner, dotmatrix::Printer *printer, double key);

/// The tax-id mask: a text longer than 11 characters as "99.999.999/9999-99", any other as
/// "999.999.999-99"; missing characters leave their piece empty ("" gives "..-").
QString taxIdMask(const QString &text);

/// A value in one of the numeric formats of the layouts, with the pt_BR settings.
QString formatNumber(Format format, double value);

} // namespace printing
