#pragma once

// Internal to platform/db: the row store of Query.

#include "query.h"

namespace db {

struct Query::Column
{
    FieldKind kind;
    unsigned type;
    int modifier;    // PQfmod: size and scale
    QByteArray name; // as the server sent it
};

struct Query::Record
{
    int source = -1;            // row of the result it came from, -1 for an inserted row
    std::vector<QVariant> base; // values as fetched when they differ from the result's row
    std::vector<QVariant> cur;  // current values
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 seq = 0;      // order of the first pending change
    bool posted = true;   // false while an inserted row is still being edited
    bool removed = false; // an inserted row cancelled or deleted
    // accepted for an open save unit only: how the row was pending before, to be pending again
    // when the unit rolls back
    bool inUnit = false;
    UpdateStatus unitStatus = UpdateStatus::Unmodified;
    std::vector<QVariant> unitBase;
    quint64 unitSeq = 0;
    // The server's text of stored values that the row's old values do not tell exactly (a value
    // a statement computed: NVL, CASE), by column, as its update checks bind them; a NULL is a
    // null array. While the row is as fetched (base empty) the result's row tells the others.
    std::vector<std::pair<int, QByteArray>> stored;
    // what the last apply's statement returned of the row, kept when the row is accepted
    std::vector<std::pair<int, QByteArray>> returned;
    std::vector<std::pair<int, QByteArray>> unitStored;
};

} // namespace db
