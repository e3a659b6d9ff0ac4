#pragma once

// The one way from a configured name to a layout: the module's print exports and their routines.
// A name read from the database selects a routine here and nowhere else (no symbol lookup).

#include "layout.h"

#include <QString>

#include <span>

namespace printing {

struct PrintExport
{
    /// The name the module exports it under.
    const char *exportName;
    /// The layout routine it forwards to.
    LayoutRoutine routine;
};

/// The eighteen print exports, in the order of the export table.
std::span<const PrintExport> printExports();

/// The routine of the export with that name (surrounding blanks ignored, letter case kept), or
/// nullptr for an empty or unknown name.
LayoutRoutine findPrintRoutine(const QString &name);

} // namespace printing
